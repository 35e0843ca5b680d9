// Promo tiles of the level list: the first three get indexes 0, 1 and 2 and a fourth removes itself;
// the downloaded videos decide which may play one; with ads removed no tile stays; a tile waits out
// of the list until its ad is ready and then returns to its place.
#include "ads/LevelsAdsHandler.h"

#include "ads/AdsFixture.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/IH_VideoAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "ServicesServer.h"

namespace {

// Tiles are built from JSON so that their number and the number of downloaded videos can vary from
// test to test.
class LevelsAdsHandlerTest : public bctest::AdsFixture {
 protected:
  // A list with `tiles` promo tiles (after a level button), their windows hidden until shown.
  void BuildList(int tiles, int downloadedVideos) {
    // The ad layer and the video list are complete before the tile scene loads, so a tile finds
    // the final number of videos whenever it looks.
    BuildAdsLayer();
    LoadSceneJson(R"({"scene": "Videos", "objects": [{"name": "Videos", "components": [{"type": "IH_VideoAdsManager"}]}]})", true,
                  "Videos");
    for (int i = 0; i < downloadedVideos; ++i) IH_VideoAdsManager::Instance()->downloadedFiles.push_back("v" + std::to_string(i));
    std::string children = R"({"name": "Level0", "components": [{"type": "RectTransform"}]})";
    // Each tile's number is spliced between raw strings, so its PromoWindow points at its own
    // child: tile 1 refers to "w1", the id of the Window inside Tile1. An id shared by two tiles
    // would mix up their windows.
    for (int k = 0; k < tiles; ++k) {
      const std::string n = std::to_string(k);
      children += R"(, {"name": "Tile)" + n + R"(", "components": [{"type": "RectTransform"},
          {"type": "CrossPromoController", "inHouse": "LevelAd", "PromoWindow": {"ref": "w)" + n + R"("}},
          {"type": "LevelsAdsHandler"}], "children": [
          {"name": "Window", "id": "w)" + n + R"(", "components": [{"type": "RectTransform"}]}]})";
    }
    LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "List", "components": [{"type": "RectTransform"},
        {"type": "ScrollView", "content": {"ref": "c", "component": "RectTransform"}}], "children": [
        {"name": "Content", "id": "c", "components": [{"type": "RectTransform"}], "children": [)" + children + "]}]}]}");
  }
  // The search covers the whole world and not just the children of Content, because a waiting tile
  // has left the list and would be missed there.
  std::vector<LevelsAdsHandler*> Tiles() { return world().FindObjectsOfType<LevelsAdsHandler>(true); }
};

// Four tiles and two videos put both limits to the test at once: indexes 0 and 1 get a video,
// index 2 stays without one, and the fourth tile goes.
TEST_F(LevelsAdsHandlerTest, ThreeTilesAtMostWithIndexesInCreationOrderAndVideoForTheDownloadedOnes) {
  BuildList(4, 2);
  Step();
  auto tiles = Tiles();
  ASSERT_EQ(tiles.size(), 3u) << "the fourth tile removed itself";
  std::vector<int> indexes;
  std::vector<bool> video;
  for (auto* t : tiles) {
    indexes.push_back(t->GetIndex());
    video.push_back(t->useVideo);
  }
  // Sorted because the search promises no order; only the set of indexes matters here.
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
  for (auto* t : tiles) EXPECT_EQ(t->useVideo, t->InhouseIndex < 2) << "tile " << t->InhouseIndex;
  EXPECT_EQ(tiles[0]->GetUniqueIndex(), 3);
}

// No videos are needed here, since the tile's return depends on its promo window.
TEST_F(LevelsAdsHandlerTest, ATileStaysOutOfTheListUntilItsAdShowsThenReturnsToItsPlace) {
  BuildList(2, 0);
  Step();
  engine::GameObject* content = FindPath("List/Content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->GetTransform().ChildCount(), 1) << "only the level button: no empty tiles";
  LevelsAdsHandler* tile1 = nullptr;
  for (auto* t : Tiles()) {
    if (t->InhouseIndex == 1) tile1 = t;
  }
  ASSERT_NE(tile1, nullptr);
  // Content starts as Level0, Tile0, Tile1, which puts Tile1 at 2. Tile0 leaves first, Tile1 moves
  // up to 1, and that is the place it remembers.
  EXPECT_EQ(tile1->SiblingIndex, 1) << "its place when it was created (the tile before it had already left)";
  // A scale other than 1 is set on purpose, so that the check below proves the return resets it.
  tile1->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  tile1->GetComponent<CrossPromoController>()->PromoWindow->SetActive(true);  // its ad is ready
  Step(2);
  EXPECT_EQ(tile1->GetTransform().Parent(), &content->GetTransform());
  // Tile0 is still away, so index 1 is the place right after Level0 and the list holds two
  // children.
  EXPECT_EQ(tile1->GetTransform().GetSiblingIndex(), 1) << "at its place among what is there";
  EXPECT_FLOAT_EQ(tile1->GetTransform().LocalScale().x, 1);
  EXPECT_EQ(content->GetTransform().ChildCount(), 2);
}

// The setting is written before the tiles exist. Three tiles are within the limit of three and
// each has a video, so neither rule can be the reason they go.
TEST_F(LevelsAdsHandlerTest, WithAdsRemovedEveryTileRemovesItself) {
  PrefKeys::Write(PrefKeys::adspur, 1);
  BuildList(3, 3);
  Step();
  EXPECT_TRUE(Tiles().empty());
}

// This one uses the real menu scene and the promo data in the source tree, so a change to either
// can make it fail.
TEST_F(LevelsAdsHandlerTest, TheMenusPromoTilesJoinTheLevelListOnceTheirPicturesArrive) {
  ServicesServer server(std::string(BC_SOURCE_DIR) + "/tools/services/data");
  ASSERT_GT(server.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
  BuildAdsLayer();
  LoadScene("MainMenu");
  engine::GameObject* list = FindPath("Canvas/LevelPanel/PromoTiles");
  ASSERT_NE(list, nullptr);
  // The level panel has not been opened yet, so the tiles are still where the scene put them.
  // Opening it and stepping once makes them leave, and only the heading remains.
  EXPECT_EQ(list->GetTransform().ChildCount(), 4) << "the heading and three tiles";
  FindPath("Canvas/LevelPanel")->SetActive(true);
  Step();
  EXPECT_EQ(list->GetTransform().ChildCount(), 1) << "the tiles wait out of the list";
  // Both conditions are needed: four children mean that all three tiles are back, and no active
  // request means that no download is still under way when the slots are checked.
  ASSERT_TRUE(StepUntil([&] { return list->GetTransform().ChildCount() == 4 && engine::WebRequest::ActiveCount() == 0; }, 30));
  for (int k = 0; k < 3; ++k) {
    // (Each tile's place in the list is its own position; the order among the children is the order
    // in which they came back.)
    engine::GameObject* g = FindPath("Canvas/LevelPanel/PromoTiles/PromoTile" + std::to_string(k));
    ASSERT_NE(g, nullptr) << "tile " << k << " is back in the list";
    auto* tile = g->GetComponent<LevelsAdsHandler>();
    EXPECT_EQ(tile->InhouseIndex, k) << "numbered in creation order";
    auto* slot = tile->GetComponent<CrossPromoController>();
    EXPECT_TRUE(slot->IsShowing);
    EXPECT_EQ(slot->LastIndex, k) << "a tile shows the app of its own index";
    ASSERT_TRUE(slot->PromoImage->sprite);
    EXPECT_EQ(slot->PromoImage->sprite->GetTexture()->Width(), 512);
  }
  // The fixture's world outlives this local server, so open requests are dropped before the server
  // stops and none is left waiting for an answer.
  engine::WebRequest::AbortAll();
  server.Stop();
}

}  // namespace

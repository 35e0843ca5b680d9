// The manager: which slots it holds, the façade's fallback reaching the interstitial slot, and
// removing every slot or only the level tiles.
#include "crosspromo/IH_AdsManager.h"

#include <gtest/gtest.h>

#include "ads/AddsCalling.h"
#include "ads/InHouseAdsDoor.h"
#include "crosspromo/SlotScene.h"

namespace {

// Drives the slot manager in small scenes built from JSON, mostly with apps and pictures written
// straight to disk so that nothing is downloaded. Actions go through the facade and its door as
// well as the manager itself, which covers both the slot list and the registration in AdSeams. The
// last test points the game at a second local server and runs the real fetch.
class IH_AdsManagerTest : public bctest::SlotSceneFixture {};

TEST_F(IH_AdsManagerTest, HoldsItsFilledSlotsInFieldOrderAndRegistersForTheFacade) {
  BuildSlots("Big", bctest::SlotObjects("Top", "TopBanner"));
  IH_AdsManager& manager = *IH_AdsManager::Instance();
  // BuildSlots wires only the Icon field and the one for the tested format, so the banner is
  // attached here and the list gathered again. The scene holds Icons, Slot, Top, but the list must
  // follow the manager's fields: Slot, Top, Icons.
  manager.TopBanner = engine::Ref<CrossPromoController>(&Get("Top"));
  manager.GetAllCrossPromoInToList();
  ASSERT_EQ(manager.promoControllers.size(), 3u);
  EXPECT_EQ(manager.promoControllers[0].Get(), &Get("Slot"));
  EXPECT_EQ(manager.promoControllers[1].Get(), &Get("Top"));
  EXPECT_EQ(manager.promoControllers[2].Get(), &Get("Icons"));
  EXPECT_EQ(AdSeams::InHouseAds(), &manager);
  EXPECT_TRUE(InHouseAdsDoor::HasSlot(InHouse::Big));
  EXPECT_FALSE(InHouseAdsDoor::HasSlot(InHouse::Native));

  manager.DestroyCrossPromo();
  EXPECT_TRUE(manager.promoControllers.empty());
  EXPECT_EQ(FindPath("Slot"), nullptr);
  EXPECT_EQ(FindPath("Icons"), nullptr);
  EXPECT_NE(FindPath("SlotWindow"), nullptr) << "only the slots' own objects go";
  InHouseAdsDoor::Show(InHouse::Big);  // nothing left to show: no crash

  // Destroying the manager's object must also clear the pointer in AdSeams, or later calls through
  // the door would reach a dead manager.
  world().Destroy(FindPath("Manager"));
  Step();
  EXPECT_EQ(AdSeams::InHouseAds(), nullptr);
}

TEST_F(IH_AdsManagerTest, TheFacadesFallbackShowsThePromoInterstitial) {
  LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "AdsLayer", "components": [{"type": "Adds"}, {"type": "AddsCalling"}]}]})");
  BuildSlots("InhouseAd");
  GiveApps(Get("Slot"), 2);
  bctest::RecordingSender sender;
  AdSeams::SetAnalytics(&sender);
  Step();
  AddsCalling::Instance()->InHouseAds();
  Step();
  // The sender is a local, so the seam has to let go of it before the test returns.
  AdSeams::SetAnalytics(nullptr);
  EXPECT_TRUE(Get("Slot").IsShowing);
  EXPECT_TRUE(FindPath("SlotWindow")->ActiveSelf());
  EXPECT_TRUE(InHouseAdsDoor::IsShowing(InHouse::InhouseAd));
  EXPECT_EQ(sender.labels, (std::vector<std::string>{"Inhouse_Ad_Shown"}));
  InHouseAdsDoor::Hide(InHouse::InhouseAd);
  EXPECT_FALSE(Get("Slot").IsShowing);
}

TEST_F(IH_AdsManagerTest, HidingEverythingRemovesTheLevelTilesOnly) {
  BuildSlots("Big", bctest::SlotObjects("Tile", "LevelAd"));
  GiveApps(Get("Slot"), 1);
  Step();
  Get("Slot").ShowAd();
  Step();
  ASSERT_TRUE(Get("Slot").IsShowing);
  InHouseAdsDoor::HideAllAndRemoveTiles();
  Step();
  EXPECT_FALSE(Get("Slot").IsShowing);
  EXPECT_FALSE(FindPath("SlotWindow")->ActiveSelf());
  // No manager field refers to the tile, yet it goes; Icons, which is wired to one, stays.
  EXPECT_EQ(FindPath("Tile"), nullptr);
  EXPECT_NE(FindPath("Icons"), nullptr);
}

}  // namespace

namespace {

// The promotional content the local server ships: three apps, icons and pictures that decode.
TEST_F(IH_AdsManagerTest, TheShippedPromoContentLoadsThroughTheLocalServer) {
  ServicesServer shipped(std::string(BC_SOURCE_DIR) + "/tools/services/data");
  ASSERT_GT(shipped.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", shipped.BaseUrl());
  BuildSlots("InhouseAd");
  Get("Icons").DescriptorUrl = "{services}/crosspromo/icons.json";
  Get("Slot").DescriptorUrl = "{services}/crosspromo/promos.json";
  Step();
  Get("Icons").FetchInhouseData();
  // The icons finish downloading before the promo slot fetches. The widths checked at the end, 512
  // and 128, tell the promo picture from the app icon.
  ASSERT_TRUE(Settle());
  Get("Slot").FetchInhouseData();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Get("Icons").Apps.size(), 3u);
  ASSERT_EQ(Get("Slot").Apps.size(), 3u);
  EXPECT_EQ(Get("Slot").Apps[0].AppTitle, "Taco Stand");
  Get("Slot").ShowAd();
  Step();
  EXPECT_TRUE(Get("Slot").IsShowing);
  EXPECT_EQ(Get("Slot").PromoImage->sprite->GetTexture()->Width(), 512);
  EXPECT_EQ(Get("Slot").AppOpenAppIcon->sprite->GetTexture()->Width(), 128);
}

}  // namespace

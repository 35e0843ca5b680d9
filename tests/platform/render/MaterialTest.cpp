// Materials: named colours, the loader's names and files, and per-renderer copies (CPU only).
#include "platform/core/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneCatalog.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class MaterialTest : public bctest::WorldFixture {
 protected:
  ~MaterialTest() override { SceneCatalog::SetAssetsRoot({}); }
};

TEST_F(MaterialTest, BothMainColourNamesReachTheSameColourAndOthersAreTheirOwn) {
  Material m(Color(1, 0, 0, 1));
  m.SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(m.GetColor("_Color"), Color(0, 1, 0, 1));
  EXPECT_EQ(m.GetColor(), Color(0, 1, 0, 1));
  m.SetColor("_OutlineColor", {0, 0, 1, 1});
  EXPECT_EQ(m.GetColor("_OutlineColor"), Color(0, 0, 1, 1));
  EXPECT_EQ(m.GetColor(), Color(0, 1, 0, 1));
  EXPECT_TRUE(m.HasProperty("_OutlineColor"));
  EXPECT_FALSE(m.HasProperty("_Glossiness"));
  EXPECT_EQ(m.Emission(), Color::Black());
  // Fading an opaque material below full alpha makes it blend.
  EXPECT_FALSE(m.Blends());
  m.SetColor({0, 1, 0, 0.5f});
  EXPECT_TRUE(m.Blends());
}

TEST_F(MaterialTest, NamesGiveColoursAndFilesGiveTheRest) {
  const auto root = std::filesystem::path(dataDir()) / "assets";
  std::filesystem::create_directories(root / "materials");
  std::ofstream(root / "materials" / "Glow.material")
      << R"({"color": "#ff8000", "mode": "Additive", "emission": [0.5, 0.25, 0], "colors": {"_Rim": "#ffffff"},
            "shininess": 3})";
  SceneCatalog::SetAssetsRoot(root);

  auto solid = AssetDatabase::Load<Material>("#336699");
  ASSERT_TRUE(solid);
  EXPECT_NEAR(solid->GetColor().b, 0.6f, 1e-3f);
  EXPECT_EQ(solid->Mode(), MaterialMode::Opaque);
  EXPECT_EQ(AssetDatabase::Load<Material>("#33669980")->Mode(), MaterialMode::Transparent);

  // Straight from the loader: the asset cache would hand back a copy read by an earlier run.
  auto glow = Material::LoadNamed("Glow", nullptr);
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->Mode(), MaterialMode::Additive);
  EXPECT_NEAR(glow->Emission().g, 0.25f, 1e-4f);
  EXPECT_EQ(glow->GetColor("_Rim"), Color::White());
  EXPECT_TRUE(Logged("unknown or mistyped key \"shininess\""))
      << "a bad line is reported, the rest still applies";

  std::string error;
  EXPECT_FALSE(AssetDatabase::Load<Material>("#12345", &error));
  EXPECT_NE(error.find("#12345"), std::string::npos);
  EXPECT_FALSE(AssetDatabase::Load<Material>("Nowhere", &error));
  EXPECT_NE(error.find("Nowhere"), std::string::npos);
}

TEST_F(MaterialTest, ARenderersOwnMaterialIsACopyMadeOnFirstUse) {
  auto shared = std::make_shared<Material>(Color(1, 0, 0, 1));
  shared->SetName("Tomato");
  GameObject* a = world().CreateGameObject("A");
  auto* ra = a->AddComponent<MeshRenderer>();
  ra->SetSharedMaterial(shared);
  GameObject* b = world().Instantiate(*a);
  auto* rb = b->GetComponent<MeshRenderer>();
  ASSERT_EQ(rb->sharedMaterial, shared) << "a copy of the object shares the material";

  ra->GetMaterial().SetColor({0, 0, 1, 1});
  EXPECT_TRUE(ra->HasOwnMaterial());
  EXPECT_EQ(ra->sharedMaterial->Name(), "Tomato (Instance)");
  EXPECT_EQ(shared->GetColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(rb->sharedMaterial->GetColor(), Color(1, 0, 0, 1));
  // Asking again gives the same copy, not a new one each time.
  EXPECT_EQ(&ra->GetMaterial(), ra->sharedMaterial.get());
  // A renderer with no material gets a default one of its own.
  auto* bare = world().CreateGameObject("Bare")->AddComponent<MeshRenderer>();
  EXPECT_TRUE(bare->GetMaterialPtr());
}

}  // namespace

// Blob shadows: a soft disc on the ground under an object, fainter and smaller as it rises.
#include "platform/render/BlobShadow.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"

#include "support/WorldFixture.h"
#include <gtest/gtest.h>

namespace {

using engine::BlobShadow;
using engine::GameObject;
using engine::Vector3;

class BlobShadowTest : public bctest::WorldFixture {
 protected:
  BlobShadowTest() {
    GameObject* floor = world().CreateGameObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->GetTransform().SetLocalScale({20, 1, 20});
    floor->AddComponent<engine::BoxCollider>();
    item = world().CreateGameObject("Item");
    blob = item->AddComponent<BlobShadow>();
    blob->maxHeight = 2;
  }
  float Alpha() const { return blob->Disc()->GetComponent<engine::MeshRenderer>()->tint.a; }
  GameObject* item = nullptr;
  BlobShadow* blob = nullptr;
};

TEST_F(BlobShadowTest, TheDiscLiesOnTheGroundUnderTheObjectAndFadesWithHeight) {
  item->GetTransform().SetPosition({1, 0.1f, 2});
  Step(2);
  ASSERT_NE(blob->Disc(), nullptr);
  const Vector3 p = blob->Disc()->GetTransform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.z, 2, 1e-4f);
  EXPECT_NEAR(p.y, 0.012f, 1e-3f) << "just above the floor's top";
  const float low = Alpha();
  const float lowSize = blob->Disc()->GetTransform().LocalScale().x;
  item->GetTransform().SetPosition({1, 1.2f, 2});
  Step();
  EXPECT_NEAR(blob->Disc()->GetTransform().Position().y, 0.012f, 1e-3f);
  EXPECT_LT(Alpha(), low);
  EXPECT_LT(blob->Disc()->GetTransform().LocalScale().x, lowSize);
  item->GetTransform().SetPosition({1, 3.0f, 2});
  Step();
  EXPECT_FALSE(blob->Disc()->ActiveSelf()) << "too high above the ground for a shadow";
  item->GetTransform().SetPosition({1, 0.5f, 2});
  Step();
  EXPECT_TRUE(blob->Disc()->ActiveSelf());
}

TEST_F(BlobShadowTest, TheDiscGoesWithItsObject) {
  Step();
  ASSERT_NE(blob->Disc(), nullptr);
  engine::Ref<GameObject> disc(blob->Disc());
  item->SetActive(false);
  EXPECT_FALSE(disc->ActiveSelf());
  world().Destroy(item);
  Step();
  EXPECT_FALSE(disc) << "destroyed with the object";
}

// What a player carries in the gameplay scene casts its shadow on the shop's floor: the ray passes
// the item's own collider (carried and placed items live on their own layers) and stops at the floor.
class CarriedShadowTest : public bctest::WorldFixture {};

TEST_F(CarriedShadowTest, EachCarriedItemLaysItsDiscOnTheFloorUnderIt) {
  LoadScene("GamePlay");
  Step(2);
  const Vector3 at{0.0f, 0.9f, 2.5f};  // inside the door, over bare floor (its top is 0.1 m up)
  for (const char* path : {"Service Templates/Patty", "Service Templates/Cheese Slice", "Service Templates/Spinach",
                           "Service Templates/Bun", "Service Templates/Burger Box", "Service Templates/Cash"}) {
    SCOPED_TRACE(path);
    GameObject* templ = FindPath(path);
    ASSERT_NE(templ, nullptr);
    GameObject* item = world().Instantiate(*templ, at, engine::Quaternion(1, 0, 0, 0));
    item->SetActive(true);
    Step(2);
    auto* shadow = item->GetComponent<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->Disc(), nullptr);
    EXPECT_TRUE(shadow->Disc()->ActiveSelf());
    const Vector3 p = shadow->Disc()->GetTransform().Position();
    EXPECT_NEAR(p.x, at.x, 1e-3f);
    EXPECT_NEAR(p.z, at.z, 1e-3f);
    EXPECT_NEAR(p.y, 0.112f, 0.01f) << "on the floor, not on the item itself";
    world().Destroy(item);
    Step();
  }
}

}  // namespace

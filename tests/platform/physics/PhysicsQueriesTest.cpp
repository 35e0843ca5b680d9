// Queries: layer masks, triggers, what a hit reports, camera rays, sweeps, overlaps, meshes.
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"

#include "PhysicsFixture.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace physics_test {
namespace {

// Checks what the physics queries return: which collider a ray, sphere cast or overlap finds, and
// what the hit says about it. Scenes are built with the fixture's helpers, mostly from boxes whose
// faces lie half their size from the centre, so expected distances can be worked out by hand.
// Results are reduced to names through NameOf and Names and compared with plain strings. Many
// queries run without any step, relying on changes being picked up by the query itself. Bit turns
// a layer number into its mask bit, and ~Bit leaves that layer out.
constexpr uint32_t Bit(int layer) { return 1u << layer; }

// The name is that of the reported object, which is the body's object when the collider belongs to
// a body. A miss becomes "nothing", so hits and misses compare alike.
std::string NameOf(const std::optional<RaycastHit>& hit) { return hit ? hit->gameObject->Name() : "nothing"; }

// Sorting makes the comparison independent of the order in which the query found things.
// Duplicates are kept, so a collider listed twice would fail a test.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders) names.push_back(c->Name());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PhysicsTest, ARayHitsTheNearestColliderOnALayerOfItsMaskAndPassesTheOthers) {
  // Along +z: an "Ignore Raycast" sign, an interactable crate, a trigger, then a wall.
  Box("Sign", {0, 0, 3})->GetGameObject().SetLayer(Physics::IgnoreRaycastLayer);
  Box("Crate", {0, 0, 5})->GetGameObject().SetLayer(6);
  Box("Zone", {0, 0, 7})->SetIsTrigger(true);
  Box("Wall", {0, 0, 10});
  // The boxes are one unit deep, so their near faces lie at 2.5, 4.5, 6.5 and 9.5. That is why a
  // ray of length 4.4 falls short of the crate while one of 4.6 reaches it. Leaving out layer 6
  // exposes the trigger behind the crate, and ignoring triggers exposes the wall.
  struct Case {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* expected;
  } cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, Physics::Infinity, "Crate"},
      {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, Physics::Infinity, "Sign"},
      {Physics::DefaultRaycastLayers & ~Bit(6), QueryTriggerInteraction::UseGlobal, Physics::Infinity,
       "Zone"},
      {Physics::DefaultRaycastLayers & ~Bit(6), QueryTriggerInteraction::Ignore, Physics::Infinity, "Wall"},
      {Bit(6), QueryTriggerInteraction::Collide, Physics::Infinity, "Crate"},
      {Bit(3), QueryTriggerInteraction::Collide, Physics::Infinity, "nothing"},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 4.4f, "nothing"},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 4.6f, "Crate"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers)), c.expected)
        << "mask " << std::hex << c.mask << std::dec << ", length " << c.maxDistance;
  }
  // From here on, UseGlobal passes over triggers, so the query that found the zone in the table
  // now goes on to the wall.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity,
                                    Physics::DefaultRaycastLayers & ~Bit(6))),
            "Wall")
      << "the global switch decides for UseGlobal";
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers).size(), 3u)
      << "sign, crate and wall: no trigger";
}

TEST_F(PhysicsTest, RaycastAllListsEveryColliderOnceNearestFirst) {
  // The farthest box is created first, so creation order cannot pass for distance order.
  Box("Far", {0, 0, 9});
  Box("Near", {0, 0, 3});
  Box("Middle", {0, 0, 6})->GetGameObject().SetLayer(5);
  const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->Name(), "Near");
  EXPECT_EQ(hits[1].gameObject->Name(), "Middle");
  EXPECT_EQ(hits[2].gameObject->Name(), "Far");
  // The distance runs to the near face: 6 - 0.5.
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, ~Bit(5)).size(), 2u);
}

TEST_F(PhysicsTest, AHitReportsPointNormalDistanceAndTheObjectOfTheCollidersBody) {
  GameObject* crate = Object("Crate", {0, 0, 10});
  Rigidbody* body = crate->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  // The crate has no collider of its own; this child supplies the shape for the body on its
  // parent.
  BoxCollider* lid = Box("Lid", {0, 1, 10}, {2, 0.5f, 2}, &crate->GetTransform());
  GameObject* shelf = Object("Shelf", {5, 0, 0});
  // The shelf has the same parent and child layout but no body, so the board is expected to report
  // itself.
  BoxCollider* board = Box("Board", {5, 1, 0}, {2, 0.5f, 2}, &shelf->GetTransform());

  // The direction has length 3 on purpose. The lid's top is at 1 + 0.25 = 1.25, so the distance
  // must be 5 - 1.25 = 3.75 in world units, not a multiple of the direction's length.
  std::optional<RaycastHit> hit = Physics::Raycast({0, 5, 10}, {0, -3, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, lid);
  EXPECT_EQ(hit->rigidbody, body);
  EXPECT_EQ(hit->gameObject, crate) << "the collider sits on a child; the body's object is reported";
  EXPECT_EQ(hit->transform, &crate->GetTransform());
  EXPECT_NEAR(hit->distance, 3.75f, 1e-3f);
  EXPECT_TRUE(Near(hit->point, {0, 1.25f, 10}, 1e-3f));
  EXPECT_TRUE(Near(hit->normal, {0, 1, 0}, 1e-3f));

  hit = Physics::Raycast({8, 1, 0}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, board);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->gameObject, &board->GetGameObject()) << "without a body, the collider's own object";
  // The ray travels towards -x and meets the board's face at x = 6, whose normal points back along
  // the ray.
  EXPECT_TRUE(Near(hit->normal, {1, 0, 0}, 1e-3f));
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderSeesOnlyWhatLiesBeyondIt) {
  Box("Player", {0, 1, 0}, {1, 2, 1});
  Box("Counter", {0, 1, 4}, {1, 2, 1});
  // The origin lies inside the player's box, which reaches from y 0 to 2, and that box must not be
  // the answer.
  EXPECT_EQ(NameOf(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1})), "Counter");
  EXPECT_EQ(NameOf(Physics::Raycast({0, 1.6f, 0}, {0, 0, 0})), "nothing") << "no direction, no ray";
  // A negative length finds nothing, just like a zero direction.
  EXPECT_EQ(NameOf(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, -1)), "nothing");
}

TEST_F(PhysicsTest, QueriesSeeWhatCodeDidSinceTheLastStep) {
  BoxCollider* slot = Box("Slot", {0, 0, 5});
  Step();
  const Vector3 origin(0, 0, 0), forward(0, 0, 1);
  // No step runs between this change and the query, so a result from the old position would still
  // show the slot. The same holds for the changes that follow.
  slot->GetTransform().SetPosition({0, 3, 5});
  EXPECT_EQ(NameOf(Physics::Raycast(origin, forward)), "nothing") << "moved away";
  slot->GetTransform().SetPosition({0, 0, 5});
  EXPECT_EQ(NameOf(Physics::Raycast(origin, forward)), "Slot") << "and back";
  slot->SetEnabled(false);
  EXPECT_EQ(NameOf(Physics::Raycast(origin, forward)), "nothing") << "switched off";
  slot->SetEnabled(true);
  slot->GetGameObject().SetActive(false);
  EXPECT_EQ(NameOf(Physics::Raycast(origin, forward)), "nothing") << "object inactive";
  slot->GetGameObject().SetActive(true);
  slot->SetSize({1, 1, 4});
  // With a depth of 4 around z = 5, the near face is at 3. Halving the scale leaves a depth of 2
  // and moves the face to 4.
  EXPECT_NEAR(Physics::Raycast(origin, forward)->distance, 3, 1e-3f) << "resized";
  slot->GetTransform().SetLocalScale({1, 1, 0.5f});
  EXPECT_NEAR(Physics::Raycast(origin, forward)->distance, 4, 1e-3f) << "rescaled";
  // The object has only been marked for destruction, as no frame has run since, yet queries must
  // already leave it out.
  world().Destroy(&slot->GetGameObject());
  EXPECT_EQ(NameOf(Physics::Raycast(origin, forward)), "nothing") << "being destroyed";

  BoxCollider* late = Box("Late", {0, 0, 8});
  // This query runs while automatic syncing is still on, so the box is mirrored at z = 8 before
  // the switch is turned off.
  EXPECT_NEAR(Physics::Raycast(origin, forward)->distance, 7.5f, 1e-3f);
  Physics::SetAutoSyncTransforms(false);
  late->GetTransform().SetPosition({0, 0, 6});
  EXPECT_NEAR(Physics::Raycast(origin, forward)->distance, 7.5f, 1e-3f)
      << "without auto-sync: as last mirrored";
  Physics::SyncTransforms();
  // The explicit sync brings in the move to z = 6, giving 6 - 0.5.
  EXPECT_NEAR(Physics::Raycast(origin, forward)->distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, ACameraRayThroughAScreenPointHitsWhatIsDrawnThere) {
  GameObject* eye = Object("Eye", {0, 1.6f, -10});
  eye->SetTag("MainCamera");
  Camera* camera = eye->AddComponent<Camera>();
  Box("Crate", {0, 1.6f, 0});
  // The projection needs only the point, so it can be taken before the box that stands there is
  // created.
  const Vector3 left = camera->WorldToScreenPoint({-3, 1.6f, 0});
  Box("Left", {-3, 1.6f, 0}, {0.5f, 0.5f, 0.5f});
  // Rounding down gives whole pixel coordinates close to the middle of the view.
  const float cx = std::floor(camera->PixelWidth() / 2.0f), cy = std::floor(camera->PixelHeight() / 2.0f);
  EXPECT_EQ(NameOf(Physics::RaycastFromScreen(*camera, {cx, cy})), "Crate");
  EXPECT_EQ(NameOf(Physics::RaycastFromScreen(*camera, {left.x, left.y})), "Left");
  EXPECT_EQ(NameOf(Physics::RaycastFromScreen(*camera, {cx, cy + 200})), "nothing");
  // The camera stands at z = -10 and the crate's near face is at -0.5, so a length of 9 stops half
  // a unit short.
  EXPECT_EQ(NameOf(Physics::RaycastFromScreen(*camera, {cx, cy}, 9)), "nothing") << "the crate is 9.5 away";
}

TEST_F(PhysicsTest, ASphereCastFindsWhatARayWouldSlipPast) {
  // The post spans x from 0.7 to 0.9. A ray along x = 0 misses it, while a sphere of radius 0.75
  // overlaps its edge by 0.05.
  Box("Post", {0.8f, 0, 5}, {0.2f, 4, 0.2f});
  EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "nothing");
  const std::optional<RaycastHit> hit = Physics::SphereCast({0, 0, 0}, 0.75f, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "Post");
  // The distance is how far the sphere's centre travels. It touches the corner at x 0.7, z 4.9
  // when the centre is about sqrt(0.75² - 0.7²) = 0.27 short of it, near 4.63.
  EXPECT_GT(hit->distance, 4.0f);
  EXPECT_LT(hit->distance, 4.9f);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.75f, {0, 0, 1}, 3)) << "too short";
  EXPECT_FALSE(Physics::SphereCast({0.8f, 0, 5}, 0.3f, {0, 0, 1})) << "what it starts in is not in its way";
}

TEST_F(PhysicsTest, OverlapsListTouchingCollidersOfTheMaskOnce) {
  Box("Crate", {0, 0, 0});
  // The bottle's near side is at 1.2 - 0.25 = 0.95, just within the sphere of radius 1.
  Box("Bottle", {1.2f, 0, 0}, {0.5f, 0.5f, 0.5f})->GetGameObject().SetLayer(7);
  Box("Zone", {0, 0, 1.2f})->SetIsTrigger(true);
  Box("FarAway", {5, 0, 0});
  GameObject* table = Object("Table", {0, 0, -1.2f});
  table->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // Both legs belong to the table's single body, yet an overlap lists colliders, so each leg
  // appears under its own name.
  Box("LegA", {0, 0, -1.2f}, {1, 1, 1}, &table->GetTransform());
  Box("LegB", {0.2f, 0, -1.2f}, {1, 1, 1}, &table->GetTransform());

  using Names_ = std::vector<std::string>;
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (Names_{"Bottle", "Crate", "LegA", "LegB", "Zone"}));
  // Two filters act together here: the mask drops the bottle on layer 7, and Ignore drops the
  // zone.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, ~Bit(7), QueryTriggerInteraction::Ignore)),
            (Names_{"Crate", "LegA", "LegB"}));
  EXPECT_EQ(Names(Physics::OverlapBox({5, 0, 0}, {0.1f, 0.1f, 0.1f})), (Names_{"FarAway"}))
      << "inside counts";
  // The space around x = 3 is empty: the bottle ends at 1.45 and the far box begins at 4.5.
  EXPECT_TRUE(Physics::OverlapBox({3, 0, 0}, {0.4f, 2, 2}).empty());
}

TEST_F(PhysicsTest, MeshCollidersFromCodeAndFromSceneDataAreHitOnBothSides) {
  CollisionMesh::Builder builder;
  builder.AddQuad({-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2});
  GameObject* floor = Object("Floor", {0, 0, 0});
  floor->GetTransform().SetLocalScale({2, 1, 2});
  floor->AddComponent<MeshCollider>()->SetMesh(builder.Build());
  // The point x 3, z 3 lies outside the unscaled quad, which ends at 2, but inside the scaled one,
  // which ends at 4. A hit proves that the scale reaches the mesh.
  std::optional<RaycastHit> hit = Physics::Raycast({3, 5, 3}, {0, -1, 0});
  ASSERT_TRUE(hit) << "the scale spreads the floor to 8 x 8";
  EXPECT_NEAR(hit->distance, 5, 1e-3f);
  EXPECT_TRUE(Near(hit->normal, {0, 1, 0}, 1e-3f));
  hit = Physics::Raycast({3, -5, 3}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(Near(hit->normal, {0, -1, 0}, 1e-3f)) << "the normal faces the ray";

  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Ramp", "transform": {"position": [20, 0, 0]}, "components": [{"type": "MeshCollider",
      "vertices": [[-1, 0, -1], [-1, 1, 1], [1, 1, 1], [1, 0, -1]], "triangles": [0, 1, 2, 0, 2, 3]}]}
  ]})");
  hit = Physics::Raycast({20, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "Ramp");
  // The ramp climbs from y 0 at z = -1 to y 1 at z = 1, so halfway along it is at 0.5.
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);

  // A ball stops on the mesh floor; a foot's trigger set down on it feels it, with no body at all.
  Rigidbody* ball = Body(Object("Ball", {0, 2, 0})->AddComponent<SphereCollider>());
  // The foot's underside starts at 0.5 - 0.1 = 0.4, clear of the floor, so its log has to stay
  // empty at first.
  BoxCollider* foot = Box("Foot", {3, 0.5f, 3}, {0.2f, 0.2f, 0.3f});
  foot->SetIsTrigger(true);
  MessageLog* footLog = Log(foot);
  // One hundred steps of 0.02 seconds give the ball two seconds to fall and settle.
  Step(100);
  EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.02f);
  EXPECT_TRUE(footLog->lines.empty());
  // Now the foot spans y from -0.05 to 0.15 and crosses the floor's surface, so one step is enough
  // for the enter message.
  foot->GetTransform().SetPosition({3, 0.05f, 3});
  Step();
  EXPECT_EQ(footLog->lines, (std::vector<std::string>{"enter Floor"}));
}

TEST_F(PhysicsTest, SceneDataCarriesColliderAndBodyFields) {
  // Three colliders of different types share one object, so each can be fetched by its type. The
  // direction and the constraints are written as names and must arrive as the matching enum
  // values.
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Bin", "layer": 6, "components": [
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 1], "isTrigger": true},
      {"type": "SphereCollider", "radius": 0.25, "enabled": false},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": "Z"},
      {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false, "drag": 1,
       "angularDrag": 2, "constraints": "FreezeRotation"}]}
  ]})");
  GameObject* bin = FindPath("Bin");
  ASSERT_NE(bin, nullptr);
  auto* box = bin->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_TRUE(Near(box->Center(), {0, 0.5f, 0}));
  EXPECT_TRUE(Near(box->Size(), {1, 2, 1}));
  EXPECT_FALSE(bin->GetComponent<SphereCollider>()->Enabled());
  EXPECT_FLOAT_EQ(bin->GetComponent<SphereCollider>()->Radius(), 0.25f);
  auto* capsule = bin->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->Direction(), CapsuleDirection::Z);
  EXPECT_FLOAT_EQ(capsule->Height(), 1.5f);
  auto* body = bin->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->Mass(), 3);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FLOAT_EQ(body->Drag(), 1);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 2);
  EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);
  // The trigger's centre and size took effect: it spans y from -0.5 to 1.5.
  EXPECT_NEAR(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::AllLayers)->distance, 3.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test

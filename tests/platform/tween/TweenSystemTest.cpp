// Tweens and the objects they animate: a dead target is never written again, kill by target and by
// id, the id-wide controls, deactivated objects, asset targets and handles from an earlier world.
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Ties tweens to the things they animate and checks who may still be written after a kill, a
// destroy or a world restart. Gauge and Tint are minimal targets, a component owned by the world
// and an asset owned by shared pointers. Tests start tweens on them, step a few frames, remove the
// target or address the tweens by target or id, then step again to see that writes stop where they
// should and unrelated tweens go on.
class Gauge : public Behaviour {
  ENGINE_TYPE(Gauge, Behaviour)
 public:
  float fill = 0;
};

class TweenTargets : public bctest::WorldFixture {
 protected:
  TweenTargets() { SetFrameTime(0.125f); }

  // A tween on a component that counts its writes where the count outlives the component.
  Tween Fill(Gauge& g, float to, float duration, int& writes) {
    // The lambdas run long after this call returns, so they copy a pointer. The writes reference
    // they also keep must outlive the tween.
    Gauge* p = &g;
    return tween::To<float>(
               p, [p] { return p->fill; },
               [p, &writes](const float& v) {
                 p->fill = v;
                 ++writes;
               },
               to, duration)
        .SetEase(Ease::Linear);
  }
};

TEST_F(TweenTargets, ATweenWhoseTargetDiesIsKilledBeforeItWritesAgain) {
  struct Case {
    const char* name;
    // Receives both objects because the cases differ in what they destroy: the crate, its gauge,
    // or the shelf above it.
    std::function<void(World&, GameObject& crate, GameObject& shelf)> kill;
  };
  const std::vector<Case> cases = {
      {"destroy the object", [](World& w, GameObject& crate, GameObject&) { w.Destroy(&crate); }},
      {"destroy the component",
       [](World& w, GameObject& crate, GameObject&) { w.Destroy(crate.GetComponent<Gauge>()); }},
      {"destroy the parent", [](World& w, GameObject&, GameObject& shelf) { w.Destroy(&shelf); }},
      {"destroy at once", [](World& w, GameObject& crate, GameObject&) { w.DestroyImmediate(&crate); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* shelf = world().CreateGameObject("Shelf");
    // Reports whether the shelf survived its case; a raw pointer could not tell once the shelf was
    // destroyed.
    Ref<GameObject> shelfRef(shelf);
    GameObject* crate = world().CreateGameObject("Crate", &shelf->GetTransform());
    Gauge* gauge = crate->AddComponent<Gauge>();
    int writes = 0, moves = 0, completes = 0;
    Tween fill = Fill(*gauge, 1, 1, writes).OnComplete([&] { ++completes; });
    Transform* t = &crate->GetTransform();
    Tween move = tween::LocalMoveY(*t, 3, 1).OnUpdate([&] { ++moves; }).OnComplete([&] { ++completes; });
    Step(2);
    // Fatal on purpose: the later checks mean nothing unless both frames wrote.
    ASSERT_EQ(writes, 2);
    c.kill(world(), *crate, *shelf);
    // Destroy is carried out at the end of the frame; the tweens must already hold still in it.
    Step();
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(fill.IsActive());
    // Destroying just the gauge leaves the crate's transform alive, so the move tween rightly
    // carries on in that case.
    if (std::string(c.name) != "destroy the component") {
      EXPECT_EQ(moves, 2);
      EXPECT_FALSE(move.IsActive());
    }
    Step(10);
    EXPECT_EQ(writes, 2);
    // The one completion is that surviving move, whose eight frames fit in the 2 + 1 + 10 stepped.
    // A tween killed by its target's death does not report completion.
    EXPECT_EQ(completes, std::string(c.name) == "destroy the component" ? 1 : 0);
    // The callbacks refer to this round's counters, so no tween may pass into the next round.
    tween::KillAll();
    if (GameObject* left = shelfRef.Get()) world().Destroy(left);
    Step();
  }
}

TEST_F(TweenTargets, KillTweensOfReachesATargetOrEveryComponentOfAGameObject) {
  GameObject* a = world().CreateGameObject("A");
  GameObject* b = world().CreateGameObject("B");
  int writesA = 0, writesB = 0;
  Tween fillA = Fill(*a->AddComponent<Gauge>(), 1, 1, writesA);
  Tween moveA = tween::LocalMoveX(a->GetTransform(), 1, 1);
  Tween scaleA = tween::ScaleUniform(a->GetTransform(), 2, 1);
  Tween fillB = Fill(*b->AddComponent<Gauge>(), 1, 1, writesB);
  Step();

  EXPECT_TRUE(tween::IsTweening(&a->GetTransform()));
  // Matches the two tweens on the transform itself; the gauge is a different target on the same
  // object.
  EXPECT_EQ(tween::KillTweensOf(&a->GetTransform()), 2);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_TRUE(fillA.IsActive());

  // One is left to find, as the transform's two are already gone.
  EXPECT_EQ(tween::KillTweensOf(a, /*complete=*/true), 1) << "the game object reaches its components' tweens";
  EXPECT_FLOAT_EQ(a->GetComponent<Gauge>()->fill, 1) << "completing first puts it at the end";
  EXPECT_TRUE(fillB.IsPlaying());
  Step();
  EXPECT_EQ(writesB, 2);
  // Null matches nothing, even though B's tween is still playing.
  EXPECT_EQ(tween::KillTweensOf(static_cast<Object*>(nullptr)), 0);
}

TEST_F(TweenTargets, IdGroupsPauseRewindRestartAndKillTogether) {
  GameObject* box = world().CreateGameObject("Box");
  Transform& t = box->GetTransform();
  // Without auto-kill off, the group would be removed on finishing and the Restart and Kill by id
  // further down would find nothing.
  Tween grow = tween::ScaleUniform(t, 2, 1).SetId("IsOpen").SetEase(Ease::Linear).SetAutoKill(false);
  Tween lift = tween::LocalMoveY(t, 4, 1).SetId("IsOpen").SetEase(Ease::Linear).SetAutoKill(false);
  Tween spin = tween::LocalRotate(t, {0, 90, 0}, 1).SetId("Spin").SetLoops(-1);
  Step(4);
  EXPECT_EQ(tween::PlayingCount(), 3);

  // The id-wide calls return how many tweens they reached, here the two in the group and not the
  // spin.
  EXPECT_EQ(tween::Pause("IsOpen"), 2);
  EXPECT_EQ(tween::PlayingCount(), 1);
  Step(2);
  // Held where the pause caught it: 4 * 0.5 = 2 after four frames.
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 2);

  EXPECT_EQ(tween::Rewind("IsOpen"), 2);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 0);
  Step(2);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 0) << "rewound tweens stay paused";

  EXPECT_EQ(tween::Play("IsOpen"), 2);
  Step(8);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 2);
  EXPECT_TRUE(grow.IsComplete());
  EXPECT_EQ(tween::Restart("IsOpen"), 2);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 0);
  Step(4);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 2);

  EXPECT_EQ(tween::Complete("IsOpen"), 2);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 4);
  // Completed tweens still count as members of the group, so both are found.
  EXPECT_EQ(tween::Kill("IsOpen"), 2);
  EXPECT_FALSE(lift.IsActive());
  EXPECT_TRUE(spin.IsPlaying());
  EXPECT_EQ(tween::Kill("nothing"), 0);
}

TEST_F(TweenTargets, TweensOnADeactivatedObjectKeepRunning) {
  GameObject* panel = world().CreateGameObject("Panel");
  int completes = 0;
  tween::LocalMoveX(panel->GetTransform(), 5, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Step(2);
  panel->SetActive(false);
  Step(2);
  // Two frames before and two after deactivation make half of 5; the object being inactive costs
  // no progress.
  EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 2.5f);
  Step(4);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 5);
}

// An asset has no world to destroy it; it dies with its last shared pointer.
struct Tint : Asset {
  Color color{1, 1, 1, 1};
};

TEST_F(TweenTargets, AnAssetTargetLivesAsLongAsSomeoneHoldsIt) {
  auto tint = std::make_shared<Tint>();
  // The lambdas capture this bare pointer because a captured shared pointer would itself keep the
  // asset alive, and the reset below would end nothing.
  Tint* raw = tint.get();
  int writes = 0;
  Tween fade = tween::Alpha(
      tint, [raw] { return raw->color; },
      [raw, &writes](const Color& c) {
        raw->color = c;
        ++writes;
      },
      0, 1);
  fade.SetEase(Ease::Linear);
  Step(4);
  EXPECT_FLOAT_EQ(tint->color.a, 0.5f);
  EXPECT_FLOAT_EQ(tint->color.r, 1) << "only alpha moves";
  EXPECT_TRUE(tween::IsTweening(tint.get()));
  // Drops the last owner. The tween must not count as one, so it ends here and writes stays at the
  // 4 made so far.
  tint.reset();
  Step(2);
  EXPECT_EQ(writes, 4);
  EXPECT_FALSE(fade.IsActive());

  auto other = std::make_shared<Tint>();
  Tween again = tween::To<Color>(
      other, [o = other.get()] { return o->color; }, [o = other.get()](const Color& c) { o->color = c; },
      Color(0, 0, 0, 1), 1);
  // The tween is found by the asset's address before it has run a single frame.
  EXPECT_EQ(tween::KillTweensOf(other.get()), 1);
  EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTargets, HandlesFromAnEarlierWorldAreInert) {
  GameObject* g = world().CreateGameObject("G");
  Tween t = tween::LocalMoveX(g->GetTransform(), 1, 1);
  Step();
  // The fixture's own Restart, which replaces the world; tween::Restart takes an id.
  Restart();
  EXPECT_FALSE(t.IsActive());
  t.Kill();
  t.Restart();
  GameObject* fresh = world().CreateGameObject("Fresh");
  Tween u = tween::LocalMoveX(fresh->GetTransform(), 1, 1);
  // The new world's tween must not be mistaken for the old one, whatever slot it was given.
  EXPECT_FALSE(t == u);
  EXPECT_TRUE(u.IsActive());
}

}  // namespace

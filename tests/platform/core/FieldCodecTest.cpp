// Field codecs as scene data reaches them: every kind of field a component can carry, and whole
// numbers however they are spelled.
// The codecs are declared through Reflection.h, which they extend.
#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneTestTypes.h"
#include "support/Expect.h"

using namespace engine;
using namespace scenetest;

namespace {

// Loads small scenes written inline as JSON and reads the fields back from the Probe component
// they create. The first test touches each kind of field once, including references to other
// objects and nested structures; the second stays with integers at the edges of their range. Each
// test looks its probe up by object name after loading and stops there if it is missing, since
// every later check reads through that pointer.
class FieldCodecTest : public SceneFixture {};

using bctest::Near;

TEST_F(FieldCodecTest, EveryFieldKindIsReadFromSceneData) {
  LoadSceneJson(R"({
    // comments are allowed
    "scene": "Test",
    "objects": [
      {"id": "plate", "name": "Plate"},
      {"name": "Kitchen", "tag": "Finish", "layer": 6, "components": [{
        "type": "Probe",
        "flag": true, "count": -3, "speed": 2.5, "label": "all", "flavour": "Cheese",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
        "tint": "#ff800080", "turn": [0, 90, 0],
        "sound": "beep",
        "numbers": [4, 5, 6],
        "targets": [{"ref": "plate"}, {"path": "Kitchen"}],
        "portion": {"item": "Buns", "count": 2, "plate": {"ref": "plate"}},
        "portions": [{"item": "Cheese"}, {"item": "Spinach", "count": 1}],
        "fields": {"type": "a field called type"}
      }]}
    ]
  })");
  Probe* p = ProbeAt("Kitchen");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetGameObject().Tag(), "Finish");
  EXPECT_EQ(p->GetGameObject().Layer(), 6);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "all");
  EXPECT_EQ(p->flavour, Flavour::Cheese);
  EXPECT_EQ(p->v2, Vector2(1, 2));
  EXPECT_EQ(p->v3, Vector3(1, 2, 3));
  EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
  // The colour string is read as red, green, blue, alpha: ff, 80, 00, 80. Green and alpha are both
  // 0x80, which is 128 of 255.
  EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(Near(p->turn * math::Forward(), math::Right()))
      << "90 degrees about y turns forward to the right";
  ASSERT_TRUE(p->sound);
  EXPECT_EQ(p->sound->Name(), "beep");
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5, 6}));
  GameObject* plate = FindPath("Plate");
  // The size must hold before the elements are indexed. The first target is found by the id
  // "plate", the second by its path, which leads back to the probe's own object.
  ASSERT_EQ(p->targets.size(), 2u);
  EXPECT_TRUE(p->targets[0].SameTarget(plate));
  EXPECT_TRUE(p->targets[1].SameTarget(&p->GetGameObject()));
  EXPECT_EQ(p->portion.item, "Buns");
  EXPECT_EQ(p->portion.count, 2);
  EXPECT_TRUE(p->portion.plate.SameTarget(plate));
  ASSERT_EQ(p->portions.size(), 2u);
  EXPECT_EQ(p->portions[1].item, "Spinach");
  // The component's own "type" key already names its class, so a field with that same name is
  // given inside the "fields" object instead.
  EXPECT_EQ(p->type, "a field called type");
}

TEST_F(FieldCodecTest, WholeNumbersInRangeAreReadWhateverTheirSpelling) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "A", "components": [{"type": "Probe", "count": 2147483647.0, "numbers": [-2147483648, 1e3, -0.0]}]}
  ]})");
  Probe* p = ProbeAt("A");
  ASSERT_NE(p, nullptr);
  // 2147483647 is the largest 32-bit int. A single-precision float would round it to 2147483648,
  // so the value cannot have passed through one.
  EXPECT_EQ(p->count, 2147483647);
  EXPECT_EQ(p->numbers, (std::vector<int>{-2147483648, 1000, 0}));
}

}  // namespace

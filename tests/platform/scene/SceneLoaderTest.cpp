// Reading scene files: transforms, references, creation hooks, prefab instances and bad files.
#include "platform/scene/SceneLoader.h"
#include "sandbox/Spinner.h"

#include "SceneTestTypes.h"
#include "support/Expect.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace scenetest;
using ::testing::Contains;

namespace {

// Loads scenes and prefabs from JSON text and checks the resulting objects, the order of their
// lifecycle calls and the exact wording of reported problems. Probe and Marker components serve as
// instruments: they hold loaded values and references, and Probe also logs its lifecycle calls to
// the shared event list. Prefab tests write their files first, because a scene refers to them by
// name. A lenient load keeps what it can read, while a strict one fails on a problem, and many
// tests run both to compare them.
class SceneLoaderTest : public SceneFixture {};

using bctest::Near;

TEST_F(SceneLoaderTest, TransformsAreLocalToTheParentAndSetThroughTheSetters) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Shop", "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2},
     "children": [{"name": "Shelf", "transform": {"position": [0, 0, 1]}}]}
  ]})");
  // The turn of 90 degrees about y takes local +z to world +x, so the shelf's (0, 0, 1) becomes
  // (2, 0, 0) after scaling, and 10 is added for the shop.
  GameObject* shelf = FindPath("Shop/Shelf");
  ASSERT_NE(shelf, nullptr);
  EXPECT_TRUE(Near(shelf->GetTransform().LocalPosition(), {0, 0, 1}));
  // One unit forward of a shop turned right and scaled twice: two units along +x.
  EXPECT_TRUE(Near(shelf->GetTransform().Position(), {12, 0, 0}));
  // A single number for the scale applies to all three axes.
  EXPECT_TRUE(Near(FindPath("Shop")->GetTransform().LocalScale(), {2, 2, 2}));
}

// The customer is written first and its targets later, so references can only be filled in once
// the objects of the file exist, yet still before Awake runs.
TEST_F(SceneLoaderTest, ReferencesResolveWhereverTheTargetIsWrittenAndBeforeAwake) {
  // Every reference points forward in the file.
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Customer", "components": [{"type": "Probe", "label": "customer",
      "target": {"ref": "seat"},
      "buddy": {"ref": "counter"},
      "anchor": {"path": "Shop/Counter/Till"},
      "targets": [{"ref": "counter", "path": "Till"}, {"ref": "counter", "component": "Marker"}]}]},
    {"name": "Shop", "children": [
      {"id": "seat", "name": "Seat"},
      {"id": "counter", "name": "Counter",
       "components": [{"type": "Marker", "value": 1}, {"type": "Probe", "label": "counter"}],
       "children": [{"name": "Till"}]}
    ]}
  ]})");
  Probe* customer = ProbeAt("Customer");
  GameObject* counter = FindPath("Shop/Counter");
  GameObject* till = FindPath("Shop/Counter/Till");
  ASSERT_TRUE(customer && counter && till);
  // The seat is found by its id, though it sits under another root.
  EXPECT_TRUE(customer->target.SameTarget(FindPath("Shop/Seat")));
  EXPECT_TRUE(customer->targetSeenInAwake) << "references are in place before the batch's Awake";
  // A reference to an object, written for a Probe field, picks that object's Probe (not its Marker).
  EXPECT_TRUE(customer->buddy.SameTarget(counter->GetComponent<Probe>()));
  // The anchor field holds a transform, so a path to an object gives that object's transform.
  EXPECT_TRUE(customer->anchor.SameTarget(&till->GetTransform()));
  // The size is asserted because the lines below index the list.
  ASSERT_EQ(customer->targets.size(), 2u);
  // An id and a path together start at the object with that id and walk down: from the counter to
  // its child Till.
  EXPECT_TRUE(customer->targets[0].SameTarget(till));
  // Naming a component where an object is wanted gives the component's object.
  EXPECT_TRUE(customer->targets[1].SameTarget(counter));
}

TEST_F(SceneLoaderTest, PathsNameTheFilesOwnObjectsTheFirstRootThatHasTheWholePath) {
  // This till is a decoy: it matches the path Shop/Till but belongs to another scene.
  LoadSceneJson(R"({"scene": "Earlier", "objects": [{"name": "Shop", "children": [{"name": "Till"}]}]})", true,
                "Earlier");
  // Two roots of one name: the second has the till. The earlier scene's shop is not this file's.
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Shop"},
    {"name": "Shop", "children": [{"name": "Till", "components": [{"type": "Probe", "label": "till"}]}]},
    {"name": "Slot", "components": [{"type": "Probe", "anchor": {"path": "Shop/Till"}, "target": {"path": "Shop"}}]}
  ]})");
  Probe* slot = ProbeAt("Slot");
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->anchor.Get(), nullptr);
  // The label tells the tills apart: only the one under the second Shop carries a Probe labelled
  // "till".
  EXPECT_EQ(slot->anchor->GetGameObject().GetComponent<Probe>()->label, "till");
  // Equal scene handles show that the search stayed within the slot's own scene.
  EXPECT_EQ(slot->anchor->GetGameObject().SceneHandle(), slot->GetGameObject().SceneHandle());
  ASSERT_NE(slot->target.Get(), nullptr);
  // The first Shop has no children and the second has one, so a child count of 0 identifies the
  // first.
  EXPECT_EQ(slot->target->GetTransform().ChildCount(), 0) << "a bare name is the first root of that name";

  // The additive load keeps the earlier scenes and their tills in the world, so a search across
  // scenes would wrongly succeed. It is lenient, and the problem is read from the report.
  const SceneLoadResult alone = LoadSceneFromJson(
      R"({"scene": "Alone", "objects": [{"name": "Shop"},
        {"name": "Slot", "components": [{"type": "Probe", "anchor": {"path": "Shop/Till"}}]}]})",
      "Alone", false, LoadSceneMode::Additive);
  EXPECT_THAT(alone.report.problems, Contains(::testing::HasSubstr("no object at path \"Shop/Till\"")))
      << "the till of a scene loaded before does not count";
}

// One event carries three listeners: a call without argument, one with a string, and a flag sent
// to the game object itself rather than to a component.
TEST_F(SceneLoaderTest, SceneEventsBindOperationsWithArgumentsAndObjectTargets) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"id": "button", "name": "Button", "components": [{"type": "Probe", "label": "button", "onPoke": [
      {"target": {"ref": "door", "component": "Probe"}, "operation": "Poke"},
      {"target": {"ref": "door", "component": "Probe"}, "operation": "Say", "argument": "open"},
      {"target": {"ref": "lamp"}, "operation": "SetActive", "argument": false}
    ]}]},
    {"id": "door", "name": "Door", "components": [{"type": "Probe", "label": "door"}]},
    {"id": "lamp", "name": "Lamp"}
  ]})");
  Probe* button = ProbeAt("Button");
  Probe* door = ProbeAt("Door");
  ASSERT_TRUE(button && door);
  // A listener that failed to bind would make this count smaller than the three written in the
  // file.
  EXPECT_EQ(button->onPoke.PersistentCount(), 3);
  // One call runs all three listeners, and the checks below look at the effect of each.
  button->onPoke.Invoke();
  EXPECT_EQ(door->pokes, 1);
  EXPECT_EQ(door->lastWord, "open");
  EXPECT_FALSE(FindPath("Lamp")->ActiveSelf());
}

// The same name is bound twice on one Probe, once without an argument and once with an integer, so
// the argument alone has to pick the overload.
TEST_F(SceneLoaderTest, AnOperationNameBindsTheOverloadItsArgumentFits) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"id": "p", "name": "P", "components": [{"type": "Probe", "onPoke": [
      {"target": {"ref": "p", "component": "Probe"}, "operation": "Poke"},
      {"target": {"ref": "p", "component": "Probe"}, "operation": "Poke", "argument": 10},
      {"target": {"ref": "p", "component": "Probe"}, "operation": "Mark", "argument": {"ref": "m"}}
    ]}]},
    {"id": "m", "name": "M", "components": [{"type": "Marker", "value": 7}]}
  ]})");
  Probe* p = ProbeAt("P");
  ASSERT_NE(p, nullptr);
  p->onPoke.Invoke();
  // The total tells the overloads apart: 1 + 10 = 11, whereas two plain pokes would give 2.
  EXPECT_EQ(p->pokes, 11) << "Poke() once and Poke(10)";
  // The argument refers to object M, while the value 7 sits on its Marker, so the loader has to go
  // from the object to the component.
  EXPECT_EQ(p->marked, 7) << "an object argument passes that object's Marker";
}

TEST_F(SceneLoaderTest, PrefabsNestingCopiesOfCopiesStopAtTheObjectCapOfALoad) {
  // Seven small files: each prefab holds ten copies of the one before, a million objects in all.
  WriteAsset("prefabs/P0.prefab", R"({"prefab": "P0", "objects": [{"name": "Leaf"}]})");
  // Each level is one box plus ten copies of the level below: P1 makes 11 objects, P2 makes 111,
  // and P6 would make 1,111,111.
  for (int k = 1; k <= 6; ++k) {
    std::string children;
    // A comma goes before every entry but the first, which keeps the list valid JSON.
    for (int i = 0; i < 10; ++i) children += std::string(i ? ", " : "") + R"({"prefab": "P)" + std::to_string(k - 1) + "\"}";
    WriteAsset("prefabs/P" + std::to_string(k) + ".prefab",
               R"({"prefab": "P)" + std::to_string(k) + R"(", "objects": [{"name": "Box", "children": [)" + children + "]}]}");
  }
  // The lenient load has to report the cap rather than run on until memory or time is used up.
  SceneLoadResult lenient = LoadSceneFromJson(R"({"scene": "Bomb", "objects": [{"prefab": "P6"}, {"name": "After"}]})",
                                              "Bomb", false, LoadSceneMode::Single);
  EXPECT_THAT(lenient.report.problems,
              Contains(::testing::HasSubstr("too many objects: one load makes at most 50000")));
  // The bound is deliberately loose: it lies above the cap of 50000 but far below the million
  // objects asked for.
  EXPECT_LT(world().ObjectCount(), 120000u) << "the load stopped making objects at the cap";
  SceneLoadResult strict = LoadSceneFromJson(R"({"scene": "Bomb", "objects": [{"prefab": "P6"}]})", "Bomb", true,
                                             LoadSceneMode::Single);
  // Going over the cap counts as a problem like any other, so a strict load fails.
  EXPECT_FALSE(strict.ok);

  // A nest of a reasonable size still loads whole: P3 is 1 + 10 + 100 + 1000 objects.
  SceneLoadResult fine = LoadSceneFromJson(R"({"scene": "Ok", "objects": [{"prefab": "P3"}]})", "Ok", false,
                                           LoadSceneMode::Single);
  // Its 1111 objects are far under the cap, so the report has to be empty of problems.
  EXPECT_TRUE(fine.report.Ok()) << fine.report.Text();
}

TEST_F(SceneLoaderTest, TheWholeBatchIsAwakeInFileOrderBeforeAnyStart) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"name": "A1", "components": [{"type": "Probe", "label": "a1"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "b", "enabled": false}]}
  ]})");
  // Each object gets its Awake and OnEnable together, a parent before its child and roots in file
  // order. No Start appears, as no frame has run yet.
  const std::vector<std::string> created = {"Awake:a", "OnEnable:a", "Awake:a1", "OnEnable:a1", "Awake:b"};
  EXPECT_EQ(Events(), created) << "a disabled behaviour is awoken but not enabled; an inactive object waits";
  Step();
  // The five creation events fill places 0 to 4, so place 5 makes this the first event after the
  // whole batch woke.
  EXPECT_EQ(IndexOf("Start:a"), 5);
  // An index of -1 means the event never happened: the disabled behaviour doesn't start.
  EXPECT_EQ(IndexOf("Start:b"), -1);
  FindPath("Off")->SetActive(true);
  EXPECT_GE(IndexOf("Awake:off"), 0) << "an object stored inactive is awoken when first activated";
}

// --- prefab instances ------------------------------------------------------------------------------

constexpr const char* kBoxPrefab = R"({"prefab": "Box", "objects": [
  {"name": "Box", "components": [{"type": "Probe", "label": "box", "count": 1, "target": {"path": "Box/Lid"}}],
   "children": [{"name": "Lid", "components": [{"type": "Probe", "label": "lid"}]}]}
]})";

// Two instances of one prefab are loaded, one with overrides and one plain, so that a change
// leaking from one into the other or into the template would show.
TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndPointInsideThemselves) {
  WriteAsset("prefabs/Box.prefab", kBoxPrefab);
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"prefab": "Box", "id": "first", "name": "First", "transform": {"position": [3, 0, 0]},
     "overrides": [
       {"type": "Probe", "count": 5},
       {"path": "Lid", "type": "Probe", "label": "open lid"},
       {"path": "Lid", "active": false, "tag": "Lid"}
     ],
     "components": [{"type": "Marker", "value": 9}]},
    {"prefab": "Box"},
    {"name": "Picker", "components": [{"type": "Probe", "label": "picker", "target": {"ref": "first", "path": "Lid"}}]}
  ]})");
  // The instance's own name replaces the prefab's in paths, also for its children.
  GameObject* first = FindPath("First");
  GameObject* second = FindPath("Box");
  ASSERT_TRUE(first && second) << "an instance without a name keeps the prefab's";
  EXPECT_TRUE(Near(first->GetTransform().Position(), {3, 0, 0}));
  EXPECT_EQ(first->GetComponent<Probe>()->count, 5);
  // The prefab has no Marker; this one comes from the components the instance adds beside its
  // overrides.
  EXPECT_EQ(first->GetComponent<Marker>()->value, 9);
  // The lid is switched off by its override, and the path lookup still finds it.
  GameObject* lid = FindPath("First/Lid");
  EXPECT_EQ(lid->GetComponent<Probe>()->label, "open lid");
  EXPECT_FALSE(lid->ActiveSelf());
  EXPECT_EQ(lid->Tag(), "Lid");
  // The prefab wrote this path as Box/Lid, yet the root is now called First: the reference follows
  // the object, not the name.
  EXPECT_TRUE(first->GetComponent<Probe>()->target.SameTarget(lid))
      << "a reference inside the prefab follows the copy";
  // An id on the instance names its root, and the path goes on from there into the prefab's own
  // children.
  EXPECT_TRUE(ProbeAt("Picker")->target.SameTarget(lid));
  // The second instance and the template keep the prefab's own values.
  EXPECT_EQ(second->GetComponent<Probe>()->count, 1);
  EXPECT_EQ(FindPath("Box/Lid")->GetComponent<Probe>()->label, "lid");
  EXPECT_EQ(Prefabs::Get("Box")->GetComponent<Probe>()->count, 1);
  // The first instance overrides only the count of its root Probe, not the label, so both
  // instances log the same text. A third entry would mean the template had been awoken.
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Awake:box"), 2)
      << "two instances, the template never";
}

TEST_F(SceneLoaderTest, APrefabValueNamesTheTemplateThatCopiesAreMadeFrom) {
  WriteAsset("prefabs/Box.prefab", kBoxPrefab);
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Spawner", "components": [{"type": "Probe", "label": "spawner", "target": {"prefab": "Box"}}]}
  ]})");
  // A prefab value puts the template itself in the field, without making an instance in the scene.
  GameObject* original = ProbeAt("Spawner")->target.Get();
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original, Prefabs::Get("box")) << "one template per world, whatever the letter case";
  // Being inactive is what keeps the template's components from waking, while the copy made below
  // becomes active.
  EXPECT_FALSE(original->ActiveInHierarchy());
  EXPECT_EQ(original->SceneHandle(), world().KeptScene());
  EXPECT_EQ(world().FindObjectOfType<Probe>()->label, "spawner") << "searches do not see templates";

  // The log is cleared so that the comparison below sees only the events of the copy.
  Events().clear();
  // Instantiating at run time has to wake the copy at once, root first and then the lid, with no
  // step in between.
  GameObject* copy = world().Instantiate(*original, Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_EQ(Events(), (std::vector<std::string>{"Awake:box", "OnEnable:box", "Awake:lid", "OnEnable:lid"}));
  EXPECT_TRUE(
      copy->GetComponent<Probe>()->target.SameTarget(&copy->GetTransform().Find("Lid")->GetGameObject()));

  // Templates outlive a replacing load; a new world reads the file again.
  LoadSceneFromJson(R"({"scene": "Other", "objects": []})", "Other", true, LoadSceneMode::Single);
  // Comparing pointers shows that the same template was kept, not an equal one built again.
  EXPECT_EQ(Prefabs::Get("Box"), original);
  // The old template pointer belongs to the world being replaced, so from here on only the freshly
  // fetched one is used.
  Restart();
  GameObject* fresh = Prefabs::Get("Box");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetComponent<Probe>()->count, 1);
}

TEST_F(SceneLoaderTest, NestedPrefabsLoadAndAPrefabContainingItselfIsReported) {
  WriteAsset("prefabs/Box.prefab", kBoxPrefab);
  WriteAsset("prefabs/Pallet.prefab", R"({"prefab": "Pallet", "objects": [
    {"name": "Pallet", "children": [{"prefab": "Box", "name": "Top"}]}]})");
  WriteAsset("prefabs/Loop.prefab", R"({"prefab": "Loop", "objects": [
    {"name": "Loop", "children": [{"prefab": "Loop"}]}]})");
  // The load is lenient because the loop is a problem that a strict load would refuse.
  LoadSceneJson(R"({"scene": "Test", "objects": [{"prefab": "Pallet"}, {"prefab": "Loop"}]})", false);
  // The nested instance is renamed to Top, while the lid below it keeps the name from the Box
  // prefab.
  EXPECT_NE(FindPath("Pallet/Top/Lid"), nullptr);
  // The outer Loop is still made; only the copy inside it is reported.
  EXPECT_NE(FindPath("Loop"), nullptr);
  // The report names the prefab's file and the path of the inner instance, which has no name of
  // its own and so goes by the prefab's.
  EXPECT_TRUE(Logged("prefabs/Loop.prefab: Loop/Loop: prefab \"Loop\" contains itself"));
}

// --- bad files -------------------------------------------------------------------------------------

struct BadCase {
  // Shown in the failure trace and also compared as text by the test that runs the cases, so
  // renaming the deeply nested one means changing it there too.
  const char* what;
  std::string objects;   // placed before a healthy "Survivor" object
  std::string expected;  // one whole report line
};

// The objects text goes in without brackets and is followed by a comma, so it must hold at least
// one object. The count of 7 is what the test looks for afterwards.
std::string WithSurvivor(const std::string& objects) {
  return R"({"scene": "Bad", "objects": [)" + objects +
         R"(, {"name": "Survivor", "components": [{"type": "Probe", "label": "survivor", "count": 7}]}]})";
}

// The cases run from misspelt types and fields, through numbers and references, to listeners,
// prefabs and nesting. A report line gives the source, then the object's path where there is one,
// then the problem with the offending value.
std::vector<BadCase> BadCases() {
  const std::string file = "inline scene Bad: ";
  // Built by hand because of its size: 100000 opening and as many closing brackets. The brackets
  // balance, so the text is well-formed and only the depth limit rejects it.
  std::string deep = R"({"name": "Deep", "components": [{"type": "Probe", "numbers": )";
  deep += std::string(100000, '[') + std::string(100000, ']') + "}]}";
  // The numeric cases sit just past a limit or far beyond it: 2147483648 is one more than the
  // largest 32-bit int, 18446744073709551615 is 2^64 - 1, and 1e39 is above the largest float,
  // about 3.4e38. The duplicate id is reported at the second object that uses it. The override
  // case needs the Box prefab written beforehand.
  return {
      {"unknown component type",
       R"({"name": "Shelf", "children": [{"name": "Slot", "components": [{"type": "Shelve"}]}]})",
       file + "Shelf/Slot: unknown component type \"Shelve\""},
      {"unknown field",
       R"({"name": "Shelf", "children": [{"name": "Slot", "components": [{"type": "Probe", "cuont": 3}]}]})",
       file + "Shelf/Slot: unknown field \"cuont\" of Probe"},
      {"wrong value type", R"({"name": "Slot", "components": [{"type": "Probe", "count": "three"}]})",
       file + "Slot: Probe.count: expected an integer, got \"three\""},
      {"integer written as a huge float", R"({"name": "Slot", "components": [{"type": "Probe", "count": 1e30}]})",
       file + "Slot: Probe.count: integer out of range: 1e+30"},
      {"integer just past the top", R"({"name": "Slot", "components": [{"type": "Probe", "count": 2147483648.0}]})",
       file + "Slot: Probe.count: integer out of range: 2147483648.0"},
      {"integer beyond 64 bits", R"({"name": "Slot", "components": [{"type": "Probe", "count": 18446744073709551615}]})",
       file + "Slot: Probe.count: integer out of range: 18446744073709551615"},
      {"float beyond a float", R"({"name": "Slot", "components": [{"type": "Probe", "speed": 1e300}]})",
       file + "Slot: Probe.speed: number out of range: 1e+300"},
      {"vector beyond a float", R"({"name": "Slot", "transform": {"position": [0, 1e39, 0]}})",
       file + "Slot: transform.position: number out of range in a position: [0,1e+39,0]"},
      {"bad enum name", R"({"name": "Slot", "components": [{"type": "Probe", "flavour": "Sweet"}]})",
       file + "Slot: Probe.flavour: unknown enum value \"Sweet\""},
      {"dangling id", R"({"name": "Slot", "components": [{"type": "Probe", "target": {"ref": "ghost"}}]})",
       file + "Slot: Probe.target: unknown id \"ghost\""},
      {"dangling path",
       R"({"name": "Slot", "components": [{"type": "Probe", "anchor": {"path": "Shop/Till"}}]})",
       file + "Slot: Probe.anchor: no object at path \"Shop/Till\""},
      {"missing component",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "buddy": {"ref": "s", "component": "Marker"}}]})",
       file + "Slot: Probe.buddy: \"Slot\" has no Marker"},
      {"duplicate id", R"({"id": "slot", "name": "A"}, {"id": "slot", "name": "B"})",
       file + "B: duplicate id \"slot\""},
      {"unknown operation",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s", "component": "Probe"}, "operation": "Explode"}]}]})",
       file + "Slot: Probe.onPoke: unknown operation \"Explode\" of Probe"},
      {"argument for an operation without one",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s", "component": "Probe"}, "operation": "Poke", "argument": 1.5}]}]})",
       file + "Slot: Probe.onPoke: operation \"Poke\" of Probe takes no argument or an int, got 1.5"},
      {"no argument for an operation that takes one",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s", "component": "Probe"}, "operation": "Say"}]}]})",
       file + "Slot: Probe.onPoke: operation \"Say\" of Probe takes a string, got no argument"},
      {"argument of the wrong kind",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s", "component": "Probe"}, "operation": "Say", "argument": 3}]}]})",
       file + "Slot: Probe.onPoke: operation \"Say\" of Probe takes a string, got 3"},
      {"object argument of the wrong type",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s", "component": "Probe"}, "operation": "Mark", "argument": {"ref": "s"}}]}]})",
       file + "Slot: Probe.onPoke: operation \"Mark\" of Probe takes Marker, got {\"ref\":\"s\"}"},
      {"object where a value is wanted",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s", "component": "Probe"}, "operation": "Say", "argument": {"ref": "s"}}]}]})",
       file + "Slot: Probe.onPoke: operation \"Say\" of Probe takes a string, got {\"ref\":\"s\"}"},
      {"SetActive without its flag",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s"}, "operation": "SetActive"}]}]})",
       file + "Slot: Probe.onPoke: operation \"SetActive\" of a game object takes true or false, got no argument"},
      {"operation of a game object",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s"}, "operation": "Poke"}]}]})",
       file + "Slot: Probe.onPoke: game objects have no operation \"Poke\" (name a component of the target)"},
      {"misspelt listener key",
       R"({"id": "s", "name": "Slot", "components": [{"type": "Probe", "onPoke": [{"target": {"ref": "s"}, "operation": "SetActive", "arguement": true}]}]})",
       file + "Slot: Probe.onPoke: unknown key \"arguement\" in a listener"},
      {"unknown key", R"({"name": "Slot", "colour": "red"})", file + "Slot: unknown key \"colour\""},
      {"bad layer", R"({"name": "Slot", "layer": 40})",
       file + "Slot: \"layer\" must be a whole number 0..31, got 40"},
      {"bad transform", R"({"name": "Slot", "transform": {"position": [1, 2]}})",
       file + "Slot: transform.position: expected a position of 3 numbers, got [1,2]"},
      {"unknown prefab", R"({"prefab": "Ghost", "name": "Slot"})", file + "Slot: unknown prefab \"Ghost\""},
      {"override of a missing child",
       R"({"prefab": "Box", "overrides": [{"path": "Handle", "active": false}]})",
       file + "Box: prefab \"Box\" has no object \"Handle\""},
      {"unknown asset", R"({"name": "Slot", "components": [{"type": "Probe", "sound": "boop"}]})",
       file + "Slot: Probe.sound: no loader for asset \"boop\""},
      {"deeply nested value", deep, file + "nested more than 256 levels deep"},
  };
}

// Each case is loaded twice, first leniently and then strictly, and both reports have to hold the
// same line.
TEST_F(SceneLoaderTest, BadContentIsReportedWithFilePathAndValueAndTheRestLoadsWhenLenient) {
  WriteAsset("prefabs/Box.prefab", kBoxPrefab);
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.what);
    // The nested case is refused as a whole text, so there is nothing to keep even when lenient;
    // in the other cases the survivor must load.
    const bool parses = std::string(c.what) != "deeply nested value";
    // Loading in Single mode replaces the scene of the previous case, so a survivor found below
    // comes from this load.
    SceneLoadResult lenient = LoadSceneFromJson(WithSurvivor(c.objects), "Bad", false, LoadSceneMode::Single);
    EXPECT_THAT(lenient.report.problems, Contains(c.expected));
    EXPECT_TRUE(Logged(c.expected)) << "lenient loads log each problem as an error";
    Probe* survivor = ProbeAt("Survivor");
    // Comparing two booleans checks both directions: the survivor must be there with its count
    // when the text can be read, and must be missing when it can't.
    EXPECT_EQ(survivor != nullptr && survivor->count == 7, parses) << "everything that can be read is kept";

    SceneLoadResult strict = LoadSceneFromJson(WithSurvivor(c.objects), "Bad", true, LoadSceneMode::Single);
    EXPECT_FALSE(strict.ok);
    EXPECT_THAT(strict.report.problems, Contains(c.expected));
    // This covers the survivor of the lenient load above as well: it doesn't come back when the
    // strict load fails.
    EXPECT_EQ(FindPath("Survivor"), nullptr) << "a strict load that fails keeps nothing";
  }
  // One waking for each case, less the nested one, which loads no objects. The cast makes the
  // unsigned size signed, like the result of std::count.
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Awake:survivor"),
            static_cast<long>(BadCases().size()) - 1)
      << "only lenient loads woke anything";
}

TEST_F(SceneLoaderTest, InvalidJsonNamesTheParserPositionAndLoadsNothing) {
  const std::string text = "{\"scene\": \"Bad\",\n \"objects\": [{\"name\": \"A\",,}]}";
  // Counted beforehand so that objects left over from a half-finished load would show up.
  const size_t before = world().ObjectCount();
  SceneLoadResult result = LoadSceneJson(text, false, "Bad");
  EXPECT_FALSE(result.ok);
  // Exactly one problem is asserted before it is read by index; a parse error ends the load, so no
  // further lines follow.
  ASSERT_EQ(result.report.problems.size(), 1u);
  EXPECT_THAT(result.report.problems[0],
              ::testing::StartsWith("inline scene Bad: invalid JSON: parse error at line 2, column "));
  EXPECT_EQ(world().ObjectCount(), before);
  // Not even an empty scene may be registered for a text that can't be parsed.
  EXPECT_EQ(SceneManager::SceneCount(), 0);
}

// These faults lie in the outermost JSON value, so the messages name the source but no object
// path.
TEST_F(SceneLoaderTest, HeaderProblemsAreReported) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"([1, 2])", "inline scene Bad: expected an object with \"scene\" and \"objects\""},
      {R"({"prefab": "Bad", "objects": []})", "inline scene Bad: this is a prefab file, expected a scene"},
      {R"({"scene": "Good", "objects": []})",
       "inline scene Bad: the file calls itself \"Good\", expected \"Bad\""},
      {R"({"scene": "Bad"})", "inline scene Bad: missing \"objects\""},
      {R"({"scene": "Bad", "objects": [], "lights": 1})", "inline scene Bad: unknown key \"lights\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The loads are strict, so one header problem is enough to fail them, even an unknown key
    // beside a valid list of objects.
    SceneLoadResult result = LoadSceneFromJson(c.text, "Bad", true);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.report.problems, Contains(std::string(c.expected)));
  }
}

// The scene's own text is faultless; the unknown field is in the prefab file it uses.
TEST_F(SceneLoaderTest, ProblemsInsideAPrefabFailAStrictSceneThatUsesIt) {
  WriteAsset("prefabs/Cup.prefab", R"({"prefab": "Cup", "objects": [
    {"name": "Cup", "components": [{"type": "Probe", "label": "cup", "size": 3}]}]})");
  SceneLoadResult lenient = LoadSceneJson(R"({"scene": "Test", "objects": [{"prefab": "Cup"}]})", false);
  // The line begins with the prefab's file, not the scene's name, so it points at the file to
  // correct.
  EXPECT_TRUE(Logged("prefabs/Cup.prefab: Cup: unknown field \"size\" of Probe"));
  EXPECT_NE(FindPath("Cup"), nullptr) << "the prefab keeps what it can";
  // The template is cached by now; a strict load still hears about its problems.
  SceneLoadResult strict =
      LoadSceneFromJson(R"({"scene": "Again", "objects": [{"prefab": "Cup"}]})", "Again", true);
  // The problems have to be kept with the template, or this second use would pass for lack of
  // anything newly read.
  EXPECT_FALSE(strict.ok);
  EXPECT_THAT(strict.report.problems,
              Contains(std::string("prefabs/Cup.prefab: Cup: unknown field \"size\" of Probe")));
}

}  // namespace

// Reads scene and prefab files (JSON, comments allowed) into objects of the current world. A bad file
// never crashes: every problem is reported as "FILE: OBJECT/PATH: message" and the rest still loads.
//
// The format, by example:
//
//   // Comments like this one are allowed anywhere.
//   {
//     "scene": "Sandbox",                 // or "prefab": "Crate" in a prefab file (exactly one object)
//     "objects": [
//       {
//         "id": "table",                  // optional, unique in the file; what references name
//         "name": "Table", "tag": "Untagged", "layer": 0, "active": true,
//         "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//         "components": [
//           {"type": "Spinner", "degreesPerSecond": 45, "axis": [0, 1, 0], "space": "Self"}
//         ],
//         "children": [ {"name": "Leg"} ]
//       },
//       {"model": "models/Humanoid.glb", "name": "Customer"},   // a model file, placed like a prefab
//       {
//         "prefab": "Crate", "id": "crate", "name": "Crate A",
//         "transform": {"position": [2, 0, 0]},
//         "overrides": [
//           {"path": "Lid", "type": "Spinner", "degreesPerSecond": 90},   // fields of a component
//           {"path": "Lid", "active": false}                              // or properties of an object
//         ],
//         "components": [], "children": []                                // added to the instance
//       }
//     ]
//   }
//
// Transforms are local to the parent; rotations are Euler degrees [x, y, z]; "scale" may be one number.
// Field values: numbers, true/false, strings, enum names ("Cheese"), vectors [x, y(, z(, w))], colours
// [r, g, b(, a)] or "#rrggbb(aa)", lists [...], records {...}, assets by name ("Burger"), and
// references, which are resolved once every object of the file exists, so order does not matter:
//   {"ref": "table"}                          the object with that id
//   {"ref": "crate", "path": "Lid"}           a descendant of it
//   {"path": "Table/Leg"}                     by names from a root object of this file
//   {"prefab": "Crate"}                       a prefab's template (for copies made at run time)
//   {"model": "models/Humanoid.glb"}          a model file's template, likewise
// Any of them may add "component": "Type" to name that component of the object; a reference written
// where a component is expected picks the object's component of the field's type. Scene events are
// lists of {"target": {"ref": "door", "component": "Door"}, "operation": "Open", "argument": VALUE or
// REF}; a target without "component" is the game object itself, whose one operation is SetActive
// (with true or false). Every binding is checked when the file loads: the operation must exist, an
// operation name registered for several argument kinds ("Play" and "Play" with a string) binds the
// one the written argument fits, a whole number may go to a float operation, and an object argument
// must be (or carry) the type the operation wants. A binding that fits nothing is reported.
// A component field called "type" goes into "fields": {...} beside "type".
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {

// Every problem of one load, already in "FILE: PATH: message" form.
struct LoadReport {
  std::vector<std::string> problems;
  bool Ok() const { return problems.empty(); }
  // The problems, one per line.
  std::string Text() const;
};

enum class FileKind { Scene, Prefab };

struct BuildOptions {
  std::string file;  // how reports name the source ("scenes/Sandbox.scene")
  FileKind kind = FileKind::Scene;
  std::string expectedName;     // the header must carry this name (any letter case); empty: not checked
  Transform* parent = nullptr;  // root objects go under it (prefab templates: the hidden holder)
  // Any problem fails the load: every object of the file is destroyed again before a hook ran.
  bool strict = false;
};

// Parses text into `doc`; false (with the parser's line and column reported) for invalid JSON or a
// document nested too deeply to be a scene.
bool ParseSceneJson(const std::string& text, const std::string& file, Json& doc, LoadReport& report);

// Creates the objects of a parsed file in the current world, in one creation batch: every object is
// made and its fields and references set before, in file order, each active one gets Awake and
// OnEnable. Roots join the world's active scene unless options.parent is given. Returns the root
// objects (empty when a strict load failed). Problems are logged as errors and added to `report`.
std::vector<GameObject*> BuildObjects(const Json& doc, const BuildOptions& options, LoadReport& report);

// Appends problems found elsewhere (a prefab's own file) without logging them again.
void AddProblems(LoadReport& report, const std::vector<std::string>& problems);

}  // namespace engine

// The reader behind scene and prefab files: objects, transforms, components and their fields, prefab
// instances with overrides, and references resolved once the whole file exists.
#include "platform/scene/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/model/ModelTemplates.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneCatalog.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// Deeper documents are refused before anything walks them recursively; real scenes stay far below.
constexpr int kMaxJsonDepth = 256;

// Turns a parsed scene or prefab document into live objects and collects what was wrong with it.
// ParseSceneJson checks syntax and depth; BuildObjects then runs one Reader, which walks the
// object list, creates each object or copies a template, and fills in properties, components and
// children. Fields that refer to other objects can defer their work until the whole file has been
// walked. Nested prefabs start further Readers on the same thread, and these share one object
// budget. Most mistakes are reported and skipped; only a strict load throws away its result.
constexpr std::string_view kObjectKeys[] = {"id",     "name",      "tag",        "layer",
                                            "active", "transform", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"prefab", "model", "id",        "name",      "tag",        "layer",
                                              "active", "transform", "overrides", "components", "children"};
// Applies to overrides without a "type"; with one, the remaining keys are read as fields of that
// component.
constexpr std::string_view kOverrideObjectKeys[] = {"path", "name", "tag", "layer", "active", "transform"};
constexpr std::string_view kReferenceKeys[] = {"ref", "path", "prefab", "model", "component"};

template <size_t N>
bool IsOneOf(const std::string& key, const std::string_view (&keys)[N]) {
  for (std::string_view k : keys) {
    if (key == k) return true;
  }
  return false;
}

// The root counts as level 1, so {"a": [1]} has depth 3: object, list, number.
int JsonDepth(const Json& root) {
  // Iterative: the point is to stay safe on documents that would overflow a recursive walk.
  int deepest = 0;
  std::vector<std::pair<const Json*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    // Stops at the first node past the limit, so a result above kMaxJsonDepth means "too deep" and
    // not the exact depth.
    if (depth > kMaxJsonDepth) return depth;
    if (node->is_structured()) {
      for (const Json& child : *node) stack.emplace_back(&child, depth + 1);
    }
  }
  return deepest;
}

// The most objects one load may make, the prefab templates it reads on the way included: far above
// any real scene, far below what runs the machine out of memory when prefabs nest copies of copies.
constexpr size_t kMaxObjectsPerLoad = 50000;

// Shared by a load and the prefab loads it starts.
struct LoadBudget {
  int depth = 0;
  size_t made = 0;
};
// One budget per thread, so loads on different threads do not count against each other.
thread_local LoadBudget t_budget;

// Marks one running Build. Being a scope, it lowers the depth on early returns and exceptions too;
// a depth left raised would keep the count from ever starting afresh.
class BudgetScope {
 public:
  BudgetScope() {
    // Only the outermost load resets the count. A prefab built while a scene loads finds depth 1
    // and adds to the scene's number.
    if (t_budget.depth++ == 0) t_budget.made = 0;
  }
  ~BudgetScope() { --t_budget.depth; }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;
};

// Counts the root and all its descendants, which is what one copy of the template costs.
size_t CountObjects(const GameObject& root) {
  size_t n = 0;
  std::vector<const Transform*> stack{&root.GetTransform()};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    ++n;
    for (const Transform* c : t->Children()) stack.push_back(c);
  }
  return n;
}

const char* KindWord(FileKind kind) { return kind == FileKind::Scene ? "scene" : "prefab"; }

// The type that declares a field, so the field functions get the address they were written for.
std::pair<const TypeInfo*, const FieldInfo*> FindFieldOwner(const TypeInfo& type, const std::string& name) {
  // Walks from the most derived type to its bases, so a derived field hides a base field of the
  // same name.
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == name) return {t, &f};
    }
  }
  return {nullptr, nullptr};
}

// Takes the first live component of the type or of a type derived from it, in the order of the
// object's component list.
Component* FindComponent(const GameObject& g, const TypeInfo& type) {
  for (const auto& c : g.Components()) {
    if (!c->IsBeingDestroyed() && c->Type().IsA(type)) return c.get();
  }
  return nullptr;
}

// Reads one document and is used for a single Build. It is also the ReadContext given to field
// readers, which report, defer and resolve references through it. Options and report are held by
// reference and must outlive it.
class Reader final : public ReadContext {
 public:
  Reader(const BuildOptions& options, LoadReport& report)
      : world_(World::Current()), options_(options), report_(report) {}

  std::vector<GameObject*> Build(const Json& doc);

  // Gives lines such as "scenes/A.scene: Root/Door: transform.scale: message", leaving out the
  // parts that are empty, and both logs and stores them.
  void Report(const std::string& message) override {
    std::string line = options_.file;
    if (!where_.path.empty()) line += ": " + where_.path;
    if (!where_.field.empty()) line += ": " + where_.field;
    line += ": " + message;
    Log::Error(line);
    report_.problems.push_back(std::move(line));
  }

  // Keeps a copy of the current place, because where_ has moved on by the time the fixup runs and
  // its reports would name the wrong object.
  void Defer(std::function<void()> fixup) override { fixups_.push_back({where_, std::move(fixup)}); }

  Object* Resolve(const Json& reference) override;

 private:
  // Where in the file a report comes from: the object's path and, inside components, "Type.field".
  struct Where {
    std::string path;
    std::string field;
  };
  // Sets the place for reports and restores the earlier one at the end of the scope, so nested
  // objects and fields unwind in order, even on an exception.
  class ScopedWhere {
   public:
    ScopedWhere(Where& where, std::string path, std::string field) : where_(where), saved_(where) {
      where_.path = std::move(path);
      where_.field = std::move(field);
    }
    ~ScopedWhere() { where_ = saved_; }

   private:
    Where& where_;
    Where saved_;
  };

  void ReadHeader(const Json& doc);
  void ReadObject(const Json& desc, Transform* parent, const std::string& parentPath);
  void ReadInstance(const Json& desc, Transform* parent, const std::string& parentPath);
  void ReadComponents(const Json& list, GameObject& g);
  void ReadComponent(const Json& entry, GameObject& g);
  void ReadFields(const Json& fields, Component& c, std::initializer_list<std::string_view> skip);
  void ReadChildren(const Json& list, GameObject& g, const std::string& path);
  void ReadOverride(const Json& entry, GameObject& instance, const std::string& prefabName);
  // Tag, layer, active flag and transform, wherever an object description may carry them.
  void ApplyProperties(const Json& desc, GameObject& g);
  void ReadTransform(const Json& t, Transform& transform);
  void RegisterId(const Json& desc, GameObject& g);
  // Takes `count` objects from the load's budget; false (reported once per file) when they do not fit.
  bool Spend(size_t count, const std::string& what);
  std::string ReadName(const Json& desc, const std::string& fallback);
  static std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
  }
  // Runs `read`, turning an escaped exception into a report so one bad value never ends the load.
  template <class F>
  void Guarded(F&& read) {
    try {
      read();
    } catch (const std::exception& e) {
      Report(std::string("could not be read: ") + e.what());
    }
  }

  World& world_;
  const BuildOptions& options_;
  LoadReport& report_;
  Where where_;
  // The name the file gives itself; it is the fallback name of a prefab's root.
  std::string header_;
  // Ids belong to this file alone: a nested prefab is read by its own Reader with its own map.
  std::unordered_map<std::string, Ref<GameObject>> ids_;
  std::vector<std::pair<Where, std::function<void()>>> fixups_;
  // Held as Refs, so a root destroyed during the load reads back as null and is left out of the
  // result.
  std::vector<Ref<GameObject>> roots_;
  bool overBudget_ = false;
};

// Charged before objects are made. With 49990 made, a copy of 20 is refused and the count stays at
// 49990.
bool Reader::Spend(size_t count, const std::string& what) {
  if (t_budget.made + count <= kMaxObjectsPerLoad) {
    t_budget.made += count;
    return true;
  }
  if (!overBudget_) {
    overBudget_ = true;
    Report("too many objects: one load makes at most " + std::to_string(kMaxObjectsPerLoad) +
           " (prefab instances inside prefab instances multiply); " + what + " and everything after it was not made");
  }
  return false;
}

// Runs in a fixed order: header, objects, deferred references, then the strict check, all but the
// header inside one world batch. Returns the top-level objects that still exist.
std::vector<GameObject*> Reader::Build(const Json& doc) {
  const BudgetScope budget;
  // The report may already hold the caller's problems; a strict load judges only those added from
  // here on, nested prefab files' problems included.
  const size_t problemsBefore = report_.problems.size();
  if (!doc.is_object()) {
    Report(std::string("expected an object with \"") + KindWord(options_.kind) + "\" and \"objects\"");
    return {};
  }
  ReadHeader(doc);
  auto objects = doc.find("objects");
  world_.BeginBatch();
  if (objects == doc.end()) {
    Report("missing \"objects\"");
  } else if (!objects->is_array()) {
    Report("\"objects\" must be a list, got " + codec_detail::Describe(*objects));
  } else if (options_.kind == FileKind::Prefab && objects->size() != 1) {
    Report("a prefab holds exactly one root object, found " + std::to_string(objects->size()));
  } else {
    // Guarded one by one, so an exception in one object does not stop its siblings from being
    // read.
    for (const Json& desc : *objects) Guarded([&] { ReadObject(desc, options_.parent, ""); });
  }
  // References last: by now every object of the file exists, wherever it was written.
  for (size_t i = 0; i < fixups_.size(); ++i) {
    auto fixup = std::move(fixups_[i]);
    where_ = fixup.first;
    Guarded(fixup.second);
  }
  where_ = {};
  fixups_.clear();
  if (options_.strict && report_.problems.size() > problemsBefore) {
    // Done before EndBatch, so the rejected objects are gone when the batch closes.
    for (const Ref<GameObject>& root : roots_) {
      if (GameObject* g = root.Get()) world_.DestroyImmediate(g);
    }
    roots_.clear();
  }
  world_.EndBatch();
  std::vector<GameObject*> out;
  for (const Ref<GameObject>& root : roots_) {
    if (GameObject* g = root.Get()) out.push_back(g);
  }
  return out;
}

// Only reports: a wrong or missing header does not stop the objects from being built.
void Reader::ReadHeader(const Json& doc) {
  const char* want = KindWord(options_.kind);
  const char* other = KindWord(options_.kind == FileKind::Scene ? FileKind::Prefab : FileKind::Scene);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "environment" && options_.kind == FileKind::Scene) {
      // The scenes loaded on top of this one (the scene manager reads them); names only.
      bool names = it->is_array();
      // A value that is no list is replaced by an empty one, so the loop does nothing and names
      // stays false.
      for (const Json& n : names ? *it : Json::array()) names = names && n.is_string();
      if (!names) Report("\"environment\" must be a list of scene names, got " + codec_detail::Describe(*it));
      continue;
    }
    if (it.key() != want && it.key() != "objects") Report("unknown key \"" + it.key() + "\"");
  }
  auto header = doc.find(want);
  if (header == doc.end()) {
    // A file of the other kind gets its own message, since a scene used as a prefab, or the
    // reverse, is a different mistake from a forgotten header.
    Report(doc.contains(other) ? std::string("this is a ") + other + " file, expected a " + want
                               : std::string("missing the header \"") + want + "\": NAME");
    return;
  }
  if (!header->is_string()) {
    Report(std::string("\"") + want + "\" must be a name, got " + codec_detail::Describe(*header));
    return;
  }
  header_ = header->get<std::string>();
  if (!options_.expectedName.empty() && !EqualsIgnoreCase(header_, options_.expectedName)) {
    Report("the file calls itself \"" + header_ + "\", expected \"" + options_.expectedName + "\"");
  }
}

std::string Reader::ReadName(const Json& desc, const std::string& fallback) {
  auto it = desc.find("name");
  if (it == desc.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  Report("\"name\" must be a string, got " + codec_detail::Describe(*it));
  return fallback;
}

// Creates the object first and then applies its description from the outside in: id, properties,
// components, children. Unknown keys are reported but do not keep it from being made.
void Reader::ReadObject(const Json& desc, Transform* parent, const std::string& parentPath) {
  if (!desc.is_object()) {
    Report("expected an object, got " + codec_detail::Describe(desc));
    return;
  }
  // Checked before the name and keys, because instances have another fallback name and allow more
  // keys.
  if (desc.contains("prefab") || desc.contains("model")) {
    ReadInstance(desc, parent, parentPath);
    return;
  }
  // A prefab's root is called after the prefab unless it says otherwise.
  const bool prefabRoot = options_.kind == FileKind::Prefab && parentPath.empty() && !header_.empty();
  const std::string name = ReadName(desc, prefabRoot ? header_ : "GameObject");
  const std::string path = Join(parentPath, name);
  ScopedWhere at(where_, path, "");
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    if (!IsOneOf(it.key(), kObjectKeys)) Report("unknown key \"" + it.key() + "\"");
  }
  // Returning here leaves out the children as well, so nothing is made under a missing parent.
  if (!Spend(1, "\"" + name + "\"")) return;
  GameObject* g = world_.CreateGameObject(name, parent);
  if (parentPath.empty()) roots_.emplace_back(g);
  RegisterId(desc, *g);
  ApplyProperties(desc, *g);
  if (auto it = desc.find("components"); it != desc.end()) ReadComponents(*it, *g);
  if (auto it = desc.find("children"); it != desc.end()) ReadChildren(*it, *g, path);
}

// Fetches the template, copies it under the parent and then changes the copy in a fixed order:
// properties, overrides, added components, added children. Overrides therefore see only what the
// template brought along.
void Reader::ReadInstance(const Json& desc, Transform* parent, const std::string& parentPath) {
  // A model file ("models/X.glb") is placed like a prefab; its template comes from the model.
  const bool isModel = !desc.contains("prefab");
  const Json& prefabValue = isModel ? desc["model"] : desc["prefab"];
  if (!prefabValue.is_string() || (!isModel && desc.contains("model"))) {
    ScopedWhere at(where_, parentPath, "");
    Report(std::string("\"") + (isModel ? "model" : "prefab") + "\" must be a " +
           (isModel ? "model file" : "prefab name") + " (and an object is one or the other), got " +
           codec_detail::Describe(prefabValue));
    return;
  }
  const std::string prefabName = prefabValue.get<std::string>();
  std::string error;
  // On first use this builds the template in the middle of the current load. A prefab of 10
  // objects then costs 20 of the budget: 10 for its template and 10 for the copy charged below.
  GameObject* original =
      isModel ? ModelTemplates::Get(prefabName, error) : Prefabs::Get(prefabName, error, &report_);
  // Read before the place is set, because the name is part of the path that reports show. Without
  // a template, the requested name stands in.
  const std::string name = ReadName(desc, original ? original->Name() : prefabName);
  const std::string path = Join(parentPath, name);
  ScopedWhere at(where_, path, "");
  if (!original) {
    Report(error);
    return;
  }
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    if (!IsOneOf(it.key(), kInstanceKeys)) Report("unknown key \"" + it.key() + "\"");
  }
  if (!Spend(CountObjects(*original), "this instance of \"" + prefabName + "\"")) return;
  GameObject* g = world_.Instantiate(*original, parent);
  g->SetName(name);
  if (parentPath.empty()) roots_.emplace_back(g);
  RegisterId(desc, *g);
  ApplyProperties(desc, *g);
  if (auto it = desc.find("overrides"); it != desc.end()) {
    if (!it->is_array()) {
      Report("\"overrides\" must be a list, got " + codec_detail::Describe(*it));
    } else {
      for (const Json& entry : *it) Guarded([&] { ReadOverride(entry, *g, prefabName); });
    }
  }
  if (auto it = desc.find("components"); it != desc.end()) ReadComponents(*it, *g);
  if (auto it = desc.find("children"); it != desc.end()) ReadChildren(*it, *g, path);
}

// Changes one object inside the copy, never the template. "path" picks a descendant and its
// absence means the instance root; "type" then decides between the object's own properties and one
// component's fields.
void Reader::ReadOverride(const Json& entry, GameObject& instance, const std::string& prefabName) {
  if (!entry.is_object()) {
    Report("an override must be an object, got " + codec_detail::Describe(entry));
    return;
  }
  std::string childPath;
  if (auto it = entry.find("path"); it != entry.end()) {
    if (!it->is_string()) {
      Report("an override's \"path\" must be a string, got " + codec_detail::Describe(*it));
      return;
    }
    childPath = it->get<std::string>();
  }
  GameObject* target = &instance;
  if (!childPath.empty()) {
    Transform* t = instance.GetTransform().Find(childPath);
    if (!t) {
      Report("prefab \"" + prefabName + "\" has no object \"" + childPath + "\"");
      return;
    }
    target = &t->GetGameObject();
  }
  // An override of "Lid" in the instance "Room/Crate" reports as "Room/Crate/Lid".
  ScopedWhere at(where_, childPath.empty() ? where_.path : where_.path + "/" + childPath, "");
  auto typeIt = entry.find("type");
  if (typeIt == entry.end()) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (!IsOneOf(it.key(), kOverrideObjectKeys)) Report("unknown key \"" + it.key() + "\" in an override");
    }
    // The current name is the fallback, so a value that is no string is reported and changes
    // nothing.
    if (auto it = entry.find("name"); it != entry.end()) target->SetName(ReadName(entry, target->Name()));
    ApplyProperties(entry, *target);
    return;
  }
  if (!typeIt->is_string()) {
    Report("\"type\" must be a component type name, got " + codec_detail::Describe(*typeIt));
    return;
  }
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type) {
    Report("unknown component type \"" + typeName + "\"");
    return;
  }
  Component* c = FindComponent(*target, *type);
  if (!c) {
    Report("no " + typeName + " to override on \"" + target->Name() + "\"");
    return;
  }
  // "type" and "path" address the override and "fields" is read next, so none of the three is
  // taken for a field here.
  ReadFields(entry, *c, {"type", "path", "fields"});
  if (auto it = entry.find("fields"); it != entry.end()) ReadFields(*it, *c, {});
}

// Touches only the keys present: a plain object keeps its defaults and an instance keeps the
// template's values. A value of the wrong type is reported and leaves the property as it was.
void Reader::ApplyProperties(const Json& desc, GameObject& g) {
  if (auto it = desc.find("tag"); it != desc.end()) {
    if (it->is_string()) {
      g.SetTag(it->get<std::string>());
    } else {
      Report("\"tag\" must be a string, got " + codec_detail::Describe(*it));
    }
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    // Tested as a 64-bit number before narrowing to int, so a huge value cannot wrap into 0..31.
    // 3.0 is refused, as it is not an integer in JSON terms.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31) {
      g.SetLayer(it->get<int>());
    } else {
      Report("\"layer\" must be a whole number 0..31, got " + codec_detail::Describe(*it));
    }
  }
  if (auto it = desc.find("active"); it != desc.end()) {
    if (it->is_boolean()) {
      g.SetActive(it->get<bool>());
    } else {
      Report("\"active\" must be true or false, got " + codec_detail::Describe(*it));
    }
  }
  if (auto it = desc.find("transform"); it != desc.end()) ReadTransform(*it, g.GetTransform());
}

// Each key is applied on its own, so a bad rotation does not cost the position. All values are
// local to the parent.
void Reader::ReadTransform(const Json& t, Transform& transform) {
  if (!t.is_object()) {
    Report("\"transform\" must be an object, got " + codec_detail::Describe(t));
    return;
  }
  for (auto it = t.begin(); it != t.end(); ++it) {
    ScopedWhere at(where_, where_.path, "transform." + it.key());
    float f[3] = {0, 0, 0};
    if (it.key() == "position") {
      if (codec_detail::ReadFloats(it.value(), f, 3, 3, *this, "position"))
        transform.SetLocalPosition({f[0], f[1], f[2]});
    } else if (it.key() == "rotation") {
      if (codec_detail::ReadFloats(it.value(), f, 3, 3, *this, "rotation in degrees")) {
        transform.SetLocalRotation(math::Euler(f[0], f[1], f[2]));
      }
    } else if (it.key() == "scale") {
      // A single number scales evenly: 2 becomes (2, 2, 2).
      if (it.value().is_number()) {
        const float s = it.value().get<float>();
        transform.SetLocalScale({s, s, s});
      } else if (codec_detail::ReadFloats(it.value(), f, 3, 3, *this, "scale")) {
        transform.SetLocalScale({f[0], f[1], f[2]});
      }
    } else {
      Report("unknown key (a transform has position, rotation and scale)");
    }
  }
}

// Must run before the fixups, which look ids up in the finished map.
void Reader::RegisterId(const Json& desc, GameObject& g) {
  auto it = desc.find("id");
  if (it == desc.end()) return;
  std::string id;
  if (it->is_string()) {
    id = it->get<std::string>();
  } else if (it->is_number_integer()) {
    // Stored as text, so the id 7 is found by both {"ref": 7} and {"ref": "7"}.
    id = it->dump();
  } else {
    Report("\"id\" must be a string or a whole number, got " + codec_detail::Describe(*it));
    return;
  }
  // The first object keeps the id: references written for it stay right.
  if (!ids_.emplace(id, Ref<GameObject>(&g)).second) Report("duplicate id \"" + id + "\"");
}

void Reader::ReadComponents(const Json& list, GameObject& g) {
  if (!list.is_array()) {
    Report("\"components\" must be a list, got " + codec_detail::Describe(list));
    return;
  }
  for (const Json& entry : list) Guarded([&] { ReadComponent(entry, g); });
}

// Checks the type fully before adding anything, so a rejected entry leaves the object untouched.
// Once the component is added it stays, even if some of its fields turn out bad.
void Reader::ReadComponent(const Json& entry, GameObject& g) {
  if (!entry.is_object()) {
    Report("a component must be an object, got " + codec_detail::Describe(entry));
    return;
  }
  auto typeIt = entry.find("type");
  if (typeIt == entry.end() || !typeIt->is_string()) {
    Report("a component needs \"type\": " + codec_detail::Describe(entry));
    return;
  }
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type) {
    Report("unknown component type \"" + typeName + "\"");
    return;
  }
  // The transform is set through its own key, so a listed one is turned away before the general
  // path could try to add another.
  if (type == &TypeOf<Transform>()) {
    Report("the transform is written as \"transform\", not as a component");
    return;
  }
  if (!type->create) {
    Report("\"" + typeName + "\" is not a component that can be added");
    return;
  }
  Component* c = g.AddComponentOfType(*type);
  if (!c) return;
  // Fields may stand beside "type" or inside "fields". The inner ones are read second and win if
  // both name the same field.
  ReadFields(entry, *c, {"type", "fields"});
  if (auto it = entry.find("fields"); it != entry.end()) ReadFields(*it, *c, {});
}

// Matches each key to a declared field and lets that field's own reader store the value. Unknown
// names are reported and the rest still apply.
void Reader::ReadFields(const Json& fields, Component& c, std::initializer_list<std::string_view> skip) {
  if (!fields.is_object()) {
    Report("\"fields\" must be an object, got " + codec_detail::Describe(fields));
    return;
  }
  const TypeInfo& type = c.Type();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    // Skipped names belong to the entry itself. A component field with such a name can be set
    // through the inner "fields" object, which is read with nothing skipped.
    for (std::string_view s : skip) skipped = skipped || key == s;
    if (skipped) continue;
    auto [owner, field] = FindFieldOwner(type, key);
    if (!field) {
      Report("unknown field \"" + key + "\" of " + type.name);
      continue;
    }
    void* self = owner->self ? owner->self(&c) : nullptr;
    if (!self) continue;
    // Placed outside Guarded on purpose: a scope inside the lambda would be unwound before the
    // exception is reported, and the message would lose its "Type.field".
    ScopedWhere at(where_, where_.path, type.name + "." + key);
    // A named copy: clang 14 cannot capture a structured binding in a lambda.
    const auto* reader = field;
    Guarded([&] { reader->read(self, it.value(), *this); });
  }
}

void Reader::ReadChildren(const Json& list, GameObject& g, const std::string& path) {
  if (!list.is_array()) {
    Report("\"children\" must be a list, got " + codec_detail::Describe(list));
    return;
  }
  // Goes back through ReadObject, so children may be plain objects or instances at any level.
  for (const Json& child : list) Guarded([&] { ReadObject(child, &g.GetTransform(), path); });
}

// Finds the object first and then, if asked, a component on it. Each failure is reported and gives
// null. Ids and paths find only what this file has made so far, so such references belong in a
// fixup.
Object* Reader::Resolve(const Json& reference) {
  if (!reference.is_object() ||
      !(reference.contains("ref") || reference.contains("path") || reference.contains("prefab") ||
        reference.contains("model"))) {
    Report("expected a reference ({\"ref\": ID}, {\"path\": \"A/B\"} or {\"prefab\": NAME}), got " +
           codec_detail::Describe(reference));
    return nullptr;
  }
  for (auto it = reference.begin(); it != reference.end(); ++it) {
    if (!IsOneOf(it.key(), kReferenceKeys)) Report("unknown key \"" + it.key() + "\" in a reference");
  }
  // Tells whether the key is present, even when its value has the wrong type. {"ref": true,
  // "path": "A"} thus fails as a bad id instead of quietly turning into a path reference.
  auto text = [&](const char* key, std::string& out) {
    auto it = reference.find(key);
    if (it == reference.end()) return false;
    if (it->is_string()) {
      out = it->get<std::string>();
    } else if (it->is_number_integer() && std::string_view(key) == "ref") {
      out = it->dump();
    } else {
      Report(std::string("\"") + key + "\" in a reference must be a string, got " +
             codec_detail::Describe(*it));
      out.clear();
      return true;
    }
    return true;
  };
  std::string id, path, prefab, model, component;
  const bool hasId = text("ref", id);
  const bool hasPath = text("path", path);
  const bool hasPrefab = text("prefab", prefab);
  const bool hasModel = text("model", model);
  const bool hasComponent = text("component", component);

  GameObject* g = nullptr;
  // If several kinds are given, "ref" comes before "model", then "prefab", then a bare "path".
  if (hasId) {
    auto found = ids_.find(id);
    g = found == ids_.end() ? nullptr : found->second.Get();
    if (!g) {
      Report("unknown id \"" + id + "\"");
      return nullptr;
    }
    // Beside a "ref", the path starts at the object with that id instead of at the file's roots.
    if (hasPath && !path.empty()) {
      Transform* t = g->GetTransform().Find(path);
      if (!t) {
        Report("no object \"" + path + "\" under id \"" + id + "\"");
        return nullptr;
      }
      g = &t->GetGameObject();
    }
  } else if (hasModel) {
    std::string error;
    g = ModelTemplates::Get(model, error);
    if (!g) {
      Report(error);
      return nullptr;
    }
  } else if (hasPrefab) {
    std::string error;
    // Yields the template itself, not a copy. The prefab file's own problems join this report, so
    // a strict load fails on them.
    g = Prefabs::Get(prefab, error, &report_);
    if (!g) {
      Report(error);
      return nullptr;
    }
  } else {
    // Searches this load's roots only, so an object of the same name elsewhere in the world is not
    // picked up.
    g = World::FindByPath(roots_, path);
    if (!g) {
      Report("no object at path \"" + path + "\"");
      return nullptr;
    }
  }
  // Without "component" the reference means the object itself.
  if (!hasComponent) return g;
  const TypeInfo* type = TypeRegistry::Instance().Find(component);
  if (!type) {
    Report("unknown component type \"" + component + "\"");
    return nullptr;
  }
  Component* c = FindComponent(*g, *type);
  if (!c) Report("\"" + g->Name() + "\" has no " + component);
  return c;
}

}  // namespace

std::string LoadReport::Text() const {
  std::string out;
  for (const std::string& p : problems) out += p + "\n";
  return out;
}

void AddProblems(LoadReport& report, const std::vector<std::string>& problems) {
  report.problems.insert(report.problems.end(), problems.begin(), problems.end());
}

// On failure doc is reset to null, so the caller never holds a half-read or overly deep document;
// the reason is both logged and added to the report.
bool ParseSceneJson(const std::string& text, const std::string& file, Json& doc, LoadReport& report) {
  auto fail = [&](const std::string& message) {
    report.problems.push_back(file + ": " + message);
    Log::Error(report.problems.back());
    return false;
  };
  try {
    // Exceptions are on, because their text carries the line and column, and comments in the file
    // are ignored.
    doc = Json::parse(text, nullptr, true, true);
  } catch (const Json::parse_error& e) {
    // what() reads "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
    std::string why = e.what();
    if (const size_t bracket = why.find("] ");
        why.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) {
      why = why.substr(bracket + 2);
    }
    doc = Json();
    return fail("invalid JSON: " + why);
  } catch (const std::exception& e) {
    doc = Json();
    return fail(std::string("invalid JSON: ") + e.what());
  }
  // Must pass before BuildObjects, whose reading of children recurses once per level.
  if (JsonDepth(doc) > kMaxJsonDepth) {
    doc = Json();
    return fail("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
  }
  return true;
}

// The Reader lives for this call only; Build runs the deferred work before returning, so no fixup
// outlives it.
std::vector<GameObject*> BuildObjects(const Json& doc, const BuildOptions& options, LoadReport& report) {
  Reader reader(options, report);
  return reader.Build(doc);
}

}  // namespace engine

// Builds the object graph of a GameData for the writer, and maps a graph read from a file back onto
// a GameData, checking every class name, member and type on the way.
#include "shell/GameDataNrbf.h"

#include "shell/GameDataClasses.h"
#include "shell/GameDataDirect.h"

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/RecordType.h"
#include "platform/nrbf/Writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace {

using engine::nrbf::BinaryType;
using engine::nrbf::ClassType;
using engine::nrbf::Graph;
using engine::nrbf::Object;
using engine::nrbf::PrimitiveType;
using engine::nrbf::TypeInfo;
using engine::nrbf::Value;
using gamedata_detail::Classes;

// A shared graph of many references to one object would be copied once per reference: these cap
// what one file may make us build.
constexpr size_t kMaxRecords = 1u << 18;
// Reached only through shared strings: the reader's own limit on a file is 4 MiB, but a string
// counts again each time a member refers to it.
constexpr size_t kMaxTextBytes = 16u << 20;


// ---- GameData -> graph ----

class Builder {
 public:
  // Holds the graph by reference and fills it in place, so the graph must outlive the builder.
  explicit Builder(Graph& graph) : graph_(graph), classes_(Classes::Get()) {}

  // The values match the class's members by position, so their order here must follow the member
  // order declared in Classes. The nested calls run while the list is being built, so children
  // enter the graph before the object that refers to them, and the root is added last.
  uint32_t Game(const GameData& d) {
    return graph_.AddClassObject(
        classes_.gameData,
        {Ref(d.m_PlayerData, [&](const PlayerData& p) { return Player(p); }),
         Ref(d.m_CharacterData, [&](const CharacterData& c) { return Character(c); }),
         Ref(d.m_WeaponData, [&](const WeaponData& w) { return Weapons(w); }), Value::Int32(d.CurrentEpisode),
         Value::Int32(d.CurrentLevel),
         Array(d.m_EpisodeData, classes_.episodes, [&](const EpisodeData& e) { return Episode(e); })});
  }

 private:
  // An absent record becomes a null value and adds no object to the graph; `build` runs only when
  // there is something to add and returns the index of the new object.
  template <class T, class F>
  Value Ref(const std::optional<T>& field, F build) {
    return field ? Value::Object(build(*field)) : Value::Null();
  }

  // Keeps three cases apart: an absent array is written as null, an empty one as an array object
  // with no elements, and an absent entry as a null element. The mapper reads each back as the
  // same case.
  template <class T, class F>
  Value Array(const RecordArray<T>& field, const std::shared_ptr<const TypeInfo>& elementType, F build) {
    if (!field) return Value::Null();
    std::vector<Value> elements;
    elements.reserve(field->size());
    for (const auto& entry : *field) elements.push_back(Ref(entry, build));
    return Value::Object(graph_.AddArray(elementType, std::move(elements)));
  }

  // A missing text becomes null while an empty one is still added as a string, so the two stay
  // different after a round trip.
  Value Text(const std::optional<std::string>& text) {
    return text ? Value::String(graph_.AddString(*text)) : Value::Null();
  }

  uint32_t Player(const PlayerData& p) {
    return graph_.AddClassObject(classes_.playerData, {Value::Int32(p.PlayerCoins)});
  }
  uint32_t Character(const CharacterData& c) {
    return graph_.AddClassObject(classes_.characterData, {Value::Int32(c.CurrentCharacter)});
  }
  // Three numbers come first, then the categories; each category holds its own array of
  // selections, so this branch nests two arrays deep.
  uint32_t Weapons(const WeaponData& w) {
    return graph_.AddClassObject(classes_.weaponData,
                                 {Value::Int32(w.CurrentLightWeapon), Value::Int32(w.CurrentHeavyWeapon),
                                  Value::Int32(w.CurrentRangedWeapon),
                                  Array(w.m_Weapons, classes_.weaponCategories,
                                        [&](const WeaponCategoriesData& c) { return Category(c); })});
  }
  uint32_t Category(const WeaponCategoriesData& c) {
    return graph_.AddClassObject(classes_.weaponCategoriesData,
                                 {Array(c.Weapon, classes_.weaponSelections,
                                        [&](const WeaponSelectionData& s) { return Selection(s); })});
  }
  uint32_t Selection(const WeaponSelectionData& s) {
    return graph_.AddClassObject(classes_.weaponSelectionData, {Text(s.Name), Value::Bool(s.unlock)});
  }
  uint32_t Episode(const EpisodeData& e) {
    return graph_.AddClassObject(
        classes_.episodeData,
        {Value::Int32(e.EpisodeTotalLevel), Value::Bool(e.Unlock),
         Array(e.m_LevelData, classes_.levels, [&](const LevelData& l) { return Level(l); })});
  }
  uint32_t Level(const LevelData& l) {
    return graph_.AddClassObject(classes_.levelData, {Text(l.LevelSceneName), Value::Bool(l.Unlock)});
  }

  Graph& graph_;
  const Classes& classes_;
};

// ---- graph -> GameData ----

// Carries the reason up; each level of the mapping puts its member name in front.
struct Mismatch : std::runtime_error {
  explicit Mismatch(const std::string& why) : std::runtime_error(why) {}
  // Empty when thrown and filled from the innermost member outwards as the exception passes each
  // level.
  std::string path;
};

// Walks the graph by member name and builds the record from copies, so nothing in the result
// points back into the graph. The two running totals cover one whole decode, so each decode needs
// a fresh Mapper.
class Mapper {
 public:
  explicit Mapper(const Graph& graph) : graph_(graph) {}

  // Assigns every member that Builder::Game writes, including the absent ones as null. That is
  // what lets Decode call it on a record that ReadDirect has left partly filled. Members the file
  // has beyond these are not looked at.
  void Game(const Object& o, GameData& d) {
    d.m_PlayerData = Ref<PlayerData>(o, "m_PlayerData", "PlayerData", [&](const Object& p, PlayerData& out) {
      out.PlayerCoins = Int(p, "PlayerCoins");
    });
    d.m_CharacterData = Ref<CharacterData>(
        o, "m_CharacterData", "CharacterData",
        [&](const Object& c, CharacterData& out) { out.CurrentCharacter = Int(c, "CurrentCharacter"); });
    d.m_WeaponData = Ref<WeaponData>(o, "m_WeaponData", "WeaponData",
                                     [&](const Object& w, WeaponData& out) { Weapons(w, out); });
    d.CurrentEpisode = Int(o, "CurrentEpisode");
    d.CurrentLevel = Int(o, "CurrentLevel");
    d.m_EpisodeData =
        Array<EpisodeData>(o, "m_EpisodeData", "EpisodeData", [&](const Object& e, EpisodeData& out) {
          out.EpisodeTotalLevel = Int(e, "EpisodeTotalLevel");
          out.Unlock = Bool(e, "Unlock");
          out.m_LevelData =
              Array<LevelData>(e, "m_LevelData", "LevelData", [&](const Object& l, LevelData& level) {
                level.LevelSceneName = Text(l, "LevelSceneName");
                level.Unlock = Bool(l, "Unlock");
              });
        });
  }

 private:
  // Must stay noreturn in effect: the checks below go straight on to use a value as if the test
  // before them had passed.
  [[noreturn]] static void Fail(const std::string& why) { throw Mismatch(why); }

  // Runs `read` for member `name`, naming the member in any reason that comes out of it.
  template <class F>
  static auto Within(std::string_view name, F read) {
    try {
      return read();
    } catch (Mismatch& mismatch) {
      const bool index = mismatch.path.empty() || mismatch.path[0] == '[';
      // A dot goes only between two names. A bad Unlock in level 3 of episode 1 grows from
      // "Unlock" to "[3].Unlock", "m_LevelData[3].Unlock", "[1].m_LevelData[3].Unlock" and finally
      // "m_EpisodeData[1].m_LevelData[3].Unlock".
      mismatch.path = std::string(name) + (index ? "" : ".") + mismatch.path;
      // A bare throw passes on the same exception object, caught by reference, so the longer path
      // is kept.
      throw;
    }
  }

  // The same for element `k` of an array.
  template <class F>
  static auto WithinElement(size_t k, F read) {
    try {
      return read();
    } catch (Mismatch& mismatch) {
      const bool index = mismatch.path.empty() || mismatch.path[0] == '[';
      mismatch.path = "[" + std::to_string(k) + "]" + (index ? "" : ".") + mismatch.path;
      throw;
    }
  }

  // Finds the value by the position of its name in the type the file declared, so the file may
  // list members in another order. The reason for a missing member already contains its name, so
  // callers look it up outside Within to avoid naming it twice.
  const Value& Member(const Object& o, const char* name) {
    const int index = o.type->Find(name);
    if (index < 0) Fail(std::string("missing member ") + name);
    return o.values[static_cast<size_t>(index)];
  }

  int32_t Int(const Object& o, const char* name) {
    const Value& v = Member(o, name);
    // The type must match exactly: a number stored with another width is refused, not converted.
    if (!v.Is(PrimitiveType::Int32)) Within(name, [] { Fail("not an int32"); });
    return static_cast<int32_t>(v.i);
  }

  bool Bool(const Object& o, const char* name) {
    const Value& v = Member(o, name);
    if (!v.Is(PrimitiveType::Boolean)) Within(name, [] { Fail("not a bool"); });
    return v.i != 0;
  }

  std::optional<std::string> Text(const Object& o, const char* name) {
    const Value& v = Member(o, name);
    if (v.kind == Value::Kind::Null) return std::nullopt;
    if (v.kind != Value::Kind::String) Within(name, [] { Fail("not a string"); });
    const std::string& text = graph_.StringAt(v.index);
    // Counted per reference, before the copy is made. With strings of 64 KiB, the longest the
    // reader allows, 256 references fill the 16 MiB exactly and pass, and the next one fails.
    if ((textBytes_ += text.size()) > kMaxTextBytes) Fail("too much text");
    return text;
  }

  // The class object `v` refers to, or null; anything else is a mismatch.
  const Object* ClassObject(const Value& v, const char* className) {
    if (v.kind == Value::Kind::Null) return nullptr;
    if (v.kind != Value::Kind::Object) Fail(std::string("expected ") + className + ", found a value");
    const Object& o = graph_.ObjectAt(v.index);
    // Has to come before the name check, which reads the type of a class object.
    if (o.kind != Object::Kind::Class) Fail(std::string("expected ") + className + ", found an array");
    if (o.type->name != className) Fail(std::string("expected ") + className + ", found " + o.type->name);
    // Counts references, not distinct objects, so one object referred to a thousand times costs a
    // thousand. Null references cost nothing, and the root is not counted because it does not come
    // through here.
    if (++records_ > kMaxRecords) Fail("too many records");
    return &o;
  }

  // The record is made with its default values inside the optional and then filled in place by
  // `read`; null gives an empty optional.
  template <class T, class F>
  std::optional<T> Record(const Value& v, const char* className, F read) {
    const Object* o = ClassObject(v, className);
    if (!o) return std::nullopt;
    std::optional<T> out(std::in_place);
    read(*o, *out);
    return out;
  }

  // The lookup is outside Within and the reading inside it, so a reason from the nested record
  // carries this member's name in front.
  template <class T, class F>
  std::optional<T> Ref(const Object& owner, const char* name, const char* className, F read) {
    const Value& v = Member(owner, name);
    return Within(name, [&] { return Record<T>(v, className, read); });
  }

  template <class T, class F>
  RecordArray<T> Array(const Object& owner, const char* name, const char* className, F read) {
    const Value& v = Member(owner, name);
    // The return type is spelled out because the two returns, nullopt and the array, have
    // different types and could not be deduced.
    return Within(name, [&]() -> RecordArray<T> {
      if (v.kind == Value::Kind::Null) return std::nullopt;
      if (v.kind != Value::Kind::Object || graph_.ObjectAt(v.index).kind != Object::Kind::Array)
        Fail("not an array");
      const Object& array = graph_.ObjectAt(v.index);
      const BinaryType element = array.elementType->binaryType;
      // An array declared as plain objects is accepted as well, since Record checks the class of
      // each element anyway. An array of numbers or strings is refused here even when it is empty.
      if (element != BinaryType::Class && element != BinaryType::Object) Fail("not an array of records");
      // Created engaged, so an empty array in the file becomes an empty list, not an absent one.
      RecordArray<T> out(std::in_place);
      out->reserve(array.values.size());
      for (size_t k = 0; k < array.values.size(); ++k) {
        // A null element stays in the list as an empty entry, so later entries keep their index.
        out->push_back(WithinElement(k, [&] { return Record<T>(array.values[k], className, read); }));
      }
      return out;
    });
  }

  void Weapons(const Object& w, WeaponData& out) {
    out.CurrentLightWeapon = Int(w, "CurrentLightWeapon");
    out.CurrentHeavyWeapon = Int(w, "CurrentHeavyWeapon");
    out.CurrentRangedWeapon = Int(w, "CurrentRangedWeapon");
    out.m_Weapons = Array<WeaponCategoriesData>(
        w, "m_Weapons", "WeaponCategoriesData", [&](const Object& c, WeaponCategoriesData& category) {
          category.Weapon = Array<WeaponSelectionData>(c, "Weapon", "WeaponSelectionData",
                                                       [&](const Object& s, WeaponSelectionData& selection) {
                                                         selection.Name = Text(s, "Name");
                                                         selection.unlock = Bool(s, "unlock");
                                                       });
        });
  }

  const Graph& graph_;
  size_t records_ = 0;
  size_t textBytes_ = 0;
};

}  // namespace

// Built once on first use and shared by later calls. These limits hold while the graph is being
// read; the mapper's two totals then bound the copying, which the limits here do not see.
const engine::nrbf::ReadLimits& GameDataNrbf::Limits() {
  static const engine::nrbf::ReadLimits limits = [] {
    engine::nrbf::ReadLimits l;
    l.maxBytes = 4u << 20;
    l.maxStringBytes = 64u << 10;
    l.maxArrayLength = 1u << 16;
    l.maxMembers = 1024;
    l.maxValues = 1u << 20;
    // The longest chain the mapper follows is five objects: the root, an array, a category or
    // episode, an inner array and a selection or level. The rest is room for members it ignores.
    l.maxDepth = 32;
    l.allowCycles = false;  // the record is a tree
    return l;
  }();
  return limits;
}

// The root index is known only when the builder returns, because the root object is added after
// all its children; the graph must have it before it is written.
std::string GameDataNrbf::EncodeThroughGraph(const GameData& data) {
  Graph graph;
  graph.Reserve(64);  // the default record has 45 objects
  graph.root = Builder(graph).Game(data);
  return engine::nrbf::Writer::Write(graph);
}

// Goes from bytes to graph, from graph to root check, and from there to the record. The graph
// lives only for this call. A mismatch can surface halfway through the mapping, when some members
// of `data` have already been replaced.
GameDataNrbf::DecodeResult GameDataNrbf::DecodeThroughGraph(std::string_view bytes, GameData& data,
                                                            std::string& problem) {
  Graph graph;
  if (!engine::nrbf::Reader::Read(bytes, graph, problem, Limits())) return DecodeResult::Rejected;
  const Object& root = graph.ObjectAt(graph.root);
  // The kind is tested first, so the type's name is read only for a class object.
  if (root.kind != Object::Kind::Class || root.type->name != "GameData") {
    problem = "root object is " +
              (root.kind == Object::Kind::Class ? "a " + root.type->name : std::string("an array")) +
              ", not a GameData";
    return DecodeResult::NotGameData;
  }
  try {
    Mapper(graph).Game(root, data);
  } catch (const Mismatch& mismatch) {
    problem = mismatch.path.empty() ? mismatch.what() : mismatch.path + ": " + mismatch.what();
    return DecodeResult::Rejected;
  }
  return DecodeResult::Ok;
}

// A change to the members or their order in Builder has to be made in WriteDirect too, or the two
// encoders stop giving the same bytes.
std::string GameDataNrbf::Encode(const GameData& data) { return gamedata_detail::WriteDirect(data); }

GameDataNrbf::DecodeResult GameDataNrbf::Decode(std::string_view bytes, GameData& data, std::string& problem) {
  // Not in the shape we write: the general reader knows every other.
  if (gamedata_detail::ReadDirect(bytes, data)) return DecodeResult::Ok;
  // The whole input is read again from its start, and `problem` is set only on this path.
  return DecodeThroughGraph(bytes, data, problem);
}

// savetool: looks inside save files and makes them by hand, for debugging saves and for tests.
//   savetool dump FILE          prints the record as JSON on one line
//   savetool write IN.json OUT  writes the JSON's record as a save file
// JSON objects carry the record's fields in declaration order under their own names; null stands
// for a null reference. Unreadable input gives a one-line reason on stderr and exit status 1.
#include "platform/files/PersistentData.h"
#include "platform/files/TerminalText.h"
#include "shell/GameData.h"
#include "shell/GameDataNrbf.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// ---- record -> JSON ----

template <class T, class F>
Json Nullable(const std::optional<T>& value, F convert) {
  // An absent value becomes JSON null, and convert runs only on a value that is there, so the
  // converters below never have to handle an empty optional.
  return value ? convert(*value) : Json(nullptr);
}

// Keeps three cases apart: a null array becomes null, an empty one becomes [], and a null entry
// becomes null at its own index. An array of two entries whose first is null comes out as [null,
// {...}], so positions survive a dump followed by a write.
template <class T, class F>
Json Array(const RecordArray<T>& array, F convert) {
  if (!array) return nullptr;
  Json out = Json::array();
  for (const auto& entry : *array) out.push_back(Nullable(entry, convert));
  return out;
}

// A null string and an empty one stay distinct: the first prints as null, the second as "".
Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The order of the assignments is the order of the output, because ordered_json keeps insertion
// order. The names have to match those FromJson asks for: it refuses both missing and unknown
// fields, so a field added here must be added there too, or a dump can no longer be written back.
Json ToJson(const GameData& d) {
  Json out = Json::object();
  out["m_PlayerData"] = Nullable(d.m_PlayerData, [](const PlayerData& p) {
    // The inner braces form one name and value pair, which the JSON library turns into an object:
    // 5 coins give {"PlayerCoins":5}, not an array.
    return Json{{"PlayerCoins", p.PlayerCoins}};
  });
  out["m_CharacterData"] = Nullable(d.m_CharacterData, [](const CharacterData& c) {
    return Json{{"CurrentCharacter", c.CurrentCharacter}};
  });
  out["m_WeaponData"] = Nullable(d.m_WeaponData, [](const WeaponData& w) {
    Json weapons = Json::object();
    weapons["CurrentLightWeapon"] = w.CurrentLightWeapon;
    weapons["CurrentHeavyWeapon"] = w.CurrentHeavyWeapon;
    weapons["CurrentRangedWeapon"] = w.CurrentRangedWeapon;
    weapons["m_Weapons"] = Array(w.m_Weapons, [](const WeaponCategoriesData& c) {
      return Json{{"Weapon", Array(c.Weapon, [](const WeaponSelectionData& s) {
                     Json selection = Json::object();
                     selection["Name"] = Text(s.Name);
                     selection["unlock"] = s.unlock;
                     return selection;
                   })}};
    });
    return weapons;
  });
  out["CurrentEpisode"] = d.CurrentEpisode;
  out["CurrentLevel"] = d.CurrentLevel;
  out["m_EpisodeData"] = Array(d.m_EpisodeData, [](const EpisodeData& e) {
    Json episode = Json::object();
    episode["EpisodeTotalLevel"] = e.EpisodeTotalLevel;
    episode["Unlock"] = e.Unlock;
    episode["m_LevelData"] = Array(e.m_LevelData, [](const LevelData& l) {
      Json level = Json::object();
      level["LevelSceneName"] = Text(l.LevelSceneName);
      level["Unlock"] = l.Unlock;
      return level;
    });
    return episode;
  });
  return out;
}

// ---- JSON -> record ----

struct BadJson : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One JSON object of the record: every field must be there, with its type, and nothing else.
class Fields {
 public:
  Fields(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) Fail(path_, "expected an object");
  }

  // Call after the last field: names anything the record does not have.
  void Done() const {
    for (const auto& [key, value] : object_.items()) {
      // Compares against the names asked for so far, so a field read after this call would already
      // have been reported as unknown. A misspelt name is usually reported as missing first, since
      // Field throws before Done is reached.
      if (!used_.count(key)) Fail(Path(key), "not a field of this record");
    }
  }

  // Marks the name as known and returns a reference into the parsed JSON. A field set to null
  // counts as present; the typed readers below decide whether null is acceptable.
  const Json& Field(const std::string& name) {
    used_.insert(name);
    auto found = object_.find(name);
    if (found == object_.end()) Fail(Path(name), "missing");
    return *found;
  }
  // The top-level record has an empty path, so its fields appear bare, as in "CurrentLevel", while
  // nested ones get a dot, as in "m_PlayerData.PlayerCoins".
  std::string Path(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }

  int32_t Int(const std::string& name) {
    const Json& v = Field(name);
    // Goes by how the number was parsed, not by its value: 3 passes, but 3.0 is held as floating
    // point and is refused.
    if (!v.is_number_integer()) Fail(Path(name), "expected a whole number");
    // The parser holds non-negative integers as unsigned and negative ones as signed, so each kind
    // is compared in its own type. Reading 18446744073709551615 straight into int64_t would give
    // -1, which would pass the range test; compared as unsigned it is refused.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) Fail(Path(name), "does not fit a 32-bit integer");
    // The range test above makes this cast exact: whatever gets here lies between -2147483648 and
    // 2147483647.
    return static_cast<int32_t>(v.get<int64_t>());
  }
  bool Bool(const std::string& name) {
    const Json& v = Field(name);
    if (!v.is_boolean()) Fail(Path(name), "expected true or false");
    return v.get<bool>();
  }
  std::optional<std::string> Text(const std::string& name) {
    const Json& v = Field(name);
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) Fail(Path(name), "expected a string or null");
    return v.get<std::string>();
  }
  template <class T, class F>
  std::optional<T> Record(const std::string& name, F convert) {
    // Null gives an empty optional without calling convert. Otherwise convert gets the full path
    // of the nested object, so an error deep inside still names its place from the top of the
    // record.
    const Json& v = Field(name);
    if (v.is_null()) return std::nullopt;
    return convert(v, Path(name));
  }
  template <class T, class F>
  RecordArray<T> Array(const std::string& name, F convert) {
    const Json& v = Field(name);
    if (v.is_null()) return std::nullopt;
    if (!v.is_array()) Fail(Path(name), "expected an array or null");
    // Starts as a present, empty array. A default-constructed one would be null, and [] in the
    // JSON would then be saved as a null reference.
    RecordArray<T> out(std::in_place);
    for (size_t k = 0; k < v.size(); ++k) {
      // Null entries are handled before convert is called, because the Fields constructor inside
      // the converters refuses anything that is not an object.
      if (v[k].is_null()) {
        out->push_back(std::nullopt);
      } else {
        // Adds the zero-based index to the path, so a fault in the first level of the second
        // episode reads "m_EpisodeData[1].m_LevelData[0].Unlock: missing".
        out->push_back(convert(v[k], Path(name) + "[" + std::to_string(k) + "]"));
      }
    }
    return out;
  }

  // Leaves by exception, so the readers can use a value right after their check without an else
  // branch. Write catches it and turns it into the one-line reason.
  [[noreturn]] static void Fail(const std::string& path, const std::string& why) {
    throw BadJson((path.empty() ? "record" : path) + ": " + why);
  }

 private:
  // A reference, not a copy: the JSON must outlive this object. The converters meet this by
  // keeping Fields as a local while their caller holds the parsed document.
  const Json& object_;
  std::string path_;
  // Filled by Field and read by Done.
  std::set<std::string> used_;
};

// Takes a JSON value and its path, the shape Fields::Array and Fields::Record expect of a
// converter, so Episode can pass it by name.
LevelData Level(const Json& j, const std::string& path) {
  Fields f(j, path);
  LevelData l;
  l.LevelSceneName = f.Text("LevelSceneName");
  l.Unlock = f.Bool("Unlock");
  f.Done();
  return l;
}

EpisodeData Episode(const Json& j, const std::string& path) {
  Fields f(j, path);
  EpisodeData e;
  // Taken as written and not compared with the number of entries in m_LevelData, so the two can
  // differ in a hand-made record.
  e.EpisodeTotalLevel = f.Int("EpisodeTotalLevel");
  e.Unlock = f.Bool("Unlock");
  e.m_LevelData = f.Array<LevelData>("m_LevelData", Level);
  f.Done();
  return e;
}

WeaponSelectionData Selection(const Json& j, const std::string& path) {
  Fields f(j, path);
  WeaponSelectionData s;
  s.Name = f.Text("Name");
  s.unlock = f.Bool("unlock");
  f.Done();
  return s;
}

WeaponCategoriesData Category(const Json& j, const std::string& path) {
  Fields f(j, path);
  WeaponCategoriesData c;
  c.Weapon = f.Array<WeaponSelectionData>("Weapon", Selection);
  f.Done();
  return c;
}

WeaponData Weapons(const Json& j, const std::string& path) {
  Fields f(j, path);
  WeaponData w;
  w.CurrentLightWeapon = f.Int("CurrentLightWeapon");
  w.CurrentHeavyWeapon = f.Int("CurrentHeavyWeapon");
  w.CurrentRangedWeapon = f.Int("CurrentRangedWeapon");
  w.m_Weapons = f.Array<WeaponCategoriesData>("m_Weapons", Category);
  f.Done();
  return w;
}

// Stops at the first problem by throwing, so the caller never receives a half-filled record.
// Fields are looked up by name, so their order in the JSON does not matter; the order of the calls
// here only decides which of several problems is reported.
GameData FromJson(const Json& j) {
  Fields f(j, "");
  GameData d = GameData::Blank();
  d.m_PlayerData = f.Record<PlayerData>("m_PlayerData", [](const Json& v, const std::string& path) {
    Fields p(v, path);
    PlayerData out(p.Int("PlayerCoins"));
    p.Done();
    return out;
  });
  d.m_CharacterData = f.Record<CharacterData>("m_CharacterData", [](const Json& v, const std::string& path) {
    Fields c(v, path);
    CharacterData out(c.Int("CurrentCharacter"));
    c.Done();
    return out;
  });
  d.m_WeaponData = f.Record<WeaponData>("m_WeaponData", Weapons);
  d.CurrentEpisode = f.Int("CurrentEpisode");
  d.CurrentLevel = f.Int("CurrentLevel");
  d.m_EpisodeData = f.Array<EpisodeData>("m_EpisodeData", Episode);
  f.Done();
  return d;
}

// ---- commands ----

// Reasons can carry bytes from the files (class names, strings): escaped, never sent raw.
int Fail(const std::string& reason) {
  std::cerr << "savetool: " << engine::TerminalText::Escape(reason) << "\n";
  return 1;
}

std::string ReadProblem(const engine::PersistentData::ReadResult& read) {
  using Status = engine::PersistentData::ReadStatus;
  switch (read.status) {
    case Status::Missing: return "no such file";
    case Status::NotRegular: return "not a regular file";
    case Status::TooLarge: return "too large (" + read.error + ")";
    // Also takes any status not named above, so every failed read gets a message.
    default: return "cannot be read (" + read.error + ")";
  }
}

int Dump(const std::string& file) {
  std::string bytes;
  // The limit is the decoder's own, so a file larger than it accepts is turned away while reading.
  const auto read = engine::PersistentData::Read(file, bytes, GameDataNrbf::Limits().maxBytes);
  if (!read.ok()) return Fail(file + ": " + ReadProblem(read));
  GameData data = GameData::Blank();
  std::string problem;
  if (GameDataNrbf::Decode(bytes, data, problem) != GameDataNrbf::DecodeResult::Ok)
    return Fail(file + ": " + problem);
  std::cout << ToJson(data).dump() << "\n";
  return 0;
}

int Write(const std::string& in, const std::string& out) {
  std::string text;
  // The cap is 16 * 1,048,576 = 16,777,216 bytes of JSON text.
  const auto read = engine::PersistentData::Read(in, text, 16u << 20);
  if (!read.ok()) return Fail(in + ": " + ReadProblem(read));
  GameData data = GameData::Blank();
  try {
    data = FromJson(Json::parse(text));
  } catch (const Json::exception& e) {
    return Fail(in + ": " + e.what());
  } catch (const BadJson& e) {
    return Fail(in + ": " + e.what());
  }
  // Only what the game would load back is written: a record past the reader's limits (a string
  // or array too long, too many records) is refused here rather than found unreadable later.
  const std::string bytes = GameDataNrbf::Encode(data);
  // Only a target for the trial decode; its contents are dropped. The trial comes before anything
  // touches the output path, so a refused record leaves an existing file there as it was.
  GameData check = GameData::Blank();
  std::string problem;
  if (GameDataNrbf::Decode(bytes, check, problem) != GameDataNrbf::DecodeResult::Ok)
    return Fail(in + ": the game could not read this record back (" + problem + "); nothing written");
  if (engine::PersistentData::Exists(out)) {
    std::string ignored;
    // Only the status matters, so one byte is limit enough. Any result other than NotRegular,
    // including a file longer than the limit, lets the write go ahead and replace it.
    if (engine::PersistentData::Read(out, ignored, 1).status == engine::PersistentData::ReadStatus::NotRegular)
      return Fail(out + ": exists and is not a regular file; not replacing it");
  }
  std::string why;
  if (!engine::PersistentData::WriteFileAtomically(out, bytes, &why)) return Fail(out + ": cannot be written (" + why + ")");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // The argument count must match exactly: "savetool write a.json" has argc 3, fits neither
  // command and falls through to the usage text. Wrong usage exits with 2, a failed command with
  // 1.
  if (command == "dump" && argc == 3) return Dump(argv[2]);
  if (command == "write" && argc == 4) return Write(argv[2], argv[3]);
  std::cerr << "usage: savetool dump FILE | savetool write IN.json OUT\n";
  return 2;
}

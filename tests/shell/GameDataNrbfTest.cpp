// The save record in the file format: round trips of the default and of odd records, and files
// that are truncated, bit-flipped, hostile or of another shape, all rejected without harm.
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "shell/GameDataNrbf.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

using engine::nrbf::ClassType;
using engine::nrbf::Graph;
using engine::nrbf::Object;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Reader;
using engine::nrbf::TypeInfo;
using engine::nrbf::Value;
using engine::nrbf::Writer;
using Result = GameDataNrbf::DecodeResult;

namespace {

Result Decode(const std::string& bytes, GameData& out, std::string& problem) {
  return GameDataNrbf::Decode(bytes, out, problem);
}

// Checks the verdict here and hands back the message, so callers only compare the text. The
// default expectation is Rejected; a file with a foreign root needs NotGameData passed in.
std::string DecodeProblem(const std::string& bytes, Result expected = Result::Rejected) {
  GameData d;
  std::string problem;
  const Result result = Decode(bytes, d, problem);
  EXPECT_EQ(result, expected) << problem;
  return problem;
}

// The default file read into a general graph, changed by `edit`, and written again.
std::string EditedDefault(const std::function<void(Graph&)>& edit) {
  Graph g;
  std::string problem;
  EXPECT_TRUE(Reader::Read(GameDataNrbf::Encode(GameData()), g, problem)) << problem;
  edit(g);
  // The edited graph goes through the normal writer, so the bytes are in the file format and the
  // decoder has to judge the record's shape, not broken framing.
  return Writer::Write(g);
}

// The first object of class `name`.
Object& First(Graph& g, const std::string& name) {
  for (auto& o : g.Objects()) {
    if (o.kind == Object::Kind::Class && o.type->name == name) return o;
  }
  // A reference cannot stand for "not found", so a wrong class name ends the test with an
  // exception.
  throw std::runtime_error("no " + name);
}

// Gives `o` a copy of its class changed by `edit` (classes are shared by all instances).
void EditClass(Object& o, const std::function<void(ClassType&)>& edit) {
  // Editing the shared type in place would change every instance. With a copy, only `o` gets the
  // new shape and the other objects keep the old pointer.
  auto copy = std::make_shared<ClassType>(*o.type);
  edit(*copy);
  o.type = copy;
}

// Records at the edges of what the types can hold, each with a name for failure messages. The
// order matters: the "nulls" record must stay first, because the damaged-file test takes it with
// front().
std::vector<std::pair<std::string, GameData>> OddRecords() {
  std::vector<std::pair<std::string, GameData>> records;

  // Leaves something out at each depth: whole sections, an array, a single level, and the name
  // inside a level that is itself present.
  GameData nulls;
  nulls.m_PlayerData.reset();
  nulls.m_CharacterData.reset();
  nulls.m_WeaponData->m_Weapons.reset();
  (*nulls.m_EpisodeData)[0]->m_LevelData->at(4).reset();
  (*nulls.m_EpisodeData)[0]->m_LevelData->at(5)->LevelSceneName.reset();
  nulls.m_EpisodeData->push_back(std::nullopt);
  nulls.m_EpisodeData->push_back(EpisodeData(3, false));  // three empty slots
  nulls.m_EpisodeData->push_back(EpisodeData());          // no level array at all
  records.emplace_back("nulls", nulls);

  GameData empty;
  // emplace() makes an array that exists with no elements. It must come back as that and not as an
  // absent array, which the record before covers.
  empty.m_EpisodeData.emplace();
  (*empty.m_WeaponData->m_Weapons)[1]->Weapon.emplace();
  records.emplace_back("empty arrays", empty);

  GameData text;
  auto& levels = *(*text.m_EpisodeData)[0]->m_LevelData;
  levels[0]->LevelSceneName = "Уровень 1";
  levels[1]->LevelSceneName = "关卡二 🍔";
  levels[2]->LevelSceneName = "";
  // The length is passed because construction from a plain literal would stop at the nul: 3
  // letters, the nul and 6 letters make 10.
  levels[3]->LevelSceneName = std::string("nul\0inside", 10);
  // Lengths are stored seven bits to a byte, low bits first: 300 is 2 * 128 + 44, giving the bytes
  // AC 02.
  levels[4]->LevelSceneName = std::string(300, 'x');  // a length that takes two bytes
  levels[5]->LevelSceneName = "Уровень 1";            // a repeat: written once, referred to after
  records.emplace_back("text", text);

  GameData extremes;
  // Coins, levels and choices are stored as plain 32-bit values, so even numbers that make no
  // sense in play must survive unchanged.
  extremes.m_PlayerData->PlayerCoins = INT_MAX;
  extremes.m_CharacterData->CurrentCharacter = INT_MIN;
  extremes.CurrentEpisode = -1;
  extremes.CurrentLevel = INT_MAX;
  extremes.m_WeaponData->CurrentLightWeapon = INT_MIN;
  extremes.m_WeaponData->CurrentHeavyWeapon = -1;
  extremes.m_WeaponData->CurrentRangedWeapon = INT_MAX;
  (*extremes.m_EpisodeData)[0]->EpisodeTotalLevel = INT_MIN;  // need not match the array
  records.emplace_back("extremes", extremes);

  GameData long_run;
  auto& many = *(*long_run.m_EpisodeData)[0]->m_LevelData;
  // The default episode has 10 levels, so this adds 990 empty slots, more than a one-byte run
  // count can hold. The level pushed after them shows that the reader resumes at the right slot.
  many.resize(1000);
  many.push_back(LevelData("Last", true));
  records.emplace_back("long null run", long_run);
  return records;
}

}  // namespace

TEST(GameDataNrbf, DefaultRecordRoundTrips) {
  const std::string bytes = GameDataNrbf::Encode(GameData());
  GameData back = GameData::Blank();
  std::string problem;
  ASSERT_EQ(Decode(bytes, back, problem), Result::Ok) << problem;
  EXPECT_EQ(back, GameData());
  // Encoding the decoded record must give the same bytes again, so a load and save without changes
  // leaves the file as it was.
  EXPECT_EQ(GameDataNrbf::Encode(back), bytes);
  // The declaring module is named once, in the library record.
  EXPECT_NE(bytes.find(GameDataNrbf::kLibraryName), std::string::npos);
}

TEST(GameDataNrbf, OddRecordsRoundTripExactly) {
  for (const auto& [name, record] : OddRecords()) {
    GameData back;
    std::string problem;
    ASSERT_EQ(Decode(GameDataNrbf::Encode(record), back, problem), Result::Ok) << name << ": " << problem;
    EXPECT_EQ(back, record) << name;
  }
}

TEST(GameDataNrbf, AcceptsAnyLibraryNameAndExtraMembers) {
  const std::string bytes = EditedDefault([](Graph& g) {
    for (auto& o : g.Objects()) {
      if (o.kind == Object::Kind::Class)
        EditClass(o, [](ClassType& c) { c.library = "Assembly Of Another Game"; });
    }
    Object& root = First(g, "GameData");
    // The member is added to the class and its value to the object below. The two lists match by
    // position, so both must grow together, at the same end.
    EditClass(root, [](ClassType& c) {
      c.members.push_back({"AddedLater", TypeInfo::Primitive(PrimitiveType::Double)});
    });
    root.values.push_back(Value::Real(PrimitiveType::Double, 2.5));
  });
  GameData back;
  std::string problem;
  ASSERT_EQ(Decode(bytes, back, problem), Result::Ok) << problem;
  EXPECT_EQ(back, GameData());
}

TEST(GameDataNrbf, RejectsGraphsThatDoNotFitTheRecord) {
  // `what` labels a failure, `edit` damages a fresh copy of the default graph, and `reason` is the
  // full message expected, including the path to the bad field.
  struct Case {
    const char* what;
    std::function<void(Graph&)> edit;
    const char* reason;
  };
  const Case cases[] = {
      {"missing member",
       [](Graph& g) {
         // Renaming a member leaves its value in place, which shows that members are looked up by
         // name and not by position.
         Object& o = First(g, "PlayerData");
         EditClass(o, [](ClassType& c) { c.members[0].name = "Coins"; });
       },
       "m_PlayerData: missing member PlayerCoins"},
      {"int of another width",
       [](Graph& g) {
         Object& o = First(g, "GameData");
         // Type and value change together, so the writer stores a proper 64-bit number. The
         // decoder must refuse the width even though 1 would fit in 32 bits.
         EditClass(o, [](ClassType& c) { c.members[4].type = TypeInfo::Primitive(PrimitiveType::Int64); });
         o.values[4] = Value::Int(PrimitiveType::Int64, 1);
       },
       "CurrentLevel: not an int32"},
      {"bool as a byte",
       [](Graph& g) {
         Object& o = First(g, "LevelData");
         EditClass(o, [](ClassType& c) { c.members[1].type = TypeInfo::Primitive(PrimitiveType::Byte); });
         // Every level shares the one edited class, so the graph stays one the writer can write.
         for (auto& level : g.Objects()) {
           if (level.kind == Object::Kind::Class && level.type->name == "LevelData") {
             level.type = o.type;
             level.values[1] = Value::Unsigned(PrimitiveType::Byte, 1);
           }
         }
       },
       "m_EpisodeData[0].m_LevelData[0].Unlock: not a bool"},
      {"element of another class",
       [](Graph& g) {
         Object& weapon = First(g, "WeaponSelectionData");
         // All levels take both the type and the values of the weapon record, so each is a
         // well-formed object of the wrong class. The message names the first one met, index 0.
         for (auto& o : g.Objects()) {
           if (o.kind == Object::Kind::Class && o.type->name == "LevelData") {
             o.type = weapon.type;
             o.values = weapon.values;
           }
         }
       },
       "m_EpisodeData[0].m_LevelData[0]: expected LevelData, found WeaponSelectionData"},
      {"string where a record belongs", [](Graph& g) { First(g, "GameData").values[1] = Value::String(0); },
       "m_CharacterData: expected CharacterData, found a value"},
      {"record where an array belongs",
       [](Graph& g) {
         Object& root = First(g, "GameData");
         // Slot 0 refers to the player record, so the episode slot now leads to an existing object
         // that is not an array.
         root.values[5] = root.values[0];
       },
       "m_EpisodeData: not an array"},
      {"array of ints",
       [](Graph& g) {
         First(g, "GameData").values[5] =
             Value::Object(g.AddArray(TypeInfo::Primitive(PrimitiveType::Int32), {Value::Int32(1)}));
       },
       "m_EpisodeData: not an array of records"},
      {"string that is a record",
       [](Graph& g) {
         Object& level = First(g, "LevelData");
         // Puts a reference to the player record where the level's name belongs.
         level.values[0] = First(g, "GameData").values[0];
       },
       "m_EpisodeData[0].m_LevelData[0].LevelSceneName: not a string"},
  };
  for (const Case& c : cases) {
    // The whole message is compared, so a change of wording or path format in the decoder has to
    // be made here too.
    EXPECT_EQ(DecodeProblem(EditedDefault(c.edit)), c.reason) << c.what;
  }

  // The root is moved to the object in the old root's slot 0. This gives NotGameData and not
  // Rejected, because the file is readable but holds another kind of record.
  const std::string foreignRoot =
      EditedDefault([](Graph& g) { g.root = g.Objects()[g.root].values[0].index; });
  EXPECT_EQ(DecodeProblem(foreignRoot, Result::NotGameData), "root object is a PlayerData, not a GameData");
}

TEST(GameDataNrbf, RejectsCyclesAndDeepChains) {
  // The episode array holds itself.
  const std::string cyclic = EditedDefault([](Graph& g) {
    Object& root = First(g, "GameData");
    const uint32_t array = root.values[5].index;
    // The array's own index becomes its last element, so a decoder that follows references without
    // keeping track would never finish.
    g.Objects()[array].values.push_back(Value::Object(array));
  });
  EXPECT_NE(DecodeProblem(cyclic).find("reference cycle"), std::string::npos);

  // The player slot leads down a chain of ten thousand records.
  const std::string deep = EditedDefault([](Graph& g) {
    auto node =
        std::make_shared<ClassType>(ClassType{"PlayerData", "Lib", {{"next", TypeInfo::Object()}}, true});
    // The chain is built from its tail: the first record points to null and each later one to the
    // record before it, so after the loop `next` is the head of 10001 records.
    uint32_t next = g.AddClassObject(node, {Value::Null()});
    for (int k = 0; k < 10000; ++k) next = g.AddClassObject(node, {Value::Object(next)});
    // The object is looked up only now, so no reference into the graph's object list is held while
    // the list grows.
    First(g, "GameData").values[0] = Value::Object(next);
  });
  EXPECT_NE(DecodeProblem(deep).find("reference chain longer than"), std::string::npos);
}

TEST(GameDataNrbf, SharedReferencesCannotMultiplyTheRecord) {
  // 60000 references to one episode of 60000 references to one level would be 3.6e9 records.
  const std::string bomb = EditedDefault([](Graph& g) {
    Object& root = First(g, "GameData");
    const uint32_t episodes = root.values[5].index;
    const uint32_t episode = g.Objects()[episodes].values[0].index;
    const uint32_t levels = g.Objects()[episode].values[2].index;
    // Taken as a copy, because assign() replaces the contents of the very vector this value comes
    // from.
    const Value level = g.Objects()[levels].values[0];
    g.Objects()[levels].values.assign(60000, level);
    g.Objects()[episodes].values.assign(60000, Value::Object(episode));
  });
  EXPECT_NE(DecodeProblem(bomb).find("too many records"), std::string::npos);
}

TEST(GameDataNrbf, EveryTruncationIsRejected) {
  const std::string bytes = GameDataNrbf::Encode(GameData());
  // Runs from the empty file up to one byte short of the full one, so even the loss of the last
  // byte must be noticed.
  for (size_t n = 0; n < bytes.size(); ++n) {
    GameData d;
    std::string problem;
    ASSERT_EQ(Decode(bytes.substr(0, n), d, problem), Result::Rejected) << "kept " << n << " bytes";
    ASSERT_FALSE(problem.empty());
  }
}

TEST(GameDataNrbf, EveryBitFlipIsRejectedOrReadsAsAStableRecord) {
  const std::string bytes = GameDataNrbf::Encode(GameData());
  int accepted = 0;
  for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::string flipped = bytes;
    // The byte is bit / 8 and the mask 1 << (bit % 8): bit 13 flips the value 32 in byte 1.
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    GameData d;
    std::string problem;
    if (Decode(flipped, d, problem) != Result::Ok) continue;
    ++accepted;  // a flip inside a number or a bool, or one the format cannot see
    GameData again;
    // A damaged file may still decode to other values, but that record must be one the codec can
    // write and read back unchanged. Otherwise the next save would alter it again.
    ASSERT_EQ(Decode(GameDataNrbf::Encode(d), again, problem), Result::Ok)
        << "bit " << bit << ": " << problem;
    ASSERT_EQ(again, d) << "bit " << bit;
  }
  // Keeps the test from passing with a decoder that accepts nearly everything: fewer than half of
  // the flips may be taken.
  EXPECT_LT(accepted, static_cast<int>(bytes.size() * 8 / 2));
}

TEST(GameDataNrbf, HugeDeclaredLengthsFailFast) {
  const std::string bytes = GameDataNrbf::Encode(GameData());
  // The head of the level array: a tag byte, a four-byte id of 11, a zero byte, a four-byte 1, and
  // the low byte of the length, 10. The zeros are added as separate strings because a nul inside a
  // literal would cut it short.
  const std::string levelArray =
      std::string("\x07") + '\x0b' + std::string(3, '\0') + '\0' + '\x01' + std::string(3, '\0') + '\x0a';
  const size_t at = bytes.find(levelArray);
  ASSERT_NE(at, std::string::npos);
  std::string huge = bytes;
  // The length starts 10 bytes in, after 1 + 4 + 1 + 4. Its four bytes are stored low byte first,
  // so FF FF FF 7F reads as 2147483647.
  huge.replace(at + 10, 4, "\xff\xff\xff\x7f");
  EXPECT_NE(DecodeProblem(huge).find("array length 2147483647"), std::string::npos);

  std::string longName = bytes;
  const size_t name = longName.find("\x06Level1");
  ASSERT_NE(name, std::string::npos);
  // The one-byte length 6 becomes five bytes: four groups of seven set bits and then 7, which is
  // 2147483647 again. The text behind it is far shorter, so the limit must be checked before the
  // bytes are read.
  longName.replace(name, 1, "\xff\xff\xff\xff\x07");
  EXPECT_NE(DecodeProblem(longName).find("longer than the limit"), std::string::npos);

  // Five MiB of zeros is no valid record either, but the message has to be about the size, so that
  // check comes before the content is parsed.
  EXPECT_NE(DecodeProblem(std::string(5u << 20, '\0')).find("larger than the limit"), std::string::npos);
}

namespace {

// Records for the direct codec beyond the odd ones: enough distinct texts to outgrow its short
// list, and repeats met right after themselves and after other things.
std::vector<std::pair<std::string, GameData>> DirectRecords() {
  auto records = OddRecords();
  records.emplace_back("default", GameData());
  records.emplace_back("blank", GameData::Blank());
  GameData many;
  auto& levels = *(*many.m_EpisodeData)[0]->m_LevelData;
  // 60 levels share 40 names: k = 40 to 59 repeat Scene0 to Scene19, each with 39 other names in
  // between.
  for (int k = 0; k < 60; ++k) levels.push_back(LevelData("Scene" + std::to_string(k % 40), k % 3 == 0));
  levels.push_back(LevelData("Weapon", true));  // a text first written by a weapon
  // 300 empty slots are more than 255, the most a one-byte run count can hold.
  many.m_EpisodeData->push_back(EpisodeData(300, true));  // a null run of the four-byte kind
  records.emplace_back("many texts", many);
  return records;
}

}  // namespace

TEST(GameDataNrbf, DirectCodecMatchesTheGraphPathByteForByte) {
  for (const auto& [name, record] : DirectRecords()) {
    const std::string bytes = GameDataNrbf::Encode(record);
    // Equal bytes come first, so both readers below can be given the same input and each compared
    // with the original record.
    ASSERT_EQ(bytes, GameDataNrbf::EncodeThroughGraph(record)) << name;
    GameData direct = GameData::Blank(), general = GameData::Blank();
    std::string problem;
    ASSERT_EQ(GameDataNrbf::Decode(bytes, direct, problem), Result::Ok) << name << ": " << problem;
    ASSERT_EQ(GameDataNrbf::DecodeThroughGraph(bytes, general, problem), Result::Ok) << name;
    EXPECT_EQ(direct, record) << name;
    EXPECT_EQ(general, record) << name;
  }
}

// Whatever the direct reader takes, the general reader takes the same way; whatever it does not,
// falls through to the general reader's verdict.
TEST(GameDataNrbf, DirectReaderAgreesWithTheGraphPathOnDamagedFiles) {
  GameData nulls = OddRecords().front().second;
  for (const GameData& record : {GameData(), nulls}) {
    const std::string bytes = GameDataNrbf::Encode(record);
    // ASSERT inside a lambda leaves only the lambda, so the loops go on after a mismatch and
    // report later ones too. Only the verdicts and accepted records are compared; the two problem
    // texts may differ.
    auto agree = [](const std::string& damaged, const std::string& what) {
      GameData direct, general;
      std::string p1, p2;
      const Result r1 = GameDataNrbf::Decode(damaged, direct, p1);
      const Result r2 = GameDataNrbf::DecodeThroughGraph(damaged, general, p2);
      ASSERT_EQ(r1, r2) << what;
      if (r1 == Result::Ok) {
        ASSERT_EQ(direct, general) << what;
      }
    };
    for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
      std::string flipped = bytes;
      flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
      agree(flipped, "bit " + std::to_string(bit));
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
      // Whole-byte changes reach damage that a single flipped bit cannot, such as 0x0A becoming
      // 0xFF. Where the byte already has the value, the file is unchanged and both readers must
      // simply accept it.
      for (const char value : {'\x00', '\x02', '\x7f', '\xff'}) {
        std::string changed = bytes;
        changed[at] = value;
        agree(changed, "byte " + std::to_string(at) + " = " + std::to_string(int(value)));
      }
    }
  }
}

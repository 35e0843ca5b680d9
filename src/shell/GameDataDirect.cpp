// The direct save codec: the record's stream written from templates and read back with compares.
#include "shell/GameDataDirect.h"

#include "platform/nrbf/RecordType.h"
#include "shell/GameDataClasses.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using engine::nrbf::BinaryType;
using engine::nrbf::ClassType;
using engine::nrbf::Graph;
using engine::nrbf::Object;
using engine::nrbf::PrimitiveType;
using engine::nrbf::TypeInfo;
using engine::nrbf::Value;
using gamedata_detail::Classes;

// ---- the direct path: record <-> bytes with no graph in between ----
//
// The stream of a record always has the same shape: the header, the one library record, then the
// objects in the order the formatter meets them, each class described in full the first time it
// appears and by reference after. The descriptions never change, so they are written from
// templates and read back with one compare. The reader takes only what the writer would have
// written (a fresh id for each new object or string, every object where the writer would put it,
// texts in plain ASCII, small files); anything else goes to the general reader, which decides.

using engine::nrbf::RecordType;

// Converts a GameData to its binary stream and back, breadth first. Writing a reference gives the
// target an id and queues it, and its body follows when the queue reaches it; the reader queues
// empty objects in the same order and fills them in turn. Both sides take class descriptions from
// Templates, which is built from Classes, and remember the id under which each class was first
// described. Ids, strings and queue belong to one run, so WriteDirect and ReadDirect create a new
// worker for each call. A mismatch while reading throws Unexpected, which ReadDirect turns into
// false.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;  // the root takes the first id, the library record the next
constexpr size_t kDirectMaxBytes = 64u << 10;
// Counts the slots of all arrays in a file together. A few bytes can state a huge length, so this
// limits memory where the file size cannot.
constexpr size_t kDirectMaxSlots = 1u << 16;
// Counts text as copied into the record: a string stored once but referred to many times is
// counted each time, so the total can exceed the file's size.
constexpr size_t kDirectMaxText = 1u << 20;

// Class kinds come first, so a kind below kClassCount is a class and can index classIds_. The
// order must match the classes and elements lists in Templates, which are filled by position.
enum Kind : uint8_t {
  kGame,
  kPlayer,
  kCharacter,
  kWeapon,
  kCategory,
  kSelection,
  kEpisode,
  kLevel,
  kClassCount,
  // arrays, by element class
  kEpisodes = kClassCount,
  kCategories,
  kSelections,
  kLevels,
  kKindCount
};

void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void PutI32(std::string& out, int32_t v) {
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  out.append(bytes, 4);
}
// The length goes first, seven bits per byte with the low bits leading, and the top bit set while
// more follow. A length of 300 becomes AC 02.
void PutText(std::string& out, std::string_view text) {
  size_t length = text.size();
  while (length >= 0x80) {
    PutU8(out, static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  PutU8(out, static_cast<uint8_t>(length));
  out += text;
}

// What follows the id in each class description, and what follows the length in each array record.
struct Templates {
  std::string tail[kKindCount];

  static const Templates& Get() {
    static const Templates templates;
    return templates;
  }

 private:
  Templates() {
    const Classes& c = Classes::Get();
    const ClassType* classes[kClassCount] = {c.gameData.get(),    c.playerData.get(),
                                             c.characterData.get(), c.weaponData.get(),
                                             c.weaponCategoriesData.get(), c.weaponSelectionData.get(),
                                             c.episodeData.get(),  c.levelData.get()};
    for (int k = 0; k < kClassCount; ++k) {
      const ClassType& cls = *classes[k];
      std::string& out = tail[k];
      PutText(out, cls.name);
      PutI32(out, static_cast<int32_t>(cls.members.size()));
      // Three passes, because the format groups all names, then all type bytes, then the extra
      // type details, rather than keeping each member together.
      for (const auto& member : cls.members) PutText(out, member.name);
      for (const auto& member : cls.members) PutU8(out, static_cast<uint8_t>(member.type.binaryType));
      for (const auto& member : cls.members) Extra(out, member.type);
      PutI32(out, kLibraryId);
    }
    const TypeInfo* elements[] = {c.episodes.get(), c.weaponCategories.get(), c.weaponSelections.get(),
                                  c.levels.get()};
    for (int k = 0; k < 4; ++k) {
      PutU8(tail[kEpisodes + k], static_cast<uint8_t>(elements[k]->binaryType));
      Extra(tail[kEpisodes + k], *elements[k]);
    }
  }

  // Primitives add their type code, and classes add a name and library id. Other types, such as
  // strings, are complete with the type byte alone.
  static void Extra(std::string& out, const TypeInfo& type) {
    if (type.binaryType == BinaryType::Primitive) PutU8(out, static_cast<uint8_t>(type.primitive));
    if (type.binaryType == BinaryType::Class) {
      PutText(out, type.className);
      PutI32(out, kLibraryId);
    }
  }
};

// The array record up to its length: single dimension, rank 1.
constexpr char kArrayShape[] = {0, 1, 0, 0, 0};

// Good for one Run, which moves the output away and leaves the ids and tables used. The queue and
// string table point into the record, so it must stay alive and unchanged until Run returns.
class DirectWriter {
 public:
  std::string Run(const GameData& d) {
    out_.reserve(2048);  // the default record takes about 1.5 KB
    queue_.reserve(64);
    strings_.reserve(16);
    PutU8(out_, static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    PutI32(out_, kRootId);
    // Header id -1, then format version 1.0 as major and minor numbers.
    PutI32(out_, -1);
    PutI32(out_, 1);
    PutI32(out_, 0);
    PutU8(out_, static_cast<uint8_t>(RecordType::BinaryLibrary));
    PutI32(out_, kLibraryId);
    PutText(out_, GameDataNrbf::kLibraryName);
    // The root is queued by hand because no reference record precedes it in the stream.
    queue_.push_back({kGame, &d, kRootId});
    // Write appends to queue_ as it goes, so the loop uses an index and rereads the size;
    // iterators could be invalidated.
    for (size_t next = 0; next < queue_.size(); ++next) Write(queue_[next]);
    PutU8(out_, static_cast<uint8_t>(RecordType::MessageEnd));
    return std::move(out_);
  }

 private:
  struct Item {
    Kind kind;
    // Not owned, and typed only by kind: a wrong pairing would make As or Slots cast to the wrong
    // type. For arrays it points to the vector, not to the optional around it.
    const void* what;
    int32_t id;
  };

  void Header(Kind kind, int32_t id) {
    // Zero means not described yet, as real ids start at 1. In the default record the first weapon
    // category carries the full description and the second only names the first one's id.
    if (classIds_[kind] == 0) {
      classIds_[kind] = id;
      PutU8(out_, static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes));
      PutI32(out_, id);
      out_ += templates_.tail[kind];
    } else {
      PutU8(out_, static_cast<uint8_t>(RecordType::ClassWithId));
      PutI32(out_, id);
      PutI32(out_, classIds_[kind]);
    }
  }

  // A reference to an object met for the first time: the next id, and a place in the queue.
  void Reference(Kind kind, const void* what) {
    const int32_t id = nextId_++;
    // An object now stands between two strings, so repeating the earlier string will move the id
    // counter.
    lastString_ = kNone;
    PutU8(out_, static_cast<uint8_t>(RecordType::MemberReference));
    PutI32(out_, id);
    queue_.push_back({kind, what, id});
  }

  void Null() { PutU8(out_, static_cast<uint8_t>(RecordType::ObjectNull)); }

  template <class T>
  void Ref(const std::optional<T>& field, Kind kind) {
    field ? Reference(kind, &*field) : Null();
  }

  template <class T>
  void Array(const RecordArray<T>& field, Kind kind) {
    field ? Reference(kind, &*field) : Null();
  }

  // Strings are written once and referred to after. The formatter's id counter moves on each time
  // a string already written is met again, unless it was the last thing met.
  void Text(const std::optional<std::string>& text) {
    if (!text) return Null();
    const size_t index = FindString(*text);
    if (index < strings_.size()) {
      // With the counter at 40, the texts A, B, A, C give A 40 and B 41; the second A refers to 40
      // but uses up 42, so C gets 43. The ten "Weapon" names in a row in the default record use up
      // a single id.
      if (lastString_ != index) ++nextId_;
      lastString_ = index;
      PutU8(out_, static_cast<uint8_t>(RecordType::MemberReference));
      PutI32(out_, strings_[index].second);
      return;
    }
    const int32_t id = nextId_++;
    lastString_ = strings_.size();
    strings_.emplace_back(*text, id);
    if (!lookup_.empty()) lookup_.emplace(*text, lastString_);  // else built when first needed
    PutU8(out_, static_cast<uint8_t>(RecordType::BinaryObjectString));
    PutI32(out_, id);
    PutText(out_, *text);
  }

  size_t FindString(std::string_view text) {
    // Up to 24 distinct strings are scanned in order. The first search after that builds the map
    // from strings_, and Text keeps it up to date from then on.
    if (strings_.size() <= kLinearStrings) {
      for (size_t k = 0; k < strings_.size(); ++k)
        if (strings_[k].first == text) return k;
      return strings_.size();
    }
    if (lookup_.empty()) {
      for (size_t k = 0; k < strings_.size(); ++k) lookup_.emplace(strings_[k].first, k);
    }
    const auto found = lookup_.find(text);
    return found == lookup_.end() ? strings_.size() : found->second;
  }

  template <class T>
  void Elements(Kind array, int32_t id, const std::vector<std::optional<T>>& values, Kind element) {
    PutU8(out_, static_cast<uint8_t>(RecordType::BinaryArray));
    PutI32(out_, id);
    out_.append(kArrayShape, sizeof kArrayShape);
    PutI32(out_, static_cast<int32_t>(values.size()));
    out_ += templates_.tail[array];
    for (size_t k = 0; k < values.size();) {
      if (values[k]) {
        Reference(element, &*values[k++]);
        continue;
      }
      // A run of empty slots becomes one record: a plain null for 1, a one-byte count for 2 to
      // 255, a four-byte count from 256. The ten empty slots of a fresh EpisodeData(10) take two
      // bytes.
      size_t run = 1;
      while (k + run < values.size() && !values[k + run]) ++run;
      if (run == 1) {
        Null();
      } else if (run < 256) {
        PutU8(out_, static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        PutU8(out_, static_cast<uint8_t>(run));
      } else {
        PutU8(out_, static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        PutI32(out_, static_cast<int32_t>(run));
      }
      k += run;
    }
  }

  template <class T>
  static const T& As(const Item& item) {
    return *static_cast<const T*>(item.what);
  }
  template <class T>
  static const std::vector<std::optional<T>>& Slots(const Item& item) {
    return *static_cast<const std::vector<std::optional<T>>*>(item.what);
  }

  // The item is a reference into queue_, and queuing a child may move that storage. Each case
  // therefore takes its data and id from the item before the first Reference call, and must not
  // touch the item afterwards.
  void Write(const Item& item) {
    if (item.kind < kClassCount) Header(item.kind, item.id);
    switch (item.kind) {
      case kGame: {
        const auto& d = As<GameData>(item);
        // Values carry no names or tags, so this order has to follow the member lists in Classes;
        // swapping two integers would go unnoticed by the reader.
        Ref(d.m_PlayerData, kPlayer);
        Ref(d.m_CharacterData, kCharacter);
        Ref(d.m_WeaponData, kWeapon);
        PutI32(out_, d.CurrentEpisode);
        PutI32(out_, d.CurrentLevel);
        Array(d.m_EpisodeData, kEpisodes);
        break;
      }
      case kPlayer:
        PutI32(out_, As<PlayerData>(item).PlayerCoins);
        break;
      case kCharacter:
        PutI32(out_, As<CharacterData>(item).CurrentCharacter);
        break;
      case kWeapon: {
        const auto& w = As<WeaponData>(item);
        PutI32(out_, w.CurrentLightWeapon);
        PutI32(out_, w.CurrentHeavyWeapon);
        PutI32(out_, w.CurrentRangedWeapon);
        Array(w.m_Weapons, kCategories);
        break;
      }
      case kCategory:
        Array(As<WeaponCategoriesData>(item).Weapon, kSelections);
        break;
      case kSelection: {
        const auto& s = As<WeaponSelectionData>(item);
        Text(s.Name);
        PutU8(out_, s.unlock ? 1 : 0);
        break;
      }
      case kEpisode: {
        const auto& e = As<EpisodeData>(item);
        PutI32(out_, e.EpisodeTotalLevel);
        PutU8(out_, e.Unlock ? 1 : 0);
        Array(e.m_LevelData, kLevels);
        break;
      }
      case kLevel: {
        const auto& l = As<LevelData>(item);
        Text(l.LevelSceneName);
        PutU8(out_, l.Unlock ? 1 : 0);
        break;
      }
      case kEpisodes:
        Elements(kEpisodes, item.id, Slots<EpisodeData>(item), kEpisode);
        break;
      case kCategories:
        Elements(kCategories, item.id, Slots<WeaponCategoriesData>(item), kCategory);
        break;
      case kSelections:
        Elements(kSelections, item.id, Slots<WeaponSelectionData>(item), kSelection);
        break;
      case kLevels:
        Elements(kLevels, item.id, Slots<LevelData>(item), kLevel);
        break;
      default:
        break;
    }
  }

  static constexpr size_t kLinearStrings = 24;
  // The largest size_t, which can't be an index into strings_.
  static constexpr size_t kNone = ~size_t{0};

  const Templates& templates_ = Templates::Get();
  std::string out_;
  // Starts at 3, after the root and the library.
  int32_t nextId_ = kLibraryId + 1;
  size_t lastString_ = kNone;
  int32_t classIds_[kClassCount] = {};
  std::vector<Item> queue_;
  // The views refer to the record's own strings, so nothing is copied.
  std::vector<std::pair<std::string_view, int32_t>> strings_;
  std::unordered_map<std::string_view, size_t> lookup_;
};

// Thrown by the direct reader at the first thing it does not expect.
struct Unexpected {};

// Fills the caller's record while parsing, so a throw leaves it partly filled. Stored strings are
// views into the input, which must outlive Run.
class DirectReader {
 public:
  explicit DirectReader(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  void Run(GameData& d) {
    Expect(RecordType::SerializedStreamHeader);
    if (I32() != kRootId) throw Unexpected{};
    I32();  // header id: unused by the format
    if (I32() != 1 || I32() != 0) throw Unexpected{};
    Expect(RecordType::BinaryLibrary);
    if (I32() != kLibraryId || Text() != GameDataNrbf::kLibraryName) throw Unexpected{};
    queue_.reserve(64);
    strings_.reserve(16);
    queue_.push_back({kGame, &d, kRootId});
    for (size_t next = 0; next < queue_.size(); ++next) Read(queue_[next]);
    Expect(RecordType::MessageEnd);
    // Bytes left after the end record also count as a mismatch.
    if (p_ != end_) throw Unexpected{};
  }

 private:
  struct Item {
    Kind kind;
    void* what;
    int32_t id;
  };

  void Need(size_t n) {
    // Compares with the bytes remaining instead of forming p_ + n, which could point beyond the
    // buffer.
    if (static_cast<size_t>(end_ - p_) < n) throw Unexpected{};
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(*p_++);
  }
  int32_t I32() {
    Need(4);
    int32_t v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return v;
  }
  bool Bool() {
    const uint8_t b = U8();
    // Only 0 and 1 are what the writer produces for a flag.
    if (b > 1) throw Unexpected{};
    return b != 0;
  }
  void Expect(RecordType type) {
    if (U8() != static_cast<uint8_t>(type)) throw Unexpected{};
  }
  void Bytes(std::string_view expected) {
    Need(expected.size());
    if (std::memcmp(p_, expected.data(), expected.size()) != 0) throw Unexpected{};
    p_ += expected.size();
  }
  // A length of one or two bytes and plain ASCII text.
  std::string_view Text() {
    size_t length = U8();
    if (length & 0x80) {
      const uint8_t high = U8();
      // A zero second byte is a longer form than needed, such as 85 00 for 5, which PutText never
      // writes. A set top bit would mean a third byte, for a length above 16383. AC 02 passes and
      // gives 44 + 256 = 300.
      if (high == 0 || (high & 0x80)) throw Unexpected{};
      length = (length & 0x7F) | (size_t{high} << 7);
    }
    Need(length);
    const std::string_view text(p_, length);
    for (const char c : text)
      if (static_cast<unsigned char>(c) >= 0x80) throw Unexpected{};
    p_ += length;
    return text;
  }

  // Every new object or string takes a larger id than the last.
  int32_t Fresh() {
    const int32_t id = I32();
    // Gaps are allowed because the writer skips an id when it meets some repeated strings.
    if (id <= lastId_) throw Unexpected{};
    lastId_ = id;
    return id;
  }

  void Header(Kind kind, int32_t id) {
    const uint8_t type = U8();
    if (classIds_[kind] == 0) {
      // The id must equal the one announced by the reference that queued this object.
      if (type != static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes) || I32() != id)
        throw Unexpected{};
      // One compare covers the class name, member names, types and library id.
      Bytes(templates_.tail[kind]);
      classIds_[kind] = id;
    } else if (type != static_cast<uint8_t>(RecordType::ClassWithId) || I32() != id ||
               I32() != classIds_[kind]) {
      throw Unexpected{};
    }
  }

  template <class T>
  void Ref(std::optional<T>& field, Kind kind) {
    const uint8_t type = U8();
    if (type == static_cast<uint8_t>(RecordType::ObjectNull)) {
      field.reset();
    } else if (type == static_cast<uint8_t>(RecordType::MemberReference)) {
      const int32_t id = Fresh();
      // The new object holds only defaults for now; its body is read when the queue gets to this
      // entry. Array fields pass through here too, with the vector as T.
      queue_.push_back({kind, &field.emplace(), id});
    } else {
      throw Unexpected{};
    }
  }

  void Text(std::optional<std::string>& field) {
    const uint8_t type = U8();
    std::string_view text;
    if (type == static_cast<uint8_t>(RecordType::ObjectNull)) {
      field.reset();
      return;
    } else if (type == static_cast<uint8_t>(RecordType::BinaryObjectString)) {
      const int32_t id = Fresh();
      text = Text();
      strings_.emplace_back(id, text);
    } else if (type == static_cast<uint8_t>(RecordType::MemberReference)) {
      // A back reference names an older id, so it must not go through Fresh, which would reject
      // it.
      const int32_t id = I32();
      // Entries are added with rising ids, so the list is sorted and can be searched by halves. An
      // id that belongs to an object is not in it and fails.
      const auto found = std::lower_bound(strings_.begin(), strings_.end(), id,
                                          [](const auto& entry, int32_t key) { return entry.first < key; });
      if (found == strings_.end() || found->first != id) throw Unexpected{};
      text = found->second;
    } else {
      throw Unexpected{};
    }
    if ((textBytes_ += text.size()) > kDirectMaxText) throw Unexpected{};
    field.emplace(text);
  }

  template <class T>
  void Elements(Kind array, int32_t id, std::vector<std::optional<T>>& slots, Kind element) {
    Expect(RecordType::BinaryArray);
    if (I32() != id) throw Unexpected{};
    Bytes(std::string_view(kArrayShape, sizeof kArrayShape));
    const int32_t length = I32();
    // The negative test comes first so that the cast cannot wrap, and the total is checked before
    // anything is allocated.
    if (length < 0 || (slotCount_ += static_cast<size_t>(length)) > kDirectMaxSlots) throw Unexpected{};
    Bytes(templates_.tail[array]);
    // Sized once and left so: queued items hold pointers to these slots, and a later resize would
    // leave them dangling.
    slots.assign(static_cast<size_t>(length), std::nullopt);
    const size_t n = slots.size();
    for (size_t k = 0; k < n;) {
      const auto type = static_cast<RecordType>(U8());
      size_t run = 0;
      switch (type) {
        case RecordType::MemberReference: {
          const int32_t ref = Fresh();
          queue_.push_back({element, &slots[k++].emplace(), ref});
          // The slot is filled and k already advanced, so the null-run handling below is skipped.
          continue;
        }
        case RecordType::ObjectNull:
          run = 1;
          break;
        case RecordType::ObjectNullMultiple256:
          run = U8();
          break;
        case RecordType::ObjectNullMultiple: {
          const int32_t count = I32();
          // A negative count becomes 0, which the check below rejects.
          run = count < 0 ? 0 : static_cast<size_t>(count);
          break;
        }
        default:
          throw Unexpected{};
      }
      // A run of 0 would never advance the loop, and one longer than the remaining slots would
      // step past the end. Accepted runs need no writing, as assign left the slots null.
      if (run == 0 || run > n - k) throw Unexpected{};
      k += run;
    }
  }

  template <class T>
  static T& As(const Item& item) {
    return *static_cast<T*>(item.what);
  }
  template <class T>
  static std::vector<std::optional<T>>& Slots(const Item& item) {
    return *static_cast<std::vector<std::optional<T>>*>(item.what);
  }

  // Mirrors the writer's Write case by case, and the same rule holds: the item may move once a
  // child is queued, so it is not used after that.
  void Read(const Item& item) {
    if (item.kind < kClassCount) Header(item.kind, item.id);
    switch (item.kind) {
      case kGame: {
        auto& d = As<GameData>(item);
        Ref(d.m_PlayerData, kPlayer);
        Ref(d.m_CharacterData, kCharacter);
        Ref(d.m_WeaponData, kWeapon);
        d.CurrentEpisode = I32();
        d.CurrentLevel = I32();
        Ref(d.m_EpisodeData, kEpisodes);
        break;
      }
      case kPlayer:
        As<PlayerData>(item).PlayerCoins = I32();
        break;
      case kCharacter:
        As<CharacterData>(item).CurrentCharacter = I32();
        break;
      case kWeapon: {
        auto& w = As<WeaponData>(item);
        w.CurrentLightWeapon = I32();
        w.CurrentHeavyWeapon = I32();
        w.CurrentRangedWeapon = I32();
        Ref(w.m_Weapons, kCategories);
        break;
      }
      case kCategory:
        Ref(As<WeaponCategoriesData>(item).Weapon, kSelections);
        break;
      case kSelection: {
        auto& s = As<WeaponSelectionData>(item);
        Text(s.Name);
        s.unlock = Bool();
        break;
      }
      case kEpisode: {
        auto& e = As<EpisodeData>(item);
        e.EpisodeTotalLevel = I32();
        e.Unlock = Bool();
        Ref(e.m_LevelData, kLevels);
        break;
      }
      case kLevel: {
        auto& l = As<LevelData>(item);
        Text(l.LevelSceneName);
        l.Unlock = Bool();
        break;
      }
      case kEpisodes:
        Elements(kEpisodes, item.id, Slots<EpisodeData>(item), kEpisode);
        break;
      case kCategories:
        Elements(kCategories, item.id, Slots<WeaponCategoriesData>(item), kCategory);
        break;
      case kSelections:
        Elements(kSelections, item.id, Slots<WeaponSelectionData>(item), kSelection);
        break;
      case kLevels:
        Elements(kLevels, item.id, Slots<LevelData>(item), kLevel);
        break;
      default:
        throw Unexpected{};
    }
  }

  const Templates& templates_ = Templates::Get();
  const char* p_;
  const char* end_;
  // Starts at the library's id, so the first new object must have at least id 3.
  int32_t lastId_ = kLibraryId;
  int32_t classIds_[kClassCount] = {};
  size_t slotCount_ = 0;
  size_t textBytes_ = 0;
  std::vector<Item> queue_;
  std::vector<std::pair<int32_t, std::string_view>> strings_;
};

}  // namespace

namespace gamedata_detail {

std::string WriteDirect(const GameData& data) { return DirectWriter().Run(data); }

// On false the record may already hold values read before the mismatch. Only Unexpected is caught;
// other exceptions, such as a failed allocation, reach the caller.
bool ReadDirect(std::string_view bytes, GameData& data) {
  if (bytes.size() > kDirectMaxBytes) return false;
  try {
    DirectReader(bytes).Run(data);
    return true;
  } catch (const Unexpected&) {
    return false;
  }
}

}  // namespace gamedata_detail

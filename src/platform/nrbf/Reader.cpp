// The record-stream parser: one pass over the bytes that builds objects as their records come,
// notes every reference, and resolves and checks the references once the message end is reached.
#include "platform/nrbf/Reader.h"

#include "platform/nrbf/RecordType.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// Thrown inside the parser only; Read turns it into `problem`.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  // Each pass consumes one character. For E2 82 AC the lead byte gives extra = 2 and cp = 2, and
  // the trailing bytes turn cp into 0x82 and then 0x20AC.
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    uint32_t cp;
    // C0 and C1 are left out because they could only start overlong two-byte forms, so the range
    // check further down needs no case for extra = 1.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07u;
    } else {
      return false;
    }
    // The lead byte and its trailing bytes must all be present: with extra = 2 and two bytes left,
    // p[2] would lie past the end.
    if (end - p <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[k] & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (p[k] & 0x3Fu);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    p += extra + 1;
  }
  return true;
}

// Turns the stream into graph entries with a single cursor, pos_. Run checks the header, then
// hands each top-level record to ReadDefinition, which calls itself through ReadRecordValue for
// records nested in members and elements. References may point forward, so they are stored as
// fixups and patched after the message end. Any broken rule throws Failure, which leaves the graph
// half built for Read to clear. The graph and the limits are held by reference and must outlive
// the parser.
class Parser {
 public:
  Parser(std::string_view bytes, Graph& graph, const ReadLimits& limits)
      : bytes_(bytes), graph_(graph), limits_(limits) {}

  void Run() {
    if (bytes_.size() > limits_.maxBytes)
      Fail("stream of " + std::to_string(bytes_.size()) + " bytes is larger than the limit");
    if (bytes_.empty()) Fail("empty stream");
    // Every object record takes at least 9 bytes, and writers number ids from 1 up: size the tables
    // for that, within reason.
    graph_.Reserve(std::min<size_t>(bytes_.size() / 9 + 1, 4096));
    // Ids below this size are found by plain indexing, and Define and Find send the others to
    // ids_. A 1000-byte stream gets 252 slots. The size must not change after this, or an id could
    // be stored in one table and sought in the other.
    denseIds_.resize(std::min<size_t>(bytes_.size() / 4 + 2, 1u << 16));
    if (NextRecord() != RecordType::SerializedStreamHeader)
      Fail("stream does not start with a serialization header");
    // Kept as a bare id until the end, because the object it names has not been read yet.
    const int32_t rootId = I32();
    I32();  // header id: unused by the format
    const int32_t major = I32();
    const int32_t minor = I32();
    if (major != 1 || minor != 0)
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
      if (pos_ >= bytes_.size()) Fail("stream ends without a message end record");
      // Taken before the type byte is read, so that the error names the start of the record.
      const size_t at = pos_;
      const RecordType type = NextRecord();
      if (type == RecordType::MessageEnd) break;
      switch (type) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          ReadDefinition(type, 0);
          break;
        default:
          Fail("unexpected record type " + std::to_string(static_cast<int>(type)) + " at byte " +
               std::to_string(at));
      }
    }
    if (pos_ != bytes_.size()) Fail(std::to_string(bytes_.size() - pos_) + " bytes after the message end");

    // This has to come before CheckShape, which walks the values: until they are patched,
    // references still look like nulls and chains through them would go unseen.
    ResolveReferences();
    const Entity* root = Find(rootId);
    if (!root) Fail("root object " + std::to_string(rootId) + " is not in the stream");
    if (root->isString) Fail("root is a string, not an object");
    graph_.root = root->index;
    CheckShape();
  }

 private:
  // What an id in the stream stands for: an index into the graph's strings or its objects,
  // depending on isString. An unused dense slot has defined false.
  struct Entity {
    bool isString = false;
    bool defined = false;
    uint32_t index = 0;
  };
  // A reference waiting for its target: the object and value slot to patch, the id it names, and
  // the byte position for the error text.
  struct Fixup {
    uint32_t object;
    uint32_t value;
    int32_t id;
    size_t at;
  };

  [[noreturn]] void Fail(const std::string& why) { throw Failure(why); }
  [[noreturn]] void Truncated() { Fail("truncated at byte " + std::to_string(bytes_.size())); }

  void Need(size_t count) {
    // pos_ stays at or below the size, so this subtraction cannot wrap, whereas pos_ + count could
    // for a huge count.
    if (bytes_.size() - pos_ < count) Truncated();
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint64_t Little(int size) {
    static_assert(std::endian::native == std::endian::little,
                  "the stream is little-endian, like every platform we ship on");
    Need(static_cast<size_t>(size));
    // Starting from zero matters: a read of fewer than 8 bytes fills just the low end, and the
    // rest must be clear for the callers' casts.
    uint64_t v = 0;
    std::memcpy(&v, bytes_.data() + pos_, static_cast<size_t>(size));
    pos_ += static_cast<size_t>(size);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Little(4))); }

  RecordType NextRecord() {
    if (++records_ > limits_.maxRecords) Fail("more than " + std::to_string(limits_.maxRecords) + " records");
    return static_cast<RecordType>(U8());
  }

  void CountValues(uint64_t count) {
    // The running total is 64 bits wide while the counts passed in come from 32-bit lengths or
    // member tables, so the sum passes the limit long before it could wrap. Callers count before
    // they reserve space.
    values_ += count;
    if (values_ > limits_.maxValues) Fail("more than " + std::to_string(limits_.maxValues) + " values");
  }

  // A count or length field: non-negative and within `limit`.
  uint32_t Count(const char* what, uint32_t limit) {
    const size_t at = pos_;
    const int32_t n = I32();
    if (n < 0 || static_cast<uint32_t>(n) > limit)
      Fail(std::string(what) + " " + std::to_string(n) + " at byte " + std::to_string(at) +
           " is out of range");
    return static_cast<uint32_t>(n);
  }

  // The length comes first, seven bits per byte with the lowest group first, and the high bit says
  // that another byte follows. AC 02 gives 44 + (2 << 7) = 300.
  std::string String() {
    const size_t at = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = U8();
      // The fifth byte may add just three bits, which keeps the length within 31 bits. A set
      // continuation bit also makes b larger than 0x07, so a sixth byte is refused here too.
      if (shift == 28 && b > 0x07) Fail("bad string length at byte " + std::to_string(at));
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (length > limits_.maxStringBytes)
      Fail("string of " + std::to_string(length) + " bytes at byte " + std::to_string(at) +
           " is longer than the limit");
    // Checked before the copy, because substr would quietly return a shorter text at the end of
    // the stream.
    Need(length);
    std::string text(bytes_.substr(pos_, length));
    if (!IsUtf8(text)) Fail("string at byte " + std::to_string(at) + " is not valid UTF-8");
    pos_ += length;
    return text;
  }

  // Strings and objects share one id space, so a string and an object with the same id also
  // collide. Zero and negative ids are accepted and live in the map.
  void Define(int32_t id, bool isString, uint32_t index, size_t at) {
    Entity* slot;
    if (id > 0 && static_cast<size_t>(id) < denseIds_.size()) {
      slot = &denseIds_[static_cast<size_t>(id)];
    } else {
      slot = &ids_[id];
    }
    if (slot->defined)
      Fail("object id " + std::to_string(id) + " defined twice (byte " + std::to_string(at) + ")");
    *slot = {isString, true, index};
  }

  const Entity* Find(int32_t id) const {
    if (id > 0 && static_cast<size_t>(id) < denseIds_.size()) {
      const Entity& slot = denseIds_[static_cast<size_t>(id)];
      // A dense slot exists for ids that were never read, so the flag decides; an entry in the map
      // is there because Define filled it.
      return slot.defined ? &slot : nullptr;
    }
    auto found = ids_.find(id);
    return found == ids_.end() ? nullptr : &found->second;
  }

  void ReadLibrary() {
    const int32_t id = I32();
    std::string name = String();
    if (!libraries_.emplace(id, std::move(name)).second)
      Fail("library id " + std::to_string(id) + " defined twice");
  }

  const std::string& Library(int32_t id) {
    auto found = libraries_.find(id);
    if (found == libraries_.end()) Fail("library id " + std::to_string(id) + " was never defined");
    return found->second;
  }

  PrimitiveType PrimitiveTypeByte() {
    const size_t at = pos_;
    const auto type = static_cast<PrimitiveType>(U8());
    if (!IsValuePrimitive(type))
      Fail("bad primitive type " + std::to_string(static_cast<int>(type)) + " at byte " + std::to_string(at));
    return type;
  }

  // Reads a bare value whose type is already known, from the class metadata, the array header or a
  // type byte just before it. The value lands in the union member that suits its type.
  Value Primitive(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Boolean:
        return Value::Bool(U8() != 0);
      case PrimitiveType::Byte:
        return Value::Unsigned(type, U8());
      case PrimitiveType::SByte:
        return Value::Int(type, static_cast<int8_t>(U8()));
      case PrimitiveType::Int16:
        // The narrowing cast restores the sign: FF FF arrives as 65535 and becomes -1 before it is
        // widened to 64 bits.
        return Value::Int(type, static_cast<int16_t>(Little(2)));
      case PrimitiveType::UInt16:
        return Value::Unsigned(type, Little(2));
      case PrimitiveType::Int32:
        return Value::Int(type, static_cast<int32_t>(Little(4)));
      case PrimitiveType::UInt32:
        return Value::Unsigned(type, Little(4));
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return Value::Int(type, static_cast<int64_t>(Little(8)));
      case PrimitiveType::UInt64:
        return Value::Unsigned(type, Little(8));
      case PrimitiveType::Single:
        // The four bytes are reinterpreted as a float and then widened to double, which loses
        // nothing.
        return Value::Real(type, std::bit_cast<float>(static_cast<uint32_t>(Little(4))));
      case PrimitiveType::Double:
        return Value::Real(type, std::bit_cast<double>(Little(8)));
      case PrimitiveType::Char: {
        const size_t at = pos_;
        // At the end of the stream the lead reads as 0, which gives length 1 and lets Need report
        // the truncation.
        const uint8_t lead = static_cast<uint8_t>(bytes_.size() > pos_ ? bytes_[pos_] : 0);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        Need(length);
        std::string_view utf8 = bytes_.substr(pos_, length);
        if (!IsUtf8(utf8)) Fail("bad character at byte " + std::to_string(at));
        // The mask drops the length marker of the lead byte: 0x7F >> 2 is 0x1F for two bytes. C3
        // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<uint8_t>(utf8[k]) & 0x3Fu);
        pos_ += length;
        return Value::Unsigned(type, cp);
      }
      case PrimitiveType::Decimal: {
        // The text goes to the string table and its index into the value, while the union stays
        // zero. The kind remains Primitive, so code that follows strings by kind alone will miss
        // it.
        Value value = Value::Int(type, 0);
        value.index = graph_.AppendString(String());
        return value;
      }
      default:
        Fail("bad primitive type " + std::to_string(static_cast<int>(type)));
    }
  }

  // Reads what follows a type byte: a primitive type, a class name, or a class name with a library
  // id. The remaining kinds have nothing extra, and reading a byte for them would shift the rest
  // of the stream.
  TypeInfo TypeExtra(BinaryType binaryType) {
    TypeInfo info;
    info.binaryType = binaryType;
    switch (binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        info.primitive = PrimitiveTypeByte();
        break;
      case BinaryType::SystemClass:
        info.className = String();
        break;
      case BinaryType::Class:
        info.className = String();
        info.library = Library(I32());
        break;
      default:
        break;
    }
    return info;
  }

  BinaryType BinaryTypeByte() {
    const size_t at = pos_;
    const uint8_t b = U8();
    if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray))
      Fail("bad member type " + std::to_string(b) + " at byte " + std::to_string(at));
    return static_cast<BinaryType>(b);
  }

  // A class record's metadata: name, member names, member types when the record has them, library.
  std::shared_ptr<const ClassType> ClassHeader(RecordType type, int32_t& objectId) {
    auto cls = std::make_shared<ClassType>();
    objectId = I32();
    cls->name = String();
    // A declaration costs a hundred times its bytes in memory, so they share one budget.
    const uint32_t count = Count("member count", limits_.maxMembers - members_);
    members_ += count;
    cls->members.resize(count);
    for (auto& member : cls->members) member.name = String();
    cls->typed =
        type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
    if (cls->typed) {
      // The stream lists the type bytes of all members first and their extra data afterwards, so
      // the bytes must be collected before the first TypeExtra call.
      std::vector<BinaryType> kinds(count);
      for (auto& kind : kinds) kind = BinaryTypeByte();
      for (uint32_t m = 0; m < count; ++m) cls->members[m].type = TypeExtra(kinds[m]);
    }
    if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes)
      cls->library = Library(I32());
    return cls;
  }

  // Reads a record that defines an object or a string, wherever it stands (top level, or inline as
  // a member or element). Returns the value that refers to what it defined.
  Value ReadDefinition(RecordType type, uint32_t depth) {
    if (depth > limits_.maxDepth) Fail("records nested deeper than " + std::to_string(limits_.maxDepth));
    // The type byte has just been consumed, so the record began one byte earlier.
    const size_t at = pos_ - 1;
    switch (type) {
      case RecordType::BinaryObjectString: {
        const int32_t id = I32();
        const uint32_t index = graph_.AppendString(String());
        Define(id, true, index, at);
        return Value::String(index);
      }
      case RecordType::ClassWithId: {
        const int32_t id = I32();
        const int32_t metadataId = I32();
        // The metadata id is the object id of an earlier full class record. Instances read through
        // this short form are not entered in classes_, so they cannot serve as metadata
        // themselves.
        auto found = classes_.find(metadataId);
        if (found == classes_.end())
          Fail("class record at byte " + std::to_string(at) + " refers to unknown metadata " +
               std::to_string(metadataId));
        return ReadClassValues(id, found->second, depth, at);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        int32_t id = 0;
        auto cls = ClassHeader(type, id);
        // Registered before the values are read, since a member may hold another instance of this
        // class that refers to this id. A repeated id leaves the first entry in place and then
        // fails in Define.
        classes_.emplace(id, cls);
        return ReadClassValues(id, std::move(cls), depth, at);
      }
      case RecordType::BinaryArray: {
        const int32_t id = I32();
        const uint8_t shape = U8();
        const int32_t rank = I32();
        // Both shapes accepted here are read alike: in a jagged array the elements are simply
        // arrays themselves.
        if (shape != static_cast<uint8_t>(ArrayShape::Single) &&
            shape != static_cast<uint8_t>(ArrayShape::Jagged))
          Fail("unsupported array shape " + std::to_string(shape) + " at byte " + std::to_string(at));
        if (rank != 1)
          Fail("unsupported array rank " + std::to_string(rank) + " at byte " + std::to_string(at));
        const uint32_t length = Count("array length", limits_.maxArrayLength);
        TypeInfo element = TypeExtra(BinaryTypeByte());
        return ReadArrayValues(id, std::move(element), length, depth, at);
      }
      case RecordType::ArraySinglePrimitive: {
        const int32_t id = I32();
        const uint32_t length = Count("array length", limits_.maxArrayLength);
        return ReadArrayValues(id, TypeInfo::Primitive(PrimitiveTypeByte()), length, depth, at);
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        const int32_t id = I32();
        const uint32_t length = Count("array length", limits_.maxArrayLength);
        TypeInfo element = type == RecordType::ArraySingleObject ? TypeInfo::Object() : TypeInfo::String();
        return ReadArrayValues(id, std::move(element), length, depth, at);
      }
      default:
        Fail("unexpected record type " + std::to_string(static_cast<int>(type)) + " at byte " +
             std::to_string(at));
    }
  }

  // Claims the index and the id with an empty object before the contents are read. A container
  // therefore has a lower index than the objects nested in it, and fixups can name it while it is
  // being filled.
  uint32_t NewObject(int32_t id, size_t at) {
    const uint32_t index = graph_.AddObject({});
    Define(id, false, index, at);
    return index;
  }

  Value ReadClassValues(int32_t id, std::shared_ptr<const ClassType> cls, uint32_t depth, size_t at) {
    const uint32_t index = NewObject(id, at);
    CountValues(cls->members.size());
    std::vector<Value> values;
    values.reserve(cls->members.size());
    for (const auto& member : cls->members) {
      // Just these members stand in the stream as bare bytes. In an untyped class even a number
      // comes as a record with its own type byte.
      if (cls->typed && member.type.binaryType == BinaryType::Primitive) {
        values.push_back(Primitive(member.type.primitive));
        continue;
      }
      uint32_t nulls = 0;
      values.push_back(ReadRecordValue(index, static_cast<uint32_t>(values.size()), depth, false, nulls));
    }
    // Looked up after the loop on purpose: reading nested records adds objects and may move the
    // table, so a reference taken earlier could dangle. The array version follows the same order.
    Object& object = graph_.Objects()[index];
    object.kind = Object::Kind::Class;
    object.type = std::move(cls);
    object.values = std::move(values);
    return Value::Object(index);
  }

  Value ReadArrayValues(int32_t id, TypeInfo element, uint32_t length, uint32_t depth, size_t at) {
    const uint32_t index = NewObject(id, at);
    // The declared length is charged in full here, so the null runs below need no count of their
    // own.
    CountValues(length);
    std::vector<Value> values;
    if (element.binaryType == BinaryType::Primitive) {
      const int size = PrimitiveSize(element.primitive);
      if (size > 0) Need(static_cast<size_t>(size) * length);  // fail before allocating for a huge length
      values.reserve(length);
      for (uint32_t k = 0; k < length; ++k) values.push_back(Primitive(element.primitive));
    } else {
      // An element record takes at least one byte, so more than the remaining bytes is not
      // reserved up front. Null runs can stand for many elements, and resize grows the vector for
      // them.
      values.reserve(std::min<size_t>(length, bytes_.size() - pos_));
      while (values.size() < length) {
        uint32_t nulls = 0;
        Value value = ReadRecordValue(index, static_cast<uint32_t>(values.size()), depth, true, nulls);
        if (nulls > 0) {
          // With length 10 and 3 elements read, a run of 7 fits and a run of 8 fails. The added
          // slots are default values, which are null.
          if (nulls > length - values.size())
            Fail("null run overruns its array at byte " + std::to_string(pos_));
          values.resize(values.size() + nulls);
        } else {
          values.push_back(value);
        }
      }
    }
    Object& object = graph_.Objects()[index];
    object.kind = Object::Kind::Array;
    object.elementType = std::make_shared<const TypeInfo>(std::move(element));
    object.values = std::move(values);
    return Value::Object(index);
  }

  // A member or element written as a record. `nulls` is set for a null run (arrays only).
  Value ReadRecordValue(uint32_t owner, uint32_t slot, uint32_t depth, bool inArray, uint32_t& nulls) {
    // Loops just to skip past library records, which yield no value. The record limit in
    // NextRecord bounds how many can follow one another.
    for (;;) {
      const size_t at = pos_;
      const RecordType type = NextRecord();
      switch (type) {
        case RecordType::BinaryLibrary:
          ReadLibrary();  // may stand right before the class record that needs it
          continue;
        case RecordType::ObjectNull:
          return Value::Null();
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          if (!inArray) Fail("null run outside an array at byte " + std::to_string(at));
          nulls =
              type == RecordType::ObjectNullMultiple256 ? U8() : Count("null run", limits_.maxArrayLength);
          // A zero count must be refused, since the caller takes nulls == 0 to mean a single
          // ordinary value and would add an element.
          if (nulls == 0) Fail("empty null run at byte " + std::to_string(at));
          return Value::Null();
        case RecordType::MemberReference: {
          const int32_t id = I32();
          // The null returned here is a placeholder. The slot number equals the position where the
          // caller stores it, and that is what ResolveReferences relies on to overwrite the right
          // value.
          fixups_.push_back({owner, slot, id, at});
          return Value::Null();
        }
        case RecordType::MemberPrimitiveTyped:
          return Primitive(PrimitiveTypeByte());
        default:
          // One level deeper, so inline nesting stops at the depth limit before recursion can use
          // up the stack. Record types that cannot stand here, such as a message end, fail there.
          return ReadDefinition(type, depth + 1);
      }
    }
  }

  void ResolveReferences() {
    for (const Fixup& fixup : fixups_) {
      const Entity* found = Find(fixup.id);
      if (!found)
        Fail("reference at byte " + std::to_string(fixup.at) + " to object " + std::to_string(fixup.id) +
             " that is not in the stream");
      // By now the objects hold their final values vectors, so both indexes are valid. Strings and
      // objects are told apart here because the reference record carries just an id.
      Value& value = graph_.Objects()[fixup.object].values[fixup.value];
      value = found->isString ? Value::String(found->index) : Value::Object(found->index);
    }
  }

  // Longest reference chain from the root, and cycles, without recursion.
  void CheckShape() {
    const auto& objects = graph_.Objects();
    // New objects are unvisited, those on the path are still being walked, and done ones have a
    // final height. Meeting an object on the path again means a cycle; meeting a done one means it
    // is merely shared.
    enum : uint8_t { kNew, kOnPath, kDone };
    std::vector<uint8_t> state(objects.size(), kNew);
    // Counts objects, so one that refers to no other has height 1, and in A to B to C the heights
    // are 3, 2 and 1.
    std::vector<uint32_t> height(objects.size(), 1);
    struct Frame {
      uint32_t object;
      uint32_t next;
    };
    // An explicit stack replaces recursion; next remembers where to resume in an object once its
    // child is finished. Objects that the root cannot reach are not visited.
    std::vector<Frame> path{{graph_.root, 0}};
    state[graph_.root] = kOnPath;
    while (!path.empty()) {
      const uint32_t current = path.back().object;
      const auto& values = objects[current].values;
      if (path.back().next == values.size()) {
        state[current] = kDone;
        path.pop_back();
        if (!path.empty()) {
          uint32_t& parent = height[path.back().object];
          // The child's height is final at this point, so the parent can take it over before it
          // goes on to its next value.
          parent = std::max(parent, height[current] + 1);
          if (parent > limits_.maxDepth)
            Fail("reference chain longer than " + std::to_string(limits_.maxDepth));
        }
        continue;
      }
      const Value& value = values[path.back().next++];
      if (value.kind != Value::Kind::Object) continue;
      const uint32_t child = value.index;
      if (state[child] == kOnPath) {
        // When cycles are allowed, the link back is skipped: it adds nothing to the height, and
        // following it would not end.
        if (!limits_.allowCycles) Fail("reference cycle through object " + std::to_string(child));
      } else if (state[child] == kDone) {
        // A shared object is not walked again; its stored height stands in for the walk. This
        // keeps the work proportional to the number of values, and the limit still applies to the
        // longer chain.
        height[current] = std::max(height[current], height[child] + 1);
        if (height[current] > limits_.maxDepth)
          Fail("reference chain longer than " + std::to_string(limits_.maxDepth));
      } else {
        // The path already holds this many objects, root included. With a limit of 3, A to B to C
        // passes and a fourth object fails.
        if (path.size() >= limits_.maxDepth)
          Fail("reference chain longer than " + std::to_string(limits_.maxDepth));
        state[child] = kOnPath;
        path.push_back({child, 0});
      }
    }
  }

  std::string_view bytes_;
  Graph& graph_;
  const ReadLimits& limits_;
  // The next unread byte, moved forward only after a successful Need or a bounds check.
  size_t pos_ = 0;
  uint32_t records_ = 0;
  uint64_t values_ = 0;
  // Members declared by all class records together, which are charged against one limit.
  uint32_t members_ = 0;
  std::vector<Entity> denseIds_;             // ids 1..size-1, the ones writers use
  std::unordered_map<int32_t, Entity> ids_;  // any others
  // Class metadata by the id of the object whose record declared it; instances share the pointer.
  std::unordered_map<int32_t, std::shared_ptr<const ClassType>> classes_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::vector<Fixup> fixups_;
};

}  // namespace

// Whatever the graph held before is dropped, even when the read fails, and a failure leaves it
// empty, not partly filled. The problem text is written on failure only, so the return value is
// what tells the outcome.
bool Reader::Read(std::string_view bytes, Graph& graph, std::string& problem, const ReadLimits& limits) {
  graph = Graph();
  try {
    Parser(bytes, graph, limits).Run();
    return true;
  } catch (const Failure& failure) {
    problem = failure.what();
  } catch (const std::bad_alloc&) {
    problem = "out of memory";
  }
  graph = Graph();
  return false;
}

}  // namespace engine::nrbf

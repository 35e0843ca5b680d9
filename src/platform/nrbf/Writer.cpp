// The record-stream writer: a queue of objects in the order the formatter visits them, with ids
// handed out as objects, strings and libraries are first met.
#include "platform/nrbf/Writer.h"

#include "platform/nrbf/RecordType.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// Turns a graph into bytes by working through a queue that starts with the root and grows as
// references to other objects are met. Values are written in place, while an object inside another
// is written as a reference to its id and its own record follows later, so nesting and cycles need
// no recursion. Ids, the queue, the class table and the library table are shared state that each
// step advances, so the order of calls decides the numbers in the output. An Emitter serves one
// Run.
class Emitter {
 public:
  explicit Emitter(const Graph& graph)
      : graph_(graph), objectIds_(graph.Objects().size(), 0), stringIds_(graph.Strings().size(), 0) {}

  std::string Run() {
    // The reserve is only a guess to save reallocations; the buffer still grows as needed.
    out_.reserve(256 + graph_.Objects().size() * 24);
    const int32_t rootId = ObjectId(graph_.root);
    Record(RecordType::SerializedStreamHeader);
    I32(rootId);
    I32(-1);  // header id, as the formatter writes it
    I32(1);
    I32(0);
    // Indexed rather than iterated, because WriteObject appends to queue_ through ObjectId and may
    // reallocate it. An object is queued only at its first meeting, so the loop ends even for
    // cyclic graphs.
    for (size_t next = 0; next < queue_.size(); ++next) WriteObject(queue_[next]);
    Record(RecordType::MessageEnd);
    // The explicit move is needed because out_ is a member, which a plain return would copy.
    return std::move(out_);
  }

 private:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Appends the low `size` bytes of v, lowest first: 0x0102 with size 2 gives 02 01.
  void Little(uint64_t v, int size) {
    static_assert(std::endian::native == std::endian::little,
                  "the stream is little-endian, like every platform we ship on");
    char bytes[8];
    std::memcpy(bytes, &v, sizeof bytes);
    out_.append(bytes, static_cast<size_t>(size));
  }
  void I32(int32_t v) { Little(static_cast<uint32_t>(v), 4); }
  void Record(RecordType type) { U8(static_cast<uint8_t>(type)); }
  // The length prefix counts bytes, seven bits at a time from the low end, with the top bit set on
  // each byte but the last. A length of 300 becomes AC 02; an empty string is a single zero byte.
  void String(const std::string& text) {
    size_t length = text.size();
    while (length >= 0x80) {
      U8(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    out_ += text;
  }

  // Ids come from one counter in the order things are met, as the formatter hands them out. Its
  // counter also moves on each time an object or string already written is met again, unless it
  // is the very one met last: that is what keeps our bytes identical to its output.
  int32_t Meet(std::vector<int32_t>& ids, uint32_t index, uint64_t key, bool& isNew) {
    isNew = false;
    // The key can only equal previous_ after a call that left a nonzero id for it, so the stored
    // id is valid here.
    if (key == previous_) return ids[index];
    previous_ = key;
    // The number is taken even if the id turns out to exist. Meeting A, B, A, C gives ids 1, 2, 1
    // and 4: the second A uses up 3.
    const int32_t candidate = nextId_++;
    if (ids[index] == 0) {
      ids[index] = candidate;
      isNew = true;
    }
    return ids[index];
  }

  int32_t ObjectId(uint32_t index) {
    bool isNew;
    const int32_t id = Meet(objectIds_, index, index, isNew);
    if (isNew) queue_.push_back(index);
    return id;
  }

  // May append a whole library record to out_, so a library must be met before the record that
  // mentions it is begun. Once known, the name yields its id without writing anything.
  int32_t LibraryId(const std::string& name) {
    if (lastLibrary_ && *lastLibrary_ == name) return lastLibraryId_;  // nearly always the case
    if (auto found = libraries_.find(name); found != libraries_.end()) {
      lastLibrary_ = &found->first;
      return lastLibraryId_ = found->second;
    }
    const int32_t id = nextId_++;
    previous_ = kNothing;  // the formatter meets a fresh name object here
    auto added = libraries_.emplace(name, id).first;
    lastLibrary_ = &added->first;
    lastLibraryId_ = id;
    Record(RecordType::BinaryLibrary);
    I32(id);
    String(name);
    return id;
  }

  // Runs in the middle of a record. Its LibraryId call must find the name already known, or a
  // library record would land inside the current one; WriteClass and WriteArray see to that
  // beforehand.
  void TypeExtra(const TypeInfo& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(type.primitive));
        break;
      case BinaryType::SystemClass:
        String(type.className);
        break;
      case BinaryType::Class:
        String(type.className);
        I32(LibraryId(type.library));
        break;
      default:
        break;
    }
  }

  void Primitive(const Value& value) {
    switch (value.primitive) {
      case PrimitiveType::Boolean:
        U8(value.i != 0 ? 1 : 0);
        break;
      case PrimitiveType::Byte:
        U8(static_cast<uint8_t>(value.u));
        break;
      case PrimitiveType::SByte:
        U8(static_cast<uint8_t>(value.i));
        break;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        Little(value.u, 2);
        break;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
        Little(value.u, 4);
        break;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        Little(value.u, 8);
        break;
      case PrimitiveType::Single:
        Little(std::bit_cast<uint32_t>(static_cast<float>(value.d)), 4);
        break;
      case PrimitiveType::Double:
        Little(std::bit_cast<uint64_t>(value.d), 8);
        break;
      // The code point goes out as UTF-8 with no length prefix, the lead byte telling how many
      // follow: 0x20AC becomes E2 82 AC.
      case PrimitiveType::Char: {
        const uint64_t cp = value.u;
        if (cp < 0x80) {
          U8(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
          U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
          U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
          U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
          U8(static_cast<uint8_t>(0xF0 | ((cp >> 18) & 0x07)));
          U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
          U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
        break;
      }
      case PrimitiveType::Decimal:
        // Decimal text is written inline and bypasses Meet, so it takes no id and is never
        // referred back to.
        String(graph_.StringAt(value.index));
        break;
      default:
        assert(false && "not a primitive value");
    }
  }

  // A member or element that is written as a record of its own.
  void RecordValue(const Value& value) {
    switch (value.kind) {
      case Value::Kind::Null:
        Record(RecordType::ObjectNull);
        break;
      case Value::Kind::Primitive:
        Record(RecordType::MemberPrimitiveTyped);
        U8(static_cast<uint8_t>(value.primitive));
        Primitive(value);
        break;
      case Value::Kind::String: {
        bool isNew;
        // Strings share the id counter with objects but have their own index space, hence the key
        // bit that keeps string 5 apart from object 5.
        const int32_t id = Meet(stringIds_, value.index, kStringKey | value.index, isNew);
        if (isNew) {
          Record(RecordType::BinaryObjectString);
          I32(id);
          String(graph_.StringAt(value.index));
        } else {
          Record(RecordType::MemberReference);
          I32(id);
        }
        break;
      }
      case Value::Kind::Object:
        Record(RecordType::MemberReference);
        // The target may not be written yet; its id is fixed now and its record follows from the
        // queue. ObjectId writes no bytes itself, so it can be called midway through this record.
        I32(ObjectId(value.index));
        break;
    }
  }

  // Writes array elements as records, folding adjacent nulls. One null takes a plain record, 2 to
  // 255 a one-byte count and longer runs a four-byte count, so 300 nulls become one record. Null
  // class members are not folded.
  void Elements(const std::vector<Value>& values) {
    for (size_t k = 0; k < values.size();) {
      if (values[k].kind != Value::Kind::Null) {
        RecordValue(values[k++]);
        continue;
      }
      size_t run = 1;
      while (k + run < values.size() && values[k + run].kind == Value::Kind::Null) ++run;
      if (run == 1) {
        Record(RecordType::ObjectNull);
      } else if (run < 256) {
        Record(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(run));
      } else {
        Record(RecordType::ObjectNullMultiple);
        I32(static_cast<int32_t>(run));
      }
      k += run;
    }
  }

  void WriteObject(uint32_t index) {
    const Object& object = graph_.ObjectAt(index);
    // Read directly, since going through Meet would count as another meeting and shift later ids.
    const int32_t id = objectIds_[index];
    if (object.kind == Object::Kind::Class) {
      WriteClass(object, id);
    } else {
      WriteArray(object, id);
    }
  }

  void WriteClass(const Object& object, int32_t id) {
    const ClassType& cls = *object.type;
    assert(object.values.size() == cls.members.size());
    // Layouts are found by ClassType address. The stored value is the object id of the first
    // instance written, which later instances name in place of their member list.
    if (auto found = metadata_.find(&cls); found != metadata_.end()) {
      Record(RecordType::ClassWithId);
      I32(id);
      I32(found->second);
    } else {
      const bool system = cls.library.empty();
      // Libraries come first, the class's own and then those of its members in declaration order,
      // which also settles their ids. An empty library name marks a system class, which carries no
      // library id.
      const int32_t libraryId = system ? 0 : LibraryId(cls.library);
      if (cls.typed) {
        for (const auto& member : cls.members) {
          if (member.type.binaryType == BinaryType::Class) LibraryId(member.type.library);
        }
      }
      Record(cls.typed ? (system ? RecordType::SystemClassWithMembersAndTypes
                                 : RecordType::ClassWithMembersAndTypes)
                       : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
      I32(id);
      String(cls.name);
      I32(static_cast<int32_t>(cls.members.size()));
      for (const auto& member : cls.members) String(member.name);
      if (cls.typed) {
        // Two passes: the type bytes of all members come first, then the extra details of those
        // members that have any.
        for (const auto& member : cls.members) U8(static_cast<uint8_t>(member.type.binaryType));
        for (const auto& member : cls.members) TypeExtra(member.type);
      }
      if (!system) I32(libraryId);
      metadata_.emplace(&cls, id);
    }
    for (size_t m = 0; m < cls.members.size(); ++m) {
      const Value& value = object.values[m];
      // A declared primitive member is written bare, its type being known from the class layout.
      // In an untyped class a primitive goes through RecordValue and carries its own type byte.
      if (cls.typed && cls.members[m].type.binaryType == BinaryType::Primitive) {
        assert(value.Is(cls.members[m].type.primitive) && "primitive member holds another type");
        Primitive(value);
      } else {
        RecordValue(value);
      }
    }
  }

  void WriteArray(const Object& object, int32_t id) {
    const TypeInfo& element = *object.elementType;
    const auto length = static_cast<int32_t>(object.values.size());
    switch (element.binaryType) {
      case BinaryType::Primitive:
        Record(RecordType::ArraySinglePrimitive);
        I32(id);
        I32(length);
        U8(static_cast<uint8_t>(element.primitive));
        for (const Value& value : object.values) {
          assert(value.Is(element.primitive) && "primitive array holds another type");
          Primitive(value);
        }
        // Primitive elements are already written bare; the other cases leave the switch and share
        // Elements below.
        return;
      case BinaryType::Object:
        Record(RecordType::ArraySingleObject);
        I32(id);
        I32(length);
        break;
      case BinaryType::String:
        Record(RecordType::ArraySingleString);
        I32(id);
        I32(length);
        break;
      default:
        // Done before the BinaryArray record starts, so that TypeExtra finds the library known.
        if (element.binaryType == BinaryType::Class) LibraryId(element.library);
        Record(RecordType::BinaryArray);
        I32(id);
        U8(static_cast<uint8_t>(ArrayShape::Single));
        I32(1);  // rank
        I32(length);
        U8(static_cast<uint8_t>(element.binaryType));
        TypeExtra(element);
        break;
    }
    Elements(object.values);
  }

  // Above any 32-bit index, so string and object keys cannot collide, and kNothing is larger than
  // both.
  static constexpr uint64_t kStringKey = uint64_t{1} << 32;
  static constexpr uint64_t kNothing = ~uint64_t{0};

  const Graph& graph_;
  std::string out_;
  uint64_t previous_ = kNothing;
  int32_t nextId_ = 1;
  // Indexed like the graph's objects; 0 means not met yet, which is why nextId_ starts at 1.
  std::vector<int32_t> objectIds_;
  std::vector<int32_t> stringIds_;
  std::vector<uint32_t> queue_;
  std::unordered_map<const ClassType*, int32_t> metadata_;
  std::unordered_map<std::string, int32_t> libraries_;
  const std::string* lastLibrary_ = nullptr;  // node keys of an unordered_map stay put
  int32_t lastLibraryId_ = 0;
};

}  // namespace

std::string Writer::Write(const Graph& graph) { return Emitter(graph).Run(); }

}  // namespace engine::nrbf

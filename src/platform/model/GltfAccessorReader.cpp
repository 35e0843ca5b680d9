// Checked reading of glTF accessors: every element inside its buffer view and buffer.
#include "platform/model/GltfAccessorReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Turns one glTF accessor into a flat array of doubles, element after element, and throws
// GltfImportError as soon as a count, offset or index does not fit the data. Read works out the
// element shape, gets the byte range from View, checks the whole span against it and only then
// converts each number through Component. ApplySparse runs last, because it overwrites elements of
// an array that must already have its full size. The model is only read and nothing is kept
// between calls, so accessors can be read in any order.
std::vector<double> GltfAccessorReader::Read(int index, const std::string& what, int* componentsOut) const {
  if (index < 0 || static_cast<size_t>(index) >= model_.accessors.size())
    throw GltfImportError(what + " names accessor " + std::to_string(index) + ", which does not exist");
  const tinygltf::Accessor& a = model_.accessors[static_cast<size_t>(index)];
  const std::string name = "accessor " + std::to_string(index) + " (" + what + ")";
  const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (comps <= 0 || compSize <= 0) throw GltfImportError(name + " has an unknown element type");
  // Set before the data is looked at, so the caller has the width even when an accessor with no
  // elements returns early below. Null means the caller does not want it.
  if (componentsOut) *componentsOut = comps;
  const uint64_t count = a.count;
  std::vector<double> out;
  if (a.bufferView < 0) {
    // No data: zeros, unless sparse values fill some; still bounded by what the file can hold.
    if (!a.sparse.isSparse) throw GltfImportError(name + " has no buffer view");
    // 1 << 24 is 16,777,216 elements. No buffer length limits the count on this path, so without
    // the cap the assign below would take its size from the file's bare claim.
    if (count > (1u << 24)) throw GltfImportError(name + " declares " + std::to_string(count) + " elements");
    out.assign(count * static_cast<uint64_t>(comps), 0.0);
  } else {
    const uint8_t* base = nullptr;
    uint64_t stride = 0, available = 0;
    View(a.bufferView, name, &base, &available, &stride);
    const uint64_t elemSize = static_cast<uint64_t>(comps) * static_cast<uint64_t>(compSize);
    // Zero stands for tightly packed elements: a vec3 of floats then steps by 12 bytes. It also
    // keeps the division below from dividing by zero.
    if (stride == 0) stride = elemSize;
    if (stride < elemSize) throw GltfImportError(name + " has a stride smaller than its element");
    // Example for the check below: 100 bytes available, offset 4, stride 16, elements of 12 bytes.
    // Six elements need 5 * 16 + 12 = 92 of the 96 bytes left and pass; seven need 108 and are
    // refused.
    const uint64_t offset = a.byteOffset;
    // Must come before the check below, where count - 1 would wrap around to a huge unsigned
    // number.
    if (count == 0) return out;
    // count - 1 strides plus one element must fit; divided first so huge counts cannot overflow.
    if (offset > available || (count - 1) > (available - offset) / stride ||
        (count - 1) * stride + elemSize > available - offset) {
      throw GltfImportError(name + " declares " + std::to_string(count) +
                            " elements but its buffer view holds " + std::to_string(available) + " bytes");
    }
    out.resize(count * static_cast<uint64_t>(comps));
    for (uint64_t i = 0; i < count; ++i) {
      // Steps by the stride between elements but by the component size inside one, so interleaved
      // vertex data reads correctly.
      const uint8_t* p = base + offset + i * stride;
      for (int c = 0; c < comps; ++c)
        out[i * comps + c] = Component(p + c * compSize, a.componentType, a.normalized);
    }
  }
  if (a.sparse.isSparse) ApplySparse(a, name, comps, compSize, out);
  return out;
}

// Writes its three outputs only after the view, its buffer and its range have passed. The pointer
// leads into the model's own buffer, and a stride of 0 is handed on for the caller to interpret.
void GltfAccessorReader::View(int viewIndex, const std::string& name, const uint8_t** base, uint64_t* length,
                              uint64_t* stride) const {
  if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= model_.bufferViews.size())
    throw GltfImportError(name + " names buffer view " + std::to_string(viewIndex) +
                          ", which does not exist");
  const tinygltf::BufferView& v = model_.bufferViews[static_cast<size_t>(viewIndex)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= model_.buffers.size())
    throw GltfImportError(name + ": buffer view " + std::to_string(viewIndex) + " names a missing buffer");
  const tinygltf::Buffer& b = model_.buffers[static_cast<size_t>(v.buffer)];
  // The second test subtracts instead of adding, so a huge length cannot wrap. With 100 bytes and
  // offset 60, lengths up to 40 pass.
  if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
    throw GltfImportError(name + ": buffer view " + std::to_string(viewIndex) +
                          " runs past the end of buffer " + std::to_string(v.buffer) + " (" +
                          std::to_string(b.data.size()) + " bytes)");
  *base = b.data.data() + v.byteOffset;
  *length = v.byteLength;
  *stride = v.byteStride;
}

// Does no bounds check: the caller must have proved that the bytes exist. The memcpy calls allow
// for addresses that are not aligned to the type.
double GltfAccessorReader::Component(const uint8_t* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      int8_t v;
      std::memcpy(&v, p, 1);
      // -128 / 127 is about -1.008, so the lowest value is clamped to -1.
      return normalized ? std::max(v / 127.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? *p / 255.0 : *p;
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float v;
      std::memcpy(&v, p, 4);
      // NaN and infinity become 0. A NaN would slip through tests such as d < 0 || d >= n, since
      // both comparisons are false for it.
      return std::isfinite(v) ? v : 0.0;
    }
    default:
      return 0;
  }
}

// Replaces the elements of out that the sparse index list names. When an index appears twice, the
// later entry wins.
void GltfAccessorReader::ApplySparse(const tinygltf::Accessor& a, const std::string& name, int comps,
                                     int compSize, std::vector<double>& out) const {
  const auto& sp = a.sparse;
  if (sp.count < 0 || static_cast<uint64_t>(sp.count) > a.count)
    throw GltfImportError(name + " has more sparse entries than elements");
  const uint64_t n = static_cast<uint64_t>(sp.count);
  const uint8_t *ib = nullptr, *vb = nullptr;
  uint64_t il = 0, vl = 0, unused = 0;
  View(sp.indices.bufferView, name + " sparse indices", &ib, &il, &unused);
  View(sp.values.bufferView, name + " sparse values", &vb, &vl, &unused);
  const int isz = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(sp.indices.componentType));
  // Negative offsets are refused before the casts below, which would turn them into huge unsigned
  // values.
  if (isz <= 0 || sp.indices.byteOffset < 0 || sp.values.byteOffset < 0)
    throw GltfImportError(name + " has bad sparse indices");
  const uint64_t elem = static_cast<uint64_t>(comps) * static_cast<uint64_t>(compSize);
  const uint64_t io = static_cast<uint64_t>(sp.indices.byteOffset),
                 vo = static_cast<uint64_t>(sp.values.byteOffset);
  // Dividing the bytes left gives the number of entries that fit: 20 index bytes, offset 4 and
  // 2-byte indices allow 8. Neither divisor can be zero, since Read refuses empty element types
  // and isz was checked above.
  if (io > il || n > (il - io) / static_cast<uint64_t>(isz) || vo > vl || n > (vl - vo) / elem)
    throw GltfImportError(name + ": sparse entries run past their buffer views");
  for (uint64_t i = 0; i < n; ++i) {
    // Read as not normalised, so index 255 stays 255 and does not become 1.0. A double holds each
    // 32-bit index exactly.
    const auto target = static_cast<uint64_t>(Component(ib + io + i * isz, sp.indices.componentType, false));
    if (target >= a.count)
      throw GltfImportError(name + ": sparse index " + std::to_string(target) + " out of range");
    for (int c = 0; c < comps; ++c)
      out[target * comps + c] = Component(vb + vo + i * elem + c * compSize, a.componentType, a.normalized);
  }
}

}  // namespace engine

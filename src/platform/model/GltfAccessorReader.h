// Internal to the model module: checked reading of a glTF file's accessors for GltfImporter. A
// file may lie about every count, offset and stride; nothing is read before it is known to lie
// inside its buffer.
#pragma once

#ifndef TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE
#endif
#ifndef TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#endif
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tiny_gltf.h>
#include <vector>

namespace engine {

// A problem that makes the file unusable; caught once at the top of an import and turned into the
// error line.
struct GltfImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads accessor values as doubles (normalised integers become 0..1 or -1..1), checking that every
// element lies inside its buffer view and buffer, sparse parts included. Throws GltfImportError.
class GltfAccessorReader {
 public:
  explicit GltfAccessorReader(const tinygltf::Model& model) : model_(model) {}

  // `what` says who uses the accessor, for the error line.
  std::vector<double> Read(int index, const std::string& what, int* componentsOut) const;

 private:
  void View(int viewIndex, const std::string& name, const uint8_t** base, uint64_t* length,
            uint64_t* stride) const;
  static double Component(const uint8_t* p, int type, bool normalized);
  void ApplySparse(const tinygltf::Accessor& a, const std::string& name, int comps, int compSize,
                   std::vector<double>& out) const;

  const tinygltf::Model& model_;
};

}  // namespace engine

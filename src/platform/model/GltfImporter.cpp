// glTF to ModelAsset: accessors read with every bound checked, nodes, meshes and morph targets,
// materials and pictures, skins and clips, all turned into the engine's left-handed space by
// mirroring x (positions and normals negate x, rotations negate y and z, triangles flip winding).
#include "platform/model/GltfImporter.h"

#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/model/GltfAccessorReader.h"
#include "platform/model/ModelAsset.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneCatalog.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <nlohmann/json.hpp>

#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

// Files past this are refused before they are read (the largest model we ship is far below).
constexpr uintmax_t kMaxFileBytes = 256u << 20;
// Deeper node trees are refused: transforms and the hierarchy walks of the engine recurse by depth.
constexpr size_t kMaxNodeDepth = 256;

// Problems that make the file unusable are thrown as GltfImportError, caught once at the top and
// turned into the error line.
using ImportError = GltfImportError;

// The sRGB curve: linear 0.5 comes out at about 0.735. Input is clamped first, so brightness above
// 1 is cut to 1. Alpha does not go through here; ToEngineColor passes it on as it is.
float ToDisplay(float linear) {
  linear = std::clamp(linear, 0.0f, 1.0f);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}
// glTF colours are linear; the engine's material and vertex colours are display colours.
Color ToEngineColor(float r, float g, float b, float a) { return {ToDisplay(r), ToDisplay(g), ToDisplay(b), a}; }

// Reads three doubles in a row, so the caller must have checked that the data is three wide. It
// also serves for normals and morph offsets, since mirroring has no constant part.
Vector3 MirrorPoint(const double* v) {
  return {-static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
// Takes glTF's x, y, z, w order, while the glm constructor wants w first. A quarter turn about y,
// (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707), the same turn the other way; a turn about x
// stays as it is.
Quaternion MirrorRotation(double x, double y, double z, double w) {
  return glm::normalize(Quaternion(static_cast<float>(w), static_cast<float>(x), -static_cast<float>(y),
                                   -static_cast<float>(z)));
}
// S * m * S with S = diag(-1, 1, 1, 1): a matrix of the mirrored space.
Matrix4 MirrorMatrix(const Matrix4& m) {
  Matrix4 s(1.0f);
  s[0][0] = -1;
  // Negates the first row and the first column. The corner element lies in both and keeps its
  // sign, so a translation's x flips while a scale's x does not.
  return s * m * s;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Pictures: decoded by the engine's codec while tinygltf reads the file. An unreadable picture is a
// warning (the material shows its colour), not a reason to refuse the model.
struct PictureSink {
  // Indexed by glTF image number. A null entry is a picture that could not be decoded, and users
  // must test for it.
  std::vector<std::shared_ptr<Texture>> textures;
  // Collected while the file loads and logged by Builder::Build at its end, so a refused model
  // reports only its error.
  std::vector<std::string> warnings;
};

// Models made by the same scripts carry the same detail pictures: a picture whose bytes equal one
// already decoded (and still in use) is shared rather than decoded and uploaded again.
class SharedPictures {
 public:
  // Returns a living texture made from the same bytes, or null. The hash only narrows the search;
  // the full comparison decides, so two pictures with equal hashes are never mixed up.
  std::shared_ptr<Texture> Find(const unsigned char* bytes, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto range = entries_.equal_range(Hash(bytes, size));
    for (auto it = range.first; it != range.second;) {
      // Taking a strong reference here keeps the texture alive until it is returned, even if its
      // last other owner lets go meanwhile.
      auto texture = it->second.texture.lock();
      if (!texture) {
        // Entries of dead textures are dropped only when a lookup with the same hash passes them.
        // Erasing leaves the other iterators valid, so range.second can still end the loop.
        it = entries_.erase(it);
        continue;
      }
      if (it->second.bytes.size() == size && std::equal(bytes, bytes + size, it->second.bytes.begin())) return texture;
      ++it;
    }
    return nullptr;
  }
  // Does not look for an equal entry first. Two imports that both missed the same picture each add
  // their own, and later lookups return whichever match comes first.
  void Add(const unsigned char* bytes, size_t size, const std::shared_ptr<Texture>& texture) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.emplace(Hash(bytes, size), Entry{std::vector<unsigned char>(bytes, bytes + size), texture});
  }

 private:
  // Owns a copy of the encoded bytes for the comparison but holds the texture weakly, so being
  // listed here does not keep a picture in memory.
  struct Entry {
    std::vector<unsigned char> bytes;
    std::weak_ptr<Texture> texture;
  };
  // Each byte is xored in before the multiplication, which makes the order of the bytes count. The
  // product wraps at 64 bits, which is well defined for unsigned numbers.
  static uint64_t Hash(const unsigned char* bytes, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
  }
  std::mutex mutex_;
  std::unordered_multimap<uint64_t, Entry> entries_;
};

// One store for the whole process, built on first use. Imports on different threads share it,
// which is why Find and Add take the lock.
SharedPictures& Pictures() {
  static SharedPictures pictures;
  return pictures;
}

// Called by tinygltf for each picture it loads, with user pointing at the import's PictureSink. It
// returns true even for an unreadable picture, because false would make tinygltf fail the whole
// file.
bool DecodePicture(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                   const unsigned char* bytes, int size, void* user) {
  auto* sink = static_cast<PictureSink*>(user);
  if (index < 0) return true;
  // Slots skipped over by the resize stay null, so positions keep matching the image numbers.
  if (sink->textures.size() <= static_cast<size_t>(index)) sink->textures.resize(static_cast<size_t>(index) + 1);
  if (size > 0) {
    if (auto shared = Pictures().Find(bytes, static_cast<size_t>(size))) {
      // The shared texture keeps the name it got when it was first decoded; only the size is
      // copied to this file's image record.
      image->width = shared->Width();
      image->height = shared->Height();
      sink->textures[static_cast<size_t>(index)] = std::move(shared);
      return true;
    }
  }
  std::string why;
  // An empty picture never reaches the codec; why then stays empty and the warning says "empty".
  auto texture = size > 0 ? ImageCodec::Decode(std::vector<uint8_t>(bytes, bytes + size), &why) : nullptr;
  if (!texture) {
    sink->warnings.push_back("picture " + std::to_string(index) + " " + Quoted(image->name) + " unreadable: " +
                             (why.empty() ? "empty" : why));
  } else {
    texture->SetName(image->name.empty() ? "image " + std::to_string(index) : image->name);
    image->width = texture->Width();
    image->height = texture->Height();
    // Runs only after a successful decode, so a broken picture is tried again by the next import.
    // It must also stay ahead of the move below, which empties texture.
    Pictures().Add(bytes, static_cast<size_t>(size), texture);
  }
  sink->textures[static_cast<size_t>(index)] = std::move(texture);
  return true;
}

// External files of a .gltf: only from inside its own folder, and never written.
struct Folder {
  std::filesystem::path root;
};

// Both paths are resolved first, so ".." and links are followed before the comparison. It then
// goes part by part: with root /a/hero, the path /a/hero/../x.bin resolves to /a/x.bin and is
// refused, and /a/hero2/x.bin is refused too although its text starts the same.
bool InsideFolder(const Folder& f, const std::string& path, std::filesystem::path* out) {
  // A model imported from memory without a base folder has no place to read from, so each external
  // file is refused.
  if (f.root.empty()) return false;
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(f.root, ec);
  if (ec) return false;
  const auto full = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec) return false;
  auto r = root.begin(), p = full.begin();
  for (; r != root.end(); ++r, ++p) {
    // The end test has to come first: a path shorter than the root would otherwise be read past
    // its last part.
    if (p == full.end() || *r != *p) return false;
  }
  if (out) *out = full;
  return true;
}

bool FileExistsInFolder(const std::string& path, void* user) {
  std::filesystem::path full;
  return InsideFolder(*static_cast<Folder*>(user), path, &full) && std::filesystem::is_regular_file(full);
}
// Returns the path untouched, so "~" and environment variables in a file name are not expanded.
std::string ExpandPath(const std::string& path, void*) { return path; }
// Tests the folder again on its own account and does not count on FileExistsInFolder having been
// asked first. Messages are appended to err, which may already hold text.
bool ReadFileInFolder(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  std::filesystem::path full;
  if (!InsideFolder(*static_cast<Folder*>(user), path, &full)) {
    if (err) *err += "refused to read " + path + " (outside the model's folder)\n";
    return false;
  }
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(full, ec);
  // The same limit as for the model file holds for each external buffer or picture, and it is
  // tested before memory is taken for it.
  if (ec || size > kMaxFileBytes) {
    if (err) *err += "cannot read " + path + "\n";
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  out->resize(static_cast<size_t>(size));
  // A file that yields fewer bytes than its reported size counts as unreadable, so a half-filled
  // buffer is not passed on as a success.
  if (!in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size))) {
    if (err) *err += "cannot read " + path + "\n";
    return false;
  }
  return true;
}
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "model import never writes files\n";
  return false;
}

// Converts one loaded model and is meant for a single Build call, since bindposes_ only grows. The
// model and the picture sink are held by reference and must outlive it. Output materials, nodes,
// skins and meshes keep the glTF numbering, so an index from the file can be used on the results
// directly.
class Builder {
 public:
  Builder(const tinygltf::Model& model, const std::string& label, PictureSink& pictures)
      : m_(model), label_(label), reader_(model), pictures_(pictures) {}

  // The order matters: materials look up textures, meshes need materials, the nodes' skin choices
  // and the skins' bind poses, and clips need the unique node names. An ImportError from any step
  // passes through to Import, and the partly built asset is dropped.
  std::shared_ptr<ModelAsset> Build() {
    out_ = std::make_shared<ModelAsset>();
    out_->file = label_;
    out_->SetName(label_);
    out_->textures = pictures_.textures;
    BuildMaterials();
    BuildNodes();
    BuildSkins();
    BuildMeshes();
    BuildClips();
    for (const std::string& w : pictures_.warnings) Log::Warning(label_ + ": " + w);
    return out_;
  }

 private:
  // Pushes one material for each source material, even when parts of it are missing, because
  // primitives refer to them by position.
  void BuildMaterials() {
    for (size_t i = 0; i < m_.materials.size(); ++i) {
      const tinygltf::Material& src = m_.materials[i];
      auto mat = std::make_shared<Material>();
      mat->SetName(label_ + "/" + (src.name.empty() ? "material " + std::to_string(i) : src.name));
      const auto& f = src.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) mat->SetColor(ToEngineColor(float(f[0]), float(f[1]), float(f[2]), float(f[3])));
      // The reference goes from material to texture to image, and each index is checked. A break
      // anywhere, or a picture that failed to decode, leaves the material with just its colour.
      const int tex = src.pbrMetallicRoughness.baseColorTexture.index;
      if (tex >= 0 && static_cast<size_t>(tex) < m_.textures.size()) {
        const tinygltf::Texture& t = m_.textures[static_cast<size_t>(tex)];
        if (t.source >= 0 && static_cast<size_t>(t.source) < out_->textures.size() &&
            out_->textures[static_cast<size_t>(t.source)]) {
          auto texture = out_->textures[static_cast<size_t>(t.source)];
          if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < m_.samplers.size()) {
            const tinygltf::Sampler& s = m_.samplers[static_cast<size_t>(t.sampler)];
            // A sampler that names no magnifying filter counts as linear; only an explicit
            // "nearest" turns it off.
            texture->filterLinear = s.magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
            // Only the horizontal wrap mode is looked at, and anything other than clamp-to-edge
            // gives false.
            texture->clampEdges = s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
            // No minifying filter given, or one that reads the mip chain.
            texture->mipmaps = s.minFilter == -1 || s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR ||
                               s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST ||
                               s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR ||
                               s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST;
          } else {
            texture->clampEdges = false;  // glTF's default sampler repeats
            texture->mipmaps = true;
          }
          mat->SetMainTexture(texture);
        }
      }
      // Cut-out materials are treated like blended ones; the file's alpha cutoff is not read.
      if (src.alphaMode == "BLEND" || src.alphaMode == "MASK") mat->SetMode(MaterialMode::Transparent);
      mat->SetDoubleSided(src.doubleSided);
      if (src.extensions.count("KHR_materials_unlit")) mat->SetUnlit(true);
      // glTF's default emission is black. Setting the colour only when a channel is above zero
      // leaves the property untouched on materials that do not glow.
      if (src.emissiveFactor.size() == 3 && (src.emissiveFactor[0] > 0 || src.emissiveFactor[1] > 0 ||
                                             src.emissiveFactor[2] > 0)) {
        mat->SetColor("_EmissionColor", ToEngineColor(float(src.emissiveFactor[0]), float(src.emissiveFactor[1]),
                                                      float(src.emissiveFactor[2]), 1));
      }
      out_->materials.push_back(std::move(mat));
    }
  }

  // Works in passes: copy each node's own data, link children to parents, prove that the links
  // form trees of limited depth, then pick the roots. The later passes rely on the parent links
  // being complete.
  void BuildNodes() {
    const size_t n = m_.nodes.size();
    out_->nodes.resize(n);
    // Counts the uses of each source name. Three nodes called "Arm" become "Arm", "Arm 2" and "Arm
    // 3": the first finds 0 and keeps its name, the second finds 1, raises it to 2 and appends
    // that.
    std::map<std::string, int> seen;
    for (size_t i = 0; i < n; ++i) {
      const tinygltf::Node& src = m_.nodes[i];
      ModelNode& node = out_->nodes[i];
      std::string name = src.name.empty() ? "Node " + std::to_string(i) : src.name;
      // Clips and bones find nodes by name, so names are made unique.
      if (int& count = seen[name]; count++ > 0) name += " " + std::to_string(count);
      node.name = name;
      // A node has either a matrix or separate translation, rotation and scale; a full matrix
      // takes precedence.
      if (src.matrix.size() == 16) {
        Matrix4 mat;
        // Both glTF and glm store matrices column by column, so element c * 4 + r goes to
        // mat[c][r] without transposing.
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r) mat[c][r] = static_cast<float>(src.matrix[static_cast<size_t>(c * 4 + r)]);
        // Mirrored before it is taken apart, so the position, rotation and scale that come out
        // need no further sign changes.
        mat = MirrorMatrix(mat);
        Vector3 skew;
        Vector4 perspective;
        Quaternion q;
        // A matrix that cannot be taken apart, for example one with a zero scale, leaves the
        // rotation at its default. Skew and perspective are dropped, as a node has nowhere to keep
        // them.
        if (glm::decompose(mat, node.scale, q, node.position, skew, perspective)) node.rotation = glm::normalize(q);
      } else {
        if (src.translation.size() == 3) node.position = MirrorPoint(src.translation.data());
        if (src.rotation.size() == 4)
          node.rotation = MirrorRotation(src.rotation[0], src.rotation[1], src.rotation[2], src.rotation[3]);
        // Scale needs no mirroring: the two sign flips on the x axis cancel out.
        if (src.scale.size() == 3)
          node.scale = {float(src.scale[0]), float(src.scale[1]), float(src.scale[2])};
      }
      // A reference to a missing mesh or skin becomes -1 here and is not an error, so BuildMeshes
      // can index by any value that is not negative.
      node.mesh = src.mesh >= 0 && static_cast<size_t>(src.mesh) < m_.meshes.size() ? src.mesh : -1;
      node.skin = src.skin >= 0 && static_cast<size_t>(src.skin) < m_.skins.size() ? src.skin : -1;
      // glTF weights run 0..1 and the engine's are percentages: 0.25 becomes 25. Mesh weights and
      // weight channels of clips are scaled the same way and must stay in step.
      for (double w : src.weights) node.weights.push_back(static_cast<float>(w * 100.0));
    }
    for (size_t i = 0; i < n; ++i) {
      for (int c : m_.nodes[i].children) {
        if (c < 0 || static_cast<size_t>(c) >= n) throw ImportError("node " + Quoted(out_->nodes[i].name) + " has a missing child");
        // A parent that is already set also catches a child listed twice by the same node. The
        // second test refuses a node that names itself.
        if (out_->nodes[static_cast<size_t>(c)].parent >= 0 || static_cast<size_t>(c) == i)
          throw ImportError("node " + Quoted(out_->nodes[static_cast<size_t>(c)].name) + " has two parents");
        out_->nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
      }
    }
    // A cycle would make every node of it have a parent: walk up, at most n steps. Depths are
    // remembered, so the walk stays linear on long chains.
    std::vector<int> depth(n, -1);
    // Each walk climbs until it passes a root or meets a node of known depth, then fills in depths
    // from the top down. For a chain 0, 1, 2 started at node 2, the path is 2, 1, 0, and unwinding
    // it gives node 0 depth 0, node 1 depth 1 and node 2 depth 2.
    for (size_t i = 0; i < n; ++i) {
      std::vector<int> path;
      int p = static_cast<int>(i);
      while (p >= 0 && depth[static_cast<size_t>(p)] < 0) {
        // There are only n nodes, so a longer path must have visited one twice.
        if (path.size() > n) throw ImportError("the node tree has a cycle at " + Quoted(out_->nodes[i].name));
        path.push_back(p);
        p = out_->nodes[static_cast<size_t>(p)].parent;
      }
      // Starts at -1 above a root so that the increment gives the root depth 0. When node i was
      // already measured, the path is empty and d is simply its depth.
      int d = p >= 0 ? depth[static_cast<size_t>(p)] : -1;
      for (auto it = path.rbegin(); it != path.rend(); ++it) depth[static_cast<size_t>(*it)] = ++d;
      // Depth 256 still passes, 257 does not.
      if (static_cast<size_t>(d) > kMaxNodeDepth)
        throw ImportError("nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    }
    // A file that names no default scene uses its first one.
    const int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (static_cast<size_t>(scene) < m_.scenes.size()) {
      for (int r : m_.scenes[static_cast<size_t>(scene)].nodes) {
        // A scene entry that has a parent is left out, because it is already reached through that
        // parent and would otherwise appear twice.
        if (r >= 0 && static_cast<size_t>(r) < n && out_->nodes[static_cast<size_t>(r)].parent < 0)
          out_->roots.push_back(r);
      }
    } else {
      // Without a usable scene, each node that has no parent becomes a root, so nothing in the
      // file is lost.
      for (size_t i = 0; i < n; ++i) {
        if (out_->nodes[i].parent < 0) out_->roots.push_back(static_cast<int>(i));
      }
    }
  }

  void BuildSkins() {
    for (size_t s = 0; s < m_.skins.size(); ++s) {
      const tinygltf::Skin& src = m_.skins[s];
      ModelSkin skin;
      skin.name = src.name;
      skin.skeleton = src.skeleton;
      // The order is kept as it is: JOINTS_0 values in the vertices are positions in this list,
      // not node numbers.
      for (int j : src.joints) {
        if (j < 0 || static_cast<size_t>(j) >= m_.nodes.size())
          throw ImportError("skin " + std::to_string(s) + " names a missing joint node " + std::to_string(j));
        skin.joints.push_back(j);
      }
      // Identity matrices stand when the skin gives no inverse bind matrices, which is glTF's rule
      // for that case.
      std::vector<Matrix4> ibm(skin.joints.size(), Matrix4(1.0f));
      if (src.inverseBindMatrices >= 0) {
        int comps = 0;
        const auto v = reader_.Read(src.inverseBindMatrices, "inverse bind matrices of skin " + std::to_string(s), &comps);
        // Surplus matrices are ignored; too few would leave joints without one. The width test
        // ensures that the sixteen values per joint read below really form one matrix.
        if (comps != 16 || v.size() / 16 < skin.joints.size())
          throw ImportError("skin " + std::to_string(s) + " has fewer inverse bind matrices than joints");
        for (size_t j = 0; j < skin.joints.size(); ++j) {
          Matrix4 mat;
          for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) mat[c][r] = static_cast<float>(v[j * 16 + static_cast<size_t>(c * 4 + r)]);
          // Mirroring the inverse gives the inverse of the mirrored matrix, so these can be
          // converted directly without inverting twice.
          ibm[j] = MirrorMatrix(mat);
        }
      }
      // BuildPrimitive stores joint numbers as 16-bit values, so a longer list could not be
      // addressed.
      if (skin.joints.size() > 65535) throw ImportError("skin " + std::to_string(s) + " has too many joints");
      bindposes_.push_back(std::move(ibm));
      out_->skins.push_back(std::move(skin));
    }
  }

  void BuildMeshes() {
    // Which skin draws each mesh: its primitives carry that skin's bind poses.
    std::vector<int> skinOf(m_.meshes.size(), -1);
    for (const ModelNode& node : out_->nodes) {
      // When several nodes draw the same mesh with different skins, the first node in file order
      // decides.
      if (node.mesh >= 0 && node.skin >= 0 && skinOf[static_cast<size_t>(node.mesh)] < 0)
        skinOf[static_cast<size_t>(node.mesh)] = node.skin;
    }
    for (size_t i = 0; i < m_.meshes.size(); ++i) {
      const tinygltf::Mesh& src = m_.meshes[i];
      ModelMesh mesh;
      mesh.name = src.name.empty() ? "Mesh " + std::to_string(i) : src.name;
      // Exporters commonly keep morph target names in this extra. An entry that is not a string is
      // held as an empty name so that later names keep their positions; BuildPrimitive fills in
      // the blanks.
      if (src.extras.Has("targetNames") && src.extras.Get("targetNames").IsArray()) {
        const tinygltf::Value& names = src.extras.Get("targetNames");
        for (size_t t = 0; t < names.ArrayLen(); ++t)
          mesh.targetNames.push_back(names.Get(static_cast<int>(t)).IsString() ? names.Get(static_cast<int>(t)).Get<std::string>() : "");
      }
      for (double w : src.weights) mesh.weights.push_back(static_cast<float>(w * 100.0));
      for (size_t p = 0; p < src.primitives.size(); ++p) {
        const std::string where = "mesh " + Quoted(mesh.name) + " primitive " + std::to_string(p);
        // The mesh goes in by reference because BuildPrimitive may add to its list of target
        // names.
        auto prim = BuildPrimitive(src.primitives[p], where, mesh, skinOf[i]);
        // A null mesh marks a primitive that was skipped. Positions in the result can therefore
        // differ from those in the file, while messages and name suffixes use the file's number.
        if (prim.mesh) {
          prim.mesh->SetName(label_ + "/" + mesh.name + (src.primitives.size() > 1 ? "/" + std::to_string(p) : ""));
          mesh.primitives.push_back(std::move(prim));
        }
      }
      out_->meshes.push_back(std::move(mesh));
    }
  }

  // Builds one drawable mesh. The POSITION count sets the number of vertices, and each other
  // vertex attribute that is used must match it. Indices are checked before triangles are formed.
  // A malformed primitive throws, while points and lines only log a warning and give an empty
  // result.
  ModelPrimitive BuildPrimitive(const tinygltf::Primitive& src, const std::string& where, ModelMesh& mesh, int skin) {
    ModelPrimitive out;
    // A primitive without a mode draws triangles, as glTF defines.
    const int mode = src.mode < 0 ? TINYGLTF_MODE_TRIANGLES : src.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) {
      Log::Warning(label_ + ": " + where + " draws points or lines; skipped");
      return out;
    }
    // Gives the accessor number of an attribute, or -1 when the primitive lacks it.
    auto attr = [&](const char* key) -> int {
      auto it = src.attributes.find(key);
      return it == src.attributes.end() ? -1 : it->second;
    };
    if (attr("POSITION") < 0) throw ImportError(where + " has no POSITION");
    int comps = 0;
    const auto pos = reader_.Read(attr("POSITION"), "POSITION of " + where, &comps);
    if (comps != 3) throw ImportError(where + ": POSITION is not 3D");
    const size_t n = pos.size() / 3;
    // Refuses an attribute whose length does not fit n vertices; the loops below index by vertex
    // without further checks.
    auto sameCount = [&](const std::vector<double>& v, int c, const char* key) {
      if (v.size() != n * static_cast<size_t>(c))
        throw ImportError(where + ": " + key + " has " + std::to_string(v.size() / std::max(c, 1)) + " elements for " +
                          std::to_string(n) + " vertices");
    };
    std::vector<Vector3> vertices(n);
    for (size_t v = 0; v < n; ++v) vertices[v] = MirrorPoint(&pos[v * 3]);
    auto result = std::make_shared<Mesh>();
    result->SetVertices(vertices);
    bool haveNormals = false;
    if (attr("NORMAL") >= 0) {
      const auto nrm = reader_.Read(attr("NORMAL"), "NORMAL of " + where, &comps);
      if (comps != 3) throw ImportError(where + ": NORMAL is not 3D");
      sameCount(nrm, 3, "NORMAL");
      std::vector<Vector3> normals(n);
      for (size_t v = 0; v < n; ++v) {
        const Vector3 nv = MirrorPoint(&nrm[v * 3]);
        const float len = glm::length(nv);
        // A normal too short to have a direction is replaced by up, which avoids dividing by a
        // length near zero.
        normals[v] = len > 1e-8f ? nv / len : math::Up();
      }
      result->SetNormals(std::move(normals));
      haveNormals = true;
    }
    if (attr("TEXCOORD_0") >= 0) {
      const auto uv = reader_.Read(attr("TEXCOORD_0"), "TEXCOORD_0 of " + where, &comps);
      if (comps != 2) throw ImportError(where + ": TEXCOORD_0 is not 2D");
      sameCount(uv, 2, "TEXCOORD_0");
      std::vector<Vector2> uvs(n);
      // Pictures are stored bottom row first: v runs up.
      for (size_t v = 0; v < n; ++v) uvs[v] = {static_cast<float>(uv[v * 2]), 1.0f - static_cast<float>(uv[v * 2 + 1])};
      result->SetUv(std::move(uvs));
    }
    if (attr("COLOR_0") >= 0) {
      const auto col = reader_.Read(attr("COLOR_0"), "COLOR_0 of " + where, &comps);
      if (comps != 3 && comps != 4) throw ImportError(where + ": COLOR_0 is neither RGB nor RGBA");
      sameCount(col, comps, "COLOR_0");
      std::vector<Color> colors(n);
      for (size_t v = 0; v < n; ++v) {
        const double* c = &col[v * static_cast<size_t>(comps)];
        // Three-part colours have no alpha and count as opaque.
        colors[v] = ToEngineColor(float(c[0]), float(c[1]), float(c[2]), comps == 4 ? float(c[3]) : 1.0f);
      }
      result->SetColors(std::move(colors));
    }
    // Triangles, flipped: mirroring turns the winding around.
    std::vector<uint32_t> tri;
    // The vertex numbers in drawing order, before they are split into triangles. Lists, strips and
    // fans all start from it.
    std::vector<uint32_t> order;
    if (src.indices >= 0) {
      const auto idx = reader_.Read(src.indices, "indices of " + where, &comps);
      if (comps != 1) throw ImportError(where + ": indices are not scalars");
      order.reserve(idx.size());
      for (double d : idx) {
        // Tested while still a double, before the cast. This keeps each stored index below the
        // vertex count, whatever integer type the file used.
        if (d < 0 || d >= static_cast<double>(n))
          throw ImportError(where + ": index " + std::to_string(static_cast<long long>(d)) + " past the " +
                            std::to_string(n) + " vertices");
        order.push_back(static_cast<uint32_t>(d));
      }
    } else {
      // Without an index list the vertices are drawn in stored order: 0, 1, 2 and so on.
      order.resize(n);
      for (size_t v = 0; v < n; ++v) order[v] = static_cast<uint32_t>(v);
    }
    // Swaps the last two corners, so triangle 0, 1, 2 is stored as 0, 2, 1.
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
      tri.push_back(a);
      tri.push_back(c);
      tri.push_back(b);
    };
    if (mode == TINYGLTF_MODE_TRIANGLES) {
      // One or two indices left over at the end form no triangle and are ignored. Writing the test
      // as k + 2 also keeps it correct for an empty list, where size() - 2 would wrap.
      for (size_t k = 0; k + 2 < order.size(); k += 3) add(order[k], order[k + 1], order[k + 2]);
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
      // In a strip each second triangle runs the other way round, so its first two corners are
      // swapped to match. Vertices 0, 1, 2, 3 give (0, 1, 2) and (2, 1, 3) before the mirror flip
      // in add.
      for (size_t k = 0; k + 2 < order.size(); ++k) {
        if (k % 2 == 0) add(order[k], order[k + 1], order[k + 2]);
        else add(order[k + 1], order[k], order[k + 2]);
      }
    } else {
      // All triangles of a fan share the first vertex: 0, 1, 2, 3 give (0, 1, 2) and (0, 2, 3).
      for (size_t k = 1; k + 1 < order.size(); ++k) add(order[0], order[k], order[k + 1]);
    }
    result->SetTriangles(std::move(tri));
    // Has to follow SetTriangles, since normals are worked out from the faces, with the flipped
    // winding already in place.
    if (!haveNormals) result->RecalculateNormals();

    // Skin: up to four joints per vertex, weights normalised.
    if (attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0 && skin >= 0) {
      // Reached only when some node draws this mesh with a skin. Otherwise joints and weights in
      // the file are ignored and the mesh stays rigid.
      const size_t jointCount = out_->skins[static_cast<size_t>(skin)].joints.size();
      const auto joints = reader_.Read(attr("JOINTS_0"), "JOINTS_0 of " + where, &comps);
      if (comps != 4) throw ImportError(where + ": JOINTS_0 is not 4 wide");
      sameCount(joints, 4, "JOINTS_0");
      const auto weights = reader_.Read(attr("WEIGHTS_0"), "WEIGHTS_0 of " + where, &comps);
      if (comps != 4) throw ImportError(where + ": WEIGHTS_0 is not 4 wide");
      sameCount(weights, 4, "WEIGHTS_0");
      std::vector<BoneWeight> bw(n);
      for (size_t v = 0; v < n; ++v) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
          const double j = joints[v * 4 + static_cast<size_t>(k)];
          // Negative weights count as zero, so they can neither pull a vertex the wrong way nor
          // shrink the sum.
          const float w = std::max(0.0f, static_cast<float>(weights[v * 4 + static_cast<size_t>(k)]));
          // The joint number is checked only where it has weight. A stray number beside a zero
          // weight is harmless and is stored as joint 0.
          if (w > 0 && (j < 0 || j >= static_cast<double>(jointCount)))
            throw ImportError(where + ": vertex " + std::to_string(v) + " names joint " +
                              std::to_string(static_cast<long long>(j)) + " of a skin with " +
                              std::to_string(jointCount));
          bw[v].index[k] = w > 0 ? static_cast<uint16_t>(j) : 0;
          bw[v].weight[k] = w;
          sum += w;
        }
        if (sum > 0) {
          // Makes the four weights add up to 1: 0.5, 0.25, 0.25, 0.25 sum to 1.25 and become 0.4,
          // 0.2, 0.2, 0.2.
          for (float& w : bw[v].weight) w /= sum;
        } else {
          bw[v].weight[0] = 1;  // unweighted vertices follow the first joint
        }
      }
      result->SetBoneWeights(std::move(bw));
      // Copied, not moved, because other primitives and meshes can use the same skin.
      result->SetBindposes(bindposes_[static_cast<size_t>(skin)]);
    }

    // Morph targets: position (and normal) offsets per vertex.
    for (size_t t = 0; t < src.targets.size(); ++t) {
      const auto& target = src.targets[t];
      // Position offsets start at zero, so a target that moves no vertices still takes its place
      // and later targets keep their numbers. The normal offsets stay empty unless usable ones are
      // found.
      std::vector<Vector3> dv(n, Vector3(0)), dn;
      if (auto it = target.find("POSITION"); it != target.end()) {
        const auto d = reader_.Read(it->second, "morph target " + std::to_string(t) + " of " + where, &comps);
        if (comps != 3) throw ImportError(where + ": morph target " + std::to_string(t) + " is not 3D");
        sameCount(d, 3, "a morph target");
        for (size_t v = 0; v < n; ++v) dv[v] = MirrorPoint(&d[v * 3]);
      }
      // Normal offsets are changes to the file's own normals, so they are skipped when those were
      // missing and had to be calculated.
      if (auto it = target.find("NORMAL"); it != target.end() && haveNormals) {
        const auto d = reader_.Read(it->second, "morph normals " + std::to_string(t) + " of " + where, &comps);
        // Normal offsets of the wrong size are left out quietly, unlike position offsets, which
        // make the import fail.
        if (comps == 3 && d.size() == n * 3) {
          dn.resize(n);
          for (size_t v = 0; v < n; ++v) dn[v] = MirrorPoint(&d[v * 3]);
        }
      }
      // Missing names are filled in on the mesh itself, so its later primitives give the same
      // target the same name.
      if (mesh.targetNames.size() <= t) mesh.targetNames.resize(t + 1);
      if (mesh.targetNames[t].empty()) mesh.targetNames[t] = "target " + std::to_string(t);
      result->AddBlendShape(mesh.targetNames[t], std::move(dv), std::move(dn));
    }
    out.mesh = result;
    // A primitive with no material, or a number past the list, keeps an empty material and is
    // still drawn from the same mesh data.
    if (src.material >= 0 && static_cast<size_t>(src.material) < out_->materials.size())
      out.material = out_->materials[static_cast<size_t>(src.material)];
    return out;
  }

  // Converts each animation to a clip whose channels find their node by name. It relies on
  // BuildNodes having made the names unique and having stored them.
  void BuildClips() {
    for (size_t a = 0; a < m_.animations.size(); ++a) {
      const tinygltf::Animation& src = m_.animations[a];
      auto clip = std::make_shared<AnimationClip>();
      clip->SetName(src.name.empty() ? "Clip " + std::to_string(a) : src.name);
      for (size_t c = 0; c < src.channels.size(); ++c) {
        const tinygltf::AnimationChannel& ch = src.channels[c];
        const std::string where = "clip " + Quoted(clip->Name()) + " channel " + std::to_string(c);
        // A channel without a valid node has nothing to move and is skipped, while a missing
        // sampler is an error.
        if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= out_->nodes.size()) continue;
        if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= src.samplers.size())
          throw ImportError(where + " names a missing sampler");
        const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(ch.sampler)];
        ClipChannel out;
        out.target = out_->nodes[static_cast<size_t>(ch.target_node)].name;
        if (ch.target_path == "translation") {
          out.property = ClipProperty::Translation;
        } else if (ch.target_path == "rotation") {
          out.property = ClipProperty::Rotation;
        } else if (ch.target_path == "scale") {
          out.property = ClipProperty::Scale;
        } else if (ch.target_path == "weights") {
          out.property = ClipProperty::Weights;
        } else {
          continue;  // pointer paths of extensions: not ours
        }
        // Linear is glTF's default and also covers any name not recognised here.
        out.interpolation = s.interpolation == "STEP"          ? ClipInterpolation::Step
                            : s.interpolation == "CUBICSPLINE" ? ClipInterpolation::CubicSpline
                                                               : ClipInterpolation::Linear;
        int comps = 0;
        const auto times = reader_.Read(s.input, "times of " + where, &comps);
        if (comps != 1 || times.empty()) throw ImportError(where + ": key times are not a list of numbers");
        // Equal neighbouring times are accepted; only a step backwards is refused.
        for (size_t k = 1; k < times.size(); ++k) {
          if (times[k] < times[k - 1]) throw ImportError(where + ": key times go backwards");
        }
        const auto values = reader_.Read(s.output, "values of " + where, &comps);
        // A cubic spline stores three groups for each key: incoming tangent, value and outgoing
        // tangent.
        const size_t groups = out.interpolation == ClipInterpolation::CubicSpline ? 3 : 1;
        // Derived from the total, because weights are stored as single numbers, one per target and
        // key. Ten linear weight values over two keys give 5 per key; 24 values of a cubic
        // rotation over two keys give 24 / (2 * 3) = 4. The check for empty times above keeps the
        // divisor from being zero.
        const size_t perKey = values.size() / (times.size() * groups);
        // Multiplying back shows whether the division left a remainder, which would mean an
        // incomplete key.
        if (perKey == 0 || perKey * times.size() * groups != values.size())
          throw ImportError(where + ": " + std::to_string(values.size()) + " values do not fit " +
                            std::to_string(times.size()) + " keys");
        out.components = static_cast<int>(perKey);
        // Weights may have any number of values per key, since that depends on the mesh's targets.
        if ((out.property == ClipProperty::Rotation && perKey != 4) ||
            ((out.property == ClipProperty::Translation || out.property == ClipProperty::Scale) && perKey != 3))
          throw ImportError(where + ": wrong number of values per key");
        out.times.assign(times.begin(), times.end());
        out.values.resize(values.size());
        // Goes group by group, so the tangents of a cubic spline are mirrored and scaled along
        // with the values.
        for (size_t i = 0; i < values.size(); i += perKey) {
          for (size_t k = 0; k < perKey; ++k) out.values[i + k] = static_cast<float>(values[i + k]);
          if (out.property == ClipProperty::Translation) {
            out.values[i] = -out.values[i];
          } else if (out.property == ClipProperty::Rotation) {
            // The same sign changes as MirrorRotation, but without normalising: a tangent is not a
            // unit quaternion, and changing its length would bend the curve.
            out.values[i + 1] = -out.values[i + 1];
            out.values[i + 2] = -out.values[i + 2];
          } else if (out.property == ClipProperty::Weights) {
            for (size_t k = 0; k < perKey; ++k) out.values[i + k] *= 100.0f;
          }
        }
        clip->channels.push_back(std::move(out));
      }
      // Comes after the last channel has been added, so that the length can take all of them into
      // account.
      clip->RecalculateLength();
      ReadEvents(src.extras, *clip);
      out_->clips.push_back(std::move(clip));
    }
  }

  // Reads the optional "events" list in the animation's extras. An entry without a numeric time or
  // without a function is skipped, and optional parameters of the wrong type keep their defaults;
  // none of this refuses the model.
  static void ReadEvents(const tinygltf::Value& extras, AnimationClip& clip) {
    if (!extras.IsObject() || !extras.Has("events") || !extras.Get("events").IsArray()) return;
    const tinygltf::Value& list = extras.Get("events");
    for (size_t i = 0; i < list.ArrayLen(); ++i) {
      const tinygltf::Value& e = list.Get(static_cast<int>(i));
      if (!e.IsObject() || !e.Has("time") || !e.Get("time").IsNumber() || !e.Has("function")) continue;
      AnimationEvent ev;
      ev.time = static_cast<float>(e.Get("time").GetNumberAsDouble());
      if (e.Get("function").IsString()) ev.functionName = e.Get("function").Get<std::string>();
      if (e.Has("string") && e.Get("string").IsString()) ev.stringParameter = e.Get("string").Get<std::string>();
      if (e.Has("float") && e.Get("float").IsNumber()) ev.floatParameter = static_cast<float>(e.Get("float").GetNumberAsDouble());
      if (e.Has("int") && e.Get("int").IsNumber()) ev.intParameter = e.Get("int").GetNumberAsInt();
      clip.AddEvent(std::move(ev));
    }
  }

  const tinygltf::Model& m_;
  std::string label_;
  GltfAccessorReader reader_;
  PictureSink& pictures_;
  std::shared_ptr<ModelAsset> out_;
  // Mirrored inverse bind matrices, one list per skin at the same index as out_->skins. BuildSkins
  // fills both together and BuildPrimitive reads them.
  std::vector<std::vector<Matrix4>> bindposes_;
};

// The side file: {"events": {"Clip": [{"time": 0.5, "function": "Step", "string": "Left"}]},
//                 "humanoid": {"Hips": "pelvis", ...}, "loop": {"Clip": false}}
void ReadSideFile(const std::filesystem::path& path, const std::string& label, ModelAsset& model) {
  // The side file is optional, so one that cannot be opened is passed over without a message.
  std::ifstream in(path);
  if (!in) return;
  nlohmann::json doc;
  try {
    // The last two arguments keep exceptions on, which the catch below needs, and allow comments
    // in the JSON.
    doc = nlohmann::json::parse(in, nullptr, true, true);
  } catch (const std::exception& e) {
    Log::Error(label + ": side file " + path.filename().string() + " is not valid JSON: " + e.what());
    return;
  }
  if (!doc.is_object()) return;
  if (auto ev = doc.find("events"); ev != doc.end() && ev->is_object()) {
    for (auto it = ev->begin(); it != ev->end(); ++it) {
      // These events are added to those ReadEvents may already have taken from the glTF file; they
      // do not replace them.
      auto clip = model.FindClip(it.key());
      if (!clip) {
        Log::Error(label + ": side file names events of a clip " + Quoted(it.key()) + " the model does not have");
        continue;
      }
      if (!it->is_array()) continue;
      for (const auto& e : *it) {
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number()) continue;
        AnimationEvent event;
        event.time = e["time"].get<float>();
        event.functionName = e.value("function", "");
        event.stringParameter = e.value("string", "");
        event.floatParameter = e.value("float", 0.0f);
        event.intParameter = e.value("int", 0);
        clip->AddEvent(std::move(event));
      }
    }
  }
  if (auto h = doc.find("humanoid"); h != doc.end() && h->is_object()) {
    for (auto it = h->begin(); it != h->end(); ++it) {
      // Stored as pairs of key and value, without checking that the model has a node of that name.
      if (it->is_string()) model.humanoid.emplace_back(it.key(), it->get<std::string>());
    }
  }
  if (auto l = doc.find("loop"); l != doc.end() && l->is_object()) {
    for (auto it = l->begin(); it != l->end(); ++it) {
      // A clip the model does not have is passed over silently here, unlike under "events", where
      // it is logged.
      if (auto clip = model.FindClip(it.key()); clip && it->is_boolean()) clip->loop = it->get<bool>();
    }
  }
}

}  // namespace

// Recognises the format, lets tinygltf parse it with the callbacks above, checks version and
// extensions, then hands the result to Builder. Problems in the file come back as null with one
// error line, not as an exception. error may be null when the caller does not want the text.
std::shared_ptr<ModelAsset> GltfImporter::Import(const std::vector<uint8_t>& bytes, const std::string& label,
                                                 const std::filesystem::path& baseDir, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<ModelAsset> {
    if (error) *error = label + ": " + why;
    return nullptr;
  };
  if (bytes.empty()) return fail("empty file");
  size_t first = 0;
  while (first < bytes.size() && std::isspace(bytes[first])) ++first;
  // The binary magic must sit at the very first byte, while a JSON document may have white space
  // before its brace.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  if (!binary && (first >= bytes.size() || bytes[first] != '{'))
    return fail("not a glTF file (neither the binary magic \"glTF\" nor a JSON document)");

  tinygltf::TinyGLTF loader;
  PictureSink pictures;
  // Has to be set before loading, as pictures are decoded during the parse. The sink is passed by
  // address and is read again by Builder afterwards.
  loader.SetImageLoader(&DecodePicture, &pictures);
  // Lives on the stack and is handed to the callbacks by address, so it must stay in scope until
  // loading is done.
  Folder folder{baseDir};
  tinygltf::FsCallbacks fs{&FileExistsInFolder, &ExpandPath, &ReadFileInFolder, &RefuseWrite, &folder};
  loader.SetFsCallbacks(fs);
  tinygltf::Model model;
  std::string err, warn;
  bool ok = false;
  try {
    const std::string dir = baseDir.empty() ? std::string() : baseDir.string();
    if (binary) {
      ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), dir);
    } else {
      ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<unsigned int>(bytes.size()), dir);
    }
  } catch (const std::exception& e) {
    return fail(std::string("unreadable: ") + e.what());
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // The messages must fit on one line. With the trailing breaks already trimmed, "a\nb\n"
    // becomes "a;b".
    for (char& c : err) {
      if (c == '\n') c = ';';
    }
    return fail(err.empty() ? "unreadable" : err);
  }
  // Looks for "2." at the start only: "2.0" and "2.1" pass, "1.0" and an absent version do not.
  if (model.asset.version.rfind("2.", 0) != 0)
    return fail("glTF version " + (model.asset.version.empty() ? std::string("(none)") : model.asset.version) +
                " is not 2.x");
  // Only extensions the file declares as required lead to refusal. Those it merely uses are
  // optional by glTF's rules, and the model loads without them.
  for (const std::string& ext : model.extensionsRequired) {
    if (ext != "KHR_materials_unlit") return fail("needs the extension " + ext + ", which the engine does not read");
  }
  try {
    return Builder(model, label, pictures).Build();
  } catch (const ImportError& e) {
    // These messages already say what is wrong and where. Other exceptions, such as running out of
    // memory, get the word "unreadable" in front.
    return fail(e.what());
  } catch (const std::exception& e) {
    return fail(std::string("unreadable: ") + e.what());
  }
}

// Checks the size before reading, imports with the file's own folder as the only place for
// external files, and applies the side file once there is a model to apply it to.
std::shared_ptr<ModelAsset> GltfImporter::ImportFile(const std::filesystem::path& path, const std::string& label,
                                                     std::string* error) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    if (error) *error = label + ": cannot read the file";
    return nullptr;
  }
  if (size > kMaxFileBytes) {
    // Shifting by 20 bits turns bytes into megabytes: 268,435,456 becomes 256.
    if (error) *error = label + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(path, std::ios::binary);
  // An empty file gets through here with no bytes and is then reported by Import as "empty file".
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    if (error) *error = label + ": cannot read the file";
    return nullptr;
  }
  auto model = Import(bytes, label, path.parent_path(), error);
  if (model) {
    std::filesystem::path side = path;
    // Replaces just the last extension: hero.glb looks for hero.anim.json, and hero.v2.glb for
    // hero.v2.anim.json.
    side.replace_extension(".anim.json");
    ReadSideFile(side, label, *model);
  }
  return model;
}

// A relative name is looked for under the assets root first and falls back to the working
// directory. An absolute path is used as given.
std::shared_ptr<ModelAsset> GltfImporter::LoadNamed(const std::string& name, std::string* error) {
  std::filesystem::path path(name);
  if (!path.is_absolute() && std::filesystem::exists(SceneCatalog::AssetsRoot() / name)) path = SceneCatalog::AssetsRoot() / name;
  if (!std::filesystem::is_regular_file(path)) {
    if (error) *error = "no model file " + name;
    return nullptr;
  }
  // The name as the caller wrote it becomes the label, so messages and object names do not show
  // the resolved path.
  return ImportFile(path, name, error);
}

}  // namespace engine

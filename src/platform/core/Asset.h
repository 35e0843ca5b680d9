// Shared assets (meshes, materials, textures, clips) found by name, with loaders per kind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

// Loaded assets are cached by (kind, name) for the process; loaders are registered by the modules
// that own each kind (rendering registers meshes and materials, audio registers clips).
class AssetDatabase {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, std::string* error)>;

  template <class A>
  static void RegisterLoader(std::function<std::shared_ptr<A>(const std::string&, std::string*)> loader) {
    Loaders()[std::type_index(typeid(A))] = [loader](const std::string& n, std::string* e) {
      return std::static_pointer_cast<Asset>(loader(n, e));
    };
  }
  // Null, with `error` filled, when no loader knows the name.
  template <class A>
  static std::shared_ptr<A> Load(const std::string& name, std::string* error = nullptr) {
    return std::dynamic_pointer_cast<A>(LoadAny(std::type_index(typeid(A)), name, error));
  }
  // Makes an asset known under a name (generated content, tests).
  // Made in code, these have no loader to bring them back, so ReleaseUnused keeps them.
  template <class A>
  static void Add(const std::string& name, std::shared_ptr<A> asset) {
    asset->SetName(name);
    Pinned()[{std::type_index(typeid(A)), name}] = asset;
  }
  static void Clear() {
    Cache().clear();
    Pinned().clear();
  }
  // Drops cached assets that nothing else holds; they load again on next use.
  static size_t ReleaseUnused();

 private:
  static std::shared_ptr<Asset> LoadAny(std::type_index kind, const std::string& name, std::string* error);
  static std::map<std::type_index, Loader>& Loaders();
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Cache();
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Pinned();
};

}  // namespace engine

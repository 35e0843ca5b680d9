// Asset cache and loader lookup.
#include "platform/core/Asset.h"

namespace engine {

// Finds an asset by kind and name, looking first among the pinned ones, then in the cache, and
// last asking the loader of that kind. Only a successful load is named and cached, so a failed
// name is tried again next time. The three maps are function statics, built on first use, so a
// loader can be registered during static initialisation.
std::map<std::type_index, AssetDatabase::Loader>& AssetDatabase::Loaders() {
  static std::map<std::type_index, Loader> loaders;
  return loaders;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& AssetDatabase::Cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
  return cache;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& AssetDatabase::Pinned() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> pinned;
  return pinned;
}

size_t AssetDatabase::ReleaseUnused() {
  size_t released = 0;
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    // A count of one is the cache's own pointer. An asset held by another cached asset that is
    // erased later in this loop stays until the next call.
    if (it->second.use_count() == 1) {
      it = cache.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

std::shared_ptr<Asset> AssetDatabase::LoadAny(std::type_index kind, const std::string& name, std::string* error) {
  if (auto it = Pinned().find({kind, name}); it != Pinned().end()) return it->second;
  auto& cache = Cache();
  if (auto it = cache.find({kind, name}); it != cache.end()) return it->second;
  auto loader = Loaders().find(kind);
  if (loader == Loaders().end()) {
    if (error) *error = "no loader for asset \"" + name + "\"";
    return nullptr;
  }
  std::string why;
  std::shared_ptr<Asset> asset = loader->second(name, &why);
  if (!asset) {
    if (error) *error = why.empty() ? "unknown asset \"" + name + "\"" : why;
    return nullptr;
  }
  asset->SetName(name);
  cache[{kind, name}] = asset;
  return asset;
}

}  // namespace engine

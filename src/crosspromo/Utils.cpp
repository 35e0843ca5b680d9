// Utils: slot file names and sprites from picture files.
#include "crosspromo/Utils.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"
#include "platform/render/ImageCodec.h"

using namespace engine;

// Builds the data folder names of a slot's downloads and turns saved pictures into sprites. The
// promo route runs from the app id through GetImagePath, LoadPNG and SpriteFromTex2d. A refused id
// becomes an empty path, an empty path a null texture, and that a null sprite, so callers need
// only test the end result.
std::string Utils::GetSettingsFilePath(InHouse type) {
  return PersistentData::Path() + "/" + InHouseName(type) + "_MoreApps.json";
}

bool Utils::ConfigFileExists(InHouse type) { return PersistentData::Exists(GetSettingsFilePath(type)); }

bool Utils::IsSafeId(const std::string& id) {
  // The 200-character limit keeps the file name bounded once prefix and suffix are added. "a..b"
  // fails here, "a/b" in the loop below.
  if (id.empty() || id.size() > 200 || id.find("..") != std::string::npos) return false;
  for (unsigned char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string Utils::GetImagePath(InHouse type, const std::string& id) {
  if (!IsSafeId(id)) return "";
  return PersistentData::Path() + "/" + InHouseName(type) + "Image" + id + ".png";
}

std::shared_ptr<Texture> Utils::LoadPNG(const std::string& filePath) {
  if (filePath.empty()) return nullptr;
  std::string bytes;
  const auto read = PersistentData::Read(filePath, bytes, kMaxPictureBytes);
  // A picture not yet in the folder is an ordinary case, so it returns null without a log line of
  // its own.
  if (read.status == PersistentData::ReadStatus::Missing) return nullptr;
  if (!read.ok()) {
    Log::Debug("CrossPromo: cannot read picture " + filePath + ": " + read.error);
    return nullptr;
  }
  std::string why;
  auto texture = ImageCodec::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), &why);
  if (!texture) Log::Debug("CrossPromo: unusable picture " + filePath + ": " + why);
  return texture;
}

std::shared_ptr<Sprite> Utils::SpriteFromTex2d(const std::shared_ptr<Texture>& tex) {
  if (!tex) {
    Log::Error("CrossPromo: no texture for a sprite");
    return nullptr;
  }
  // The sprite gets its own Texture object. At 40 pixels per unit a 400 by 200 picture becomes 10
  // by 5 units.
  auto copy = std::make_shared<Texture>(*tex);
  return std::make_shared<Sprite>(copy, Vector4{0, 0, static_cast<float>(copy->Width()), static_cast<float>(copy->Height())},
                                  Vector2{0.5f, 0.5f}, 40.0f);
}

std::shared_ptr<Sprite> Utils::GetSprite(const std::string& path) { return SpriteFromTex2d(LoadPNG(path)); }

std::shared_ptr<Sprite> Utils::GetPromoSprite(InHouse type, const std::string& id) {
  return SpriteFromTex2d(LoadPNG(GetImagePath(type, id)));
}

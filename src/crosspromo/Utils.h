// File names of the in-house slots' downloads in the data folder, and pictures to sprites.
#pragma once

#include <memory>
#include <string>

#include "crosspromo/InHouse.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

class Utils {
 public:
  // Data folder + format name + "_MoreApps.json": the cached descriptor of a slot.
  static std::string GetSettingsFilePath(InHouse type);
  static bool ConfigFileExists(InHouse type);
  // Data folder + format name + "Image" + id + ".png". The id comes from a downloaded descriptor,
  // so only a plain package identifier (letters, digits, '.', '_', '-', no "..") makes a name;
  // anything else gives an empty path and the app is not used.
  static std::string GetImagePath(InHouse type, const std::string& id);
  static bool IsSafeId(const std::string& id);
  // The picture in the file, or null when it is missing or not a readable PNG/JPEG (logged).
  static std::shared_ptr<engine::Texture> LoadPNG(const std::string& filePath);
  // A copy of the texture as a sprite over all of it, pivot in the middle, 40 pixels per unit;
  // null (logged) without a texture.
  static std::shared_ptr<engine::Sprite> SpriteFromTex2d(const std::shared_ptr<engine::Texture>& tex);
  static std::shared_ptr<engine::Sprite> GetSprite(const std::string& path);
  static std::shared_ptr<engine::Sprite> GetPromoSprite(InHouse type, const std::string& id);

  // Largest picture file LoadPNG reads.
  static constexpr size_t kMaxPictureBytes = 8u << 20;
};

// PNG and JPEG bytes to textures and back: pictures downloaded or read from files, PNG screenshots.
// Decoding failures are reported and leave the texture as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class ImageCodec {
 public:
  // Decodes PNG or JPEG bytes into `texture` (resized to the picture). False with a reason on
  // anything that is not a readable picture; the texture is not touched then.
  static bool LoadImage(Texture& texture, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  // A new texture from PNG or JPEG bytes, or null with a reason.
  static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  // A new texture from a picture file, or null with a reason.
  static std::shared_ptr<Texture> ReadFile(const std::string& path, std::string* error = nullptr);
  static std::vector<uint8_t> EncodeToPng(const Texture& texture);
  // RGBA rows from the bottom up (as textures and GL read-backs hold them); `opaque` writes alpha 255.
  static bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp,
                       bool opaque, std::string* error = nullptr);
  // The loader behind AssetDatabase::Load<Texture>: assets/textures/NAME.png (or .jpg / .jpeg).
  static std::shared_ptr<Texture> LoadNamed(const std::string& name, std::string* error);
};

}  // namespace engine

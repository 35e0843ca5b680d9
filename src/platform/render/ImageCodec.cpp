// PNG/JPEG decoding and PNG encoding through stb. This is the one file that holds stb's code.
#include "platform/render/ImageCodec.h"

#include "platform/files/AssetRoot.h"
#include "platform/render/Texture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {
// Pictures larger than this are refused rather than decoded (a broken or hostile header).
constexpr int kMaxSide = 8192;

// Converts between encoded pictures, whose rows run from the top, and textures, whose rows run
// from the bottom, so both directions flip the rows. Loading by name finds a file, reads it whole
// and passes the bytes down to LoadImage, which checks the header before it decodes. Writing goes
// through EncodePng, which flips a copy and has stb hand over the PNG bytes through this callback,
// appended to a vector. Reasons for failure travel back through an optional error string.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

std::vector<uint8_t> TopDownCopy(int width, int height, const uint8_t* bottomUp, bool opaque) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> out(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With a height of 3, output row 0 comes from source row 2, row 1 from row 1 and row 2 from
    // row 0.
    std::memcpy(&out[row * static_cast<size_t>(y)], bottomUp + row * static_cast<size_t>(height - 1 - y),
                row);
  }
  if (opaque) {
    // Alpha is the fourth byte of each pixel, so the walk starts at 3 and goes on to 7, 11 and so
    // forth.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  }
  return out;
}

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* bottomUp, bool opaque) {
  std::vector<uint8_t> png;
  // An empty result stands for failure; WritePng relies on that to avoid creating a file.
  if (width <= 0 || height <= 0) return png;
  const std::vector<uint8_t> topDown = TopDownCopy(width, height, bottomUp, opaque);
  stbi_write_png_to_func(AppendBytes, &png, width, height, 4, topDown.data(), width * 4);
  return png;
}
}  // namespace

bool ImageCodec::LoadImage(Texture& texture, const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.empty()) {
    if (error) *error = "no image data";
    return false;
  }
  // The copy below writes four bytes per pixel, so a single-channel texture has to be turned away
  // before anything changes.
  if (texture.Channels() != 4) {
    if (error) *error = "a picture is decoded into a colour texture only";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // This reads the header alone, so an oversized picture is refused before memory for its pixels
  // is allocated.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    if (error) *error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
    return false;
  }
  // At the limit, 8192 x 8192 pixels of 4 bytes take 256 MiB once decoded.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    if (error) *error = "picture too large: " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  // The final 4 makes stb deliver RGBA whatever the file holds; `channels` still receives the
  // file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = std::string("cannot decode picture (") + stbi_failure_reason() + ")";
    return false;
  }
  // Resizing waits until decoding has succeeded, which is what keeps the old picture intact on
  // every failure above.
  texture.Resize(w, h);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::memcpy(&texture.Pixels()[row * static_cast<size_t>(y)],
                pixels + row * static_cast<size_t>(h - 1 - y), row);
  }
  stbi_image_free(pixels);
  texture.Touch();
  return true;
}

std::shared_ptr<Texture> ImageCodec::Decode(const std::vector<uint8_t>& bytes, std::string* error) {
  auto texture = std::make_shared<Texture>();
  if (!LoadImage(*texture, bytes, error)) return nullptr;
  return texture;
}

std::shared_ptr<Texture> ImageCodec::ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The reason is gathered locally so that the path can be put in front of it, and so that a null
  // `error` needs no special case.
  std::string why;
  auto texture = Decode(bytes, &why);
  if (!texture && error) *error = path + ": " + why;
  return texture;
}

std::vector<uint8_t> ImageCodec::EncodeToPng(const Texture& texture) {
  if (texture.Channels() == 1) {
    // A coverage mask is written as what it shows: white at its alpha.
    std::vector<uint8_t> rgba(texture.Pixels().size() * 4, 255);
    // Only alpha is filled in, since the buffer began as all 255: mask texel 2 goes to byte 11.
    for (size_t i = 0; i < texture.Pixels().size(); ++i) rgba[i * 4 + 3] = texture.Pixels()[i];
    return EncodePng(texture.Width(), texture.Height(), rgba.data(), false);
  }
  return EncodePng(texture.Width(), texture.Height(), texture.Pixels().data(), false);
}

bool ImageCodec::WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp,
                          bool opaque, std::string* error) {
  const std::vector<uint8_t> png = EncodePng(width, height, rgbaBottomUp, opaque);
  if (png.empty()) {
    if (error) *error = "nothing to write";
    return false;
  }
  const std::filesystem::path file(path);
  std::error_code ec;
  // With `ec` passed, a directory that cannot be made does not throw; the failure surfaces when
  // the file cannot be opened.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open leaves the stream in a failed state, so this one test covers both opening and
  // writing.
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::shared_ptr<Texture> ImageCodec::LoadNamed(const std::string& name, std::string* error) {
  const auto dir = AssetRoot::Get() / "textures";
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    const auto file = dir / (name + ext);
    // The first extension found decides: a .png hides a .jpg of the same name, even when the .png
    // fails to decode.
    if (std::filesystem::exists(file)) return ReadFile(file.string(), error);
  }
  if (error) *error = "unknown texture \"" + name + "\"";
  return nullptr;
}

}  // namespace engine

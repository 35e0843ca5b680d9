// Materials: a main colour with named colour properties, an optional texture, emission and how the
// surface blends. Shared by every renderer that names it; a renderer's own copy (see MeshRenderer)
// lets one object change colour alone. Loaded by name: "Default", a colour written "#rrggbb" or
// "#rrggbbaa", or a file assets/materials/NAME.material.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture;

// Opaque surfaces write depth and draw first; transparent ones blend over them back to front.
enum class MaterialMode { Opaque, Transparent, Additive };

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(const Color& color) : color_(color) {}
  // A copy that changes on its own (name gets " (Instance)").
  std::shared_ptr<Material> Clone() const;

  // The main colour; the names "_Color" and "_BaseColor" both reach it, whichever the content uses.
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color);
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, const Color& color);
  bool HasProperty(const std::string& property) const;

  // Emission ("_EmissionColor") is added to the lit colour; black by default.
  Color Emission() const { return GetColor("_EmissionColor"); }

  MaterialMode Mode() const { return mode_; }
  void SetMode(MaterialMode mode);
  // Whether the surface blends: transparent or additive, or an opaque one faded below full alpha
  // (so fading any material out just works).
  bool Blends() const { return mode_ != MaterialMode::Opaque || color_.a < 0.999f; }
  // Unlit surfaces show their colour as is (signs, screens, glowing bits).
  bool Unlit() const { return unlit_; }
  void SetUnlit(bool unlit) { unlit_ = unlit; }
  // Both sides drawn (leaves, paper, cloth).
  bool DoubleSided() const { return doubleSided_; }
  void SetDoubleSided(bool on) { doubleSided_ = on; }

  // "_MainTex"; multiplied by the colour. Null: plain colour.
  const std::shared_ptr<Texture>& MainTexture() const { return texture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

  // Order among transparent materials at the same distance, and the queue the renderer sorts by.
  int renderQueue = 0;

  // Parses the body of a .material file (JSON): {"color": "#rrggbb", "mode": "Transparent",
  // "unlit": false, "doubleSided": false, "emission": [r, g, b], "texture": "name",
  // "colors": {"_OutlineColor": "#ffffff"}}. Problems go to `error` and the rest still applies.
  static std::shared_ptr<Material> FromJson(const std::string& text, std::string* error);
  // The loader behind AssetDatabase::Load<Material>.
  static std::shared_ptr<Material> LoadNamed(const std::string& name, std::string* error);

 private:
  Color color_ = {0.8f, 0.8f, 0.8f, 1};
  std::map<std::string, Color> colors_;
  std::shared_ptr<Texture> texture_;
  MaterialMode mode_ = MaterialMode::Opaque;
  bool unlit_ = false;
  bool doubleSided_ = false;
};

}  // namespace engine

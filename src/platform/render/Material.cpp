// Material properties, .material files and the named-material loader.
#include "platform/render/Material.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/files/AssetRoot.h"
#include "platform/render/Texture.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Keeps a surface's look and fills it in from JSON text or from a material name. The main colour
// has a field of its own, reached through either of its two property names, while other named
// colours live in a map with a fallback for those not set. LoadNamed picks a source by the form of
// the name and hands a file's text to FromJson. FromJson goes through the setters key by key, so
// one bad entry is reported and the others still apply.
bool IsMainColor(const std::string& property) { return property == "_Color" || property == "_BaseColor"; }
}  // namespace

// The member-wise copy gives the clone its own colours and flags, but both materials point at the
// same texture object.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->SetName(Name() + " (Instance)");
  return copy;
}

void Material::SetColor(const Color& color) { color_ = color; }

// Without an entry, emission falls back to black so that it adds no light; other names give white,
// which changes nothing when multiplied.
Color Material::GetColor(const std::string& property) const {
  if (IsMainColor(property)) return color_;
  auto it = colors_.find(property);
  if (it != colors_.end()) return it->second;
  return property == "_EmissionColor" ? Color::Black() : Color::White();
}

// Main colour names must go to the field: a map entry under "_Color" would never be read by
// GetColor or Blends.
void Material::SetColor(const std::string& property, const Color& color) {
  if (IsMainColor(property)) {
    color_ = color;
  } else {
    colors_[property] = color;
  }
}

// Emission and the main texture count as present even when unset; other names only once a colour
// was stored.
bool Material::HasProperty(const std::string& property) const {
  return IsMainColor(property) || property == "_EmissionColor" || property == "_MainTex" ||
         colors_.count(property);
}

void Material::SetMode(MaterialMode mode) { mode_ = mode; }

// Never returns null: text that can't be parsed gives a default material plus a message.
std::shared_ptr<Material> Material::FromJson(const std::string& text, std::string* error) {
  auto m = std::make_shared<Material>();
  // Appends to whatever the string already holds, with "; " between messages.
  auto problem = [&](const std::string& what) {
    if (error) *error += (error->empty() ? "" : "; ") + what;
  };
  // The flags turn exceptions off, so bad syntax gives a discarded value, and let the text contain
  // comments.
  Json doc = Json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    problem("not a JSON object");
    return m;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    Color c;
    if (key == "color") {
      if (codec_detail::ParseColor(v, c)) {
        m->SetColor(c);
      } else {
        problem("bad colour " + v.dump());
      }
    } else if (key == "emission") {
      if (codec_detail::ParseColor(v, c)) {
        m->SetColor("_EmissionColor", c);
      } else {
        problem("bad emission " + v.dump());
      }
    } else if (key == "mode") {
      // A mode that isn't a string becomes empty and so ends in the unknown-mode branch.
      const std::string s = v.is_string() ? v.get<std::string>() : "";
      if (s == "Opaque") {
        m->SetMode(MaterialMode::Opaque);
      } else if (s == "Transparent") {
        m->SetMode(MaterialMode::Transparent);
      } else if (s == "Additive") {
        m->SetMode(MaterialMode::Additive);
      } else {
        problem("unknown mode " + v.dump() + " (Opaque, Transparent, Additive)");
      }
    } else if (key == "unlit" && v.is_boolean()) {
      m->SetUnlit(v.get<bool>());
    } else if (key == "doubleSided" && v.is_boolean()) {
      m->SetDoubleSided(v.get<bool>());
    } else if (key == "renderQueue" && v.is_number_integer()) {
      m->renderQueue = v.get<int>();
    } else if (key == "texture" && v.is_string()) {
      std::string why;
      auto texture = AssetDatabase::Load<Texture>(v.get<std::string>(), &why);
      if (texture) {
        m->SetMainTexture(texture);
      } else {
        problem(why);
      }
    } else if (key == "colors" && v.is_object()) {
      for (auto p = v.begin(); p != v.end(); ++p) {
        if (codec_detail::ParseColor(p.value(), c)) {
          // Going through the named setter means "_BaseColor" in this block changes the main
          // colour.
          m->SetColor(p.key(), c);
        } else {
          problem("bad colour for " + p.key());
        }
      }
    } else {
      // Known keys land here too when their type is wrong, such as "unlit": 1, because the type
      // tests are part of the conditions above.
      problem("unknown or mistyped key \"" + key + "\"");
    }
  }
  return m;
}

std::shared_ptr<Material> Material::LoadNamed(const std::string& name, std::string* error) {
  if (name == "Default") return std::make_shared<Material>();
  if (!name.empty() && name[0] == '#') {
    Color c;
    // Wrapping the name as a JSON string lets colour names and file values share one parser.
    if (!codec_detail::ParseColor(Json(name), c)) {
      if (error) *error = "bad material colour \"" + name + "\" (#rrggbb or #rrggbbaa)";
      return nullptr;
    }
    auto m = std::make_shared<Material>(c);
    // "#ff000080" has alpha 128/255, about 0.5, and becomes Transparent; with "ff" or no alpha
    // digits it stays Opaque.
    if (c.a < 1) m->SetMode(MaterialMode::Transparent);
    return m;
  }
  const auto file = AssetRoot::Get() / "materials" / (name + ".material");
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "unknown material \"" + name + "\"";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Problems inside a file stay in this local string, so `error` is written only when null is
  // returned.
  std::string why;
  auto m = FromJson(text.str(), &why);
  // A file with a bad line still gives a material; the problem goes to the log.
  if (!why.empty()) Log::Error(file.string() + ": " + why);
  return m;
}

}  // namespace engine

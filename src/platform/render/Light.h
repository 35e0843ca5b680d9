// Lights and the scene's lighting settings. The look is one sun (a directional light, optionally
// casting shadows) over a sky/ground ambient, with a few point lights for lamps; surfaces are lit
// per face, which gives the flat, readable low-poly shading.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
  ENGINE_TYPE(Light, Behaviour)

 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights: no light past this distance
  // Only the sun casts shadows.
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 0.6f;

  // Directional lights shine along the object's forward (+z).
  Vector3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Light>& t);
};

// Lighting of the whole scene; every new world starts from the defaults, and an enabled
// LightingSettings component in a scene sets them.
struct RenderSettings {
  Color ambientSky{0.52f, 0.56f, 0.66f, 1};
  Color ambientGround{0.34f, 0.29f, 0.25f, 1};
  bool fog = false;
  Color fogColor{0.75f, 0.8f, 0.86f, 1};
  float fogStart = 30;
  float fogEnd = 120;
  // Cameras clearing to "Skybox" fill with this gradient.
  Color skyTop{0.36f, 0.58f, 0.88f, 1};
  Color skyHorizon{0.86f, 0.9f, 0.95f, 1};
  // The soft shoulder on lit colours that keeps bright surfaces below full white (lighting itself
  // is always linear). Off by default: a flat white light then shows material colours exactly.
  bool toneMapping = false;

  static RenderSettings& Current();
  static void ResetToDefaults();
  // One ambient colour, for code that sets it the simple way (sky and ground alike).
  static void SetAmbientLight(const Color& color);
};

class LightingSettings : public Behaviour {
  ENGINE_TYPE(LightingSettings, Behaviour)

 public:
  Color ambientSky = RenderSettings().ambientSky;
  Color ambientGround = RenderSettings().ambientGround;
  bool fog = false;
  Color fogColor = RenderSettings().fogColor;
  float fogStart = 30;
  float fogEnd = 120;
  Color skyTop = RenderSettings().skyTop;
  Color skyHorizon = RenderSettings().skyHorizon;
  bool toneMapping = false;

  void OnEnable() override;
  static void Reflect(TypeBuilder<LightingSettings>& t);
};

}  // namespace engine

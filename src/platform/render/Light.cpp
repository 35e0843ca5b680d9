// Light registration and the scene lighting settings.
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// Enabled lights join the current RenderWorld and leave it when disabled. Scene-wide values live
// in one shared RenderSettings object, which LightingSettings overwrites when it is enabled. The
// last one enabled therefore wins, and disabling it does not bring earlier values back.
Vector3 Light::Direction() const { return GetTransform().Forward(); }

void Light::OnEnable() { RenderWorld::Current().Add(this); }
void Light::OnDisable() { RenderWorld::Current().Remove(this); }

void Light::Reflect(TypeBuilder<Light>& t) {
  t.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);
}

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

// Assigning into the existing object keeps references obtained from Current() valid.
void RenderSettings::ResetToDefaults() { Current() = RenderSettings(); }

void RenderSettings::SetAmbientLight(const Color& color) {
  Current().ambientSky = color;
  Current().ambientGround = color;
}

// All nine values are copied, defaults included, so an earlier SetAmbientLight is overwritten.
// Editing this component's fields afterwards changes nothing until it is enabled again.
void LightingSettings::OnEnable() {
  RenderSettings& s = RenderSettings::Current();
  s.ambientSky = ambientSky;
  s.ambientGround = ambientGround;
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogStart = fogStart;
  s.fogEnd = fogEnd;
  s.skyTop = skyTop;
  s.skyHorizon = skyHorizon;
  s.toneMapping = toneMapping;
}

// A new setting needs an entry here as well as a line in OnEnable, or it will not reach
// RenderSettings.
void LightingSettings::Reflect(TypeBuilder<LightingSettings>& t) {
  t.Field("ambientSky", &LightingSettings::ambientSky)
      .Field("ambientGround", &LightingSettings::ambientGround)
      .Field("fog", &LightingSettings::fog)
      .Field("fogColor", &LightingSettings::fogColor)
      .Field("fogStart", &LightingSettings::fogStart)
      .Field("fogEnd", &LightingSettings::fogEnd)
      .Field("skyTop", &LightingSettings::skyTop)
      .Field("skyHorizon", &LightingSettings::skyHorizon)
      .Field("toneMapping", &LightingSettings::toneMapping);
}

}  // namespace engine

BC_REGISTER(engine::Light)

BC_REGISTER(engine::LightingSettings)

// Rendering module registration.
#include "platform/render/RenderModule.h"

#include "platform/core/Asset.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace engine {

// Connects rendering to the engine's registries: enum names for scene data, loaders that turn an
// asset name into an object, the tween kinds, and RenderWorld as a default system of worlds. It
// only registers; the loaders and the world callback are stored and do their work when an asset is
// asked for or a world is set up.
void RegisterRenderModule() {
  // Each name is paired with its enum value explicitly, so reordering an enum does not change what
  // scene data means, but changing a string here does.
  RegisterEnum<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                  {"SolidColor", CameraClearFlags::SolidColor},
                                  {"Depth", CameraClearFlags::Depth},
                                  {"Nothing", CameraClearFlags::Nothing}});
  RegisterEnum<LightType>({{"Directional", LightType::Directional}, {"Point", LightType::Point}});
  RegisterEnum<LightShadows>(
      {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
  RegisterEnum<ParticleShape>({{"Cone", ParticleShape::Cone},
                               {"Sphere", ParticleShape::Sphere},
                               {"Hemisphere", ParticleShape::Hemisphere},
                               {"Box", ParticleShape::Box},
                               {"Point", ParticleShape::Point}});
  RegisterEnum<ParticleSpace>({{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});
  RegisterEnum<ParticleAlignment>({{"View", ParticleAlignment::View}, {"World", ParticleAlignment::World}});


  AssetDatabase::RegisterLoader<Mesh>([](const std::string& name, std::string* error) {
    auto mesh = CreateBuiltinMesh(name);
    // The caller may pass no error pointer; the null mesh alone then tells of the failure.
    if (!mesh && error) {
      *error =
          "unknown mesh \"" + name + "\" (box, sphere, cylinder, capsule, plane, quad, disc, cone, dough)";
    }
    return mesh;
  });
  AssetDatabase::RegisterLoader<Material>(&Material::LoadNamed);
  AssetDatabase::RegisterLoader<Texture>(&ImageCodec::LoadNamed);
  AssetDatabase::RegisterLoader<RenderTexture>(&RenderTexture::LoadNamed);
  // Pictures under assets/textures are sprites too ("Icons/Coin" is assets/textures/Icons/Coin.png).
  AssetDatabase::RegisterLoader<Sprite>([](const std::string& name, std::string* error) -> std::shared_ptr<Sprite> {
    // Loading goes through the texture loader, which also receives the error pointer, so a missing
    // picture is reported from there.
    auto texture = AssetDatabase::Load<Texture>(name, error);
    if (!texture) return nullptr;
    // These settings are made on the texture object itself, so other users of the same object see
    // them too. Clamping keeps filtering at the border from blending in the opposite edge.
    texture->filterLinear = true;
    texture->clampEdges = true;
    return std::make_shared<Sprite>(texture);
  });

  RegisterRenderTweenKinds();

  // The returned system is not needed here; asking for it gives the world the registry that
  // components join when enabled.
  World::AddDefaultSystem([](World& w) { w.GetSystem<RenderWorld>(); });
}

}  // namespace engine

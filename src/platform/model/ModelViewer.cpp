// The viewer's scene: model on a turntable, camera, sun and floor, and a one-state controller per clip.
#include "platform/model/ModelViewer.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/model/GltfImporter.h"
#include "platform/model/ModelAsset.h"
#include "platform/model/ModelTemplates.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneCatalog.h"

#include <cmath>
#include <filesystem>

namespace engine {
namespace {

// Builds a small scene around one model and frames it by its measured size. Open imports the file,
// makes a template and places a copy under a turning object, then gives the copy's animator a
// controller with one looping state per clip. After that it measures the copy with BoundsOf, the
// union of its renderers' world boxes, and moves it to stand on the origin. Camera distance, clip
// planes and floor size all follow from that measure, so the copy must be in place before they are
// worked out.
Bounds BoundsOf(GameObject& root) {
  Vector3 lo(1e30f), hi(-1e30f);
  bool any = false;
  for (Renderer* r : root.GetComponentsInChildren<Renderer>()) {
    const Bounds b = r->WorldBounds();
    lo = glm::min(lo, b.Min());
    hi = glm::max(hi, b.Max());
    any = true;
  }
  // With no renderer lo and hi still hold their inverted start values, so a box reaching 0.5 each
  // way around the root stands in for them.
  if (!any) return {root.GetTransform().Position(), Vector3(0.5f)};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

// Scaled by the frame time, so the speed does not depend on the frame rate: at 20 degrees per
// second a full turn takes 18 seconds.
void ModelViewer::Update() { GetTransform().Rotate({0, degreesPerSecond * Time::DeltaTime(), 0}); }

void ModelViewer::Reflect(TypeBuilder<ModelViewer>& t) { t.Field("degreesPerSecond", &ModelViewer::degreesPerSecond); }

bool ModelViewer::Open(World& world, const std::string& file, const std::string& anim, std::string& error) {
  std::filesystem::path path(file);
  // The path as given wins; the assets folder is tried only when nothing exists there. If neither
  // exists, the given path goes to the importer, whose error is then returned.
  if (!std::filesystem::exists(path) && std::filesystem::exists(SceneCatalog::AssetsRoot() / file))
    path = SceneCatalog::AssetsRoot() / file;
  auto model = GltfImporter::ImportFile(path, file, &error);
  if (!model) return false;
  Log::Debug(model->Describe());

  const int scene = world.CreateScene("ModelViewer", -1);
  world.SetActiveScene(scene);
  world.BeginBatch();
  GameObject* turntable = world.CreateGameObject("Turntable");
  auto* viewer = turntable->AddComponent<ModelViewer>();
  GameObject* original = ModelTemplates::Build(model);
  GameObject* copy = world.Instantiate(*original, &turntable->GetTransform());
  copy->SetName(original->Name());

  // One state per clip, so any clip can be shown; root motion is taken and dropped (in place).
  if (auto* animator = copy->GetComponent<Animator>(); animator && !model->clips.empty()) {
    auto controller = std::make_shared<AnimatorController>();
    controller->SetName("viewer");
    AnimatorLayer layer;
    layer.name = "Base Layer";
    int chosen = 0;
    for (size_t i = 0; i < model->clips.size(); ++i) {
      AnimatorState s;
      s.name = model->clips[i]->Name();
      s.motion = s.name;
      s.loop = 1;
      // The state index equals the clip index, since each clip adds exactly one state. If several
      // clips share the wanted name, the last one is chosen.
      if (s.name == anim) chosen = static_cast<int>(i);
      layer.states.push_back(std::move(s));
    }
    // An unknown name leaves chosen at 0, so the names differ here. With clips Idle and Walk,
    // asking for "Run" logs both names and plays Idle.
    if (!anim.empty() && layer.states[static_cast<size_t>(chosen)].name != anim) {
      std::string names;
      for (const auto& c : model->clips) names += (names.empty() ? "" : ", ") + c->Name();
      Log::Error(file + ": no clip \"" + anim + "\" (the file has " + names + "); playing " + model->clips[0]->Name());
    }
    layer.defaultState = chosen;
    controller->layers.push_back(std::move(layer));
    animator->SetRootMotionHandler([](Animator&, const Vector3&, const Quaternion&) {});
    animator->SetRuntimeAnimatorController(controller);
    Log::Debug("model viewer: playing " + model->clips[static_cast<size_t>(chosen)]->Name());
  } else if (!anim.empty()) {
    Log::Error(file + ": has no clips to play");
  }
  world.EndBatch();

  // Centre the model on the turntable, standing on the floor.
  const Bounds b = BoundsOf(*copy);
  // A box centred at x 0.4 whose bottom is at y -0.2 moves the copy by -0.4 in x and +0.2 in y.
  // The turntable's axis then passes through the middle of the model.
  copy->GetTransform().SetPosition(copy->GetTransform().Position() - Vector3(b.center.x, b.Min().y, b.center.z));
  // Half the box's diagonal, a sphere that holds the model at any turn. The lower limit keeps the
  // camera distance and planes above zero for a tiny model.
  const float radius = std::max(0.05f, glm::length(b.extents));
  const float height = b.extents.y;

  GameObject* cam = world.CreateGameObject("Viewer Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 35;
  camera->nearClipPlane = std::max(0.01f, radius * 0.05f);
  camera->farClipPlane = radius * 40;
  camera->clearFlags = CameraClearFlags::Skybox;
  // From the front (models face +z), a little above, far enough for the whole model to fit.
  const float distance = radius / std::tan(camera->fieldOfView * 0.5f * math::kDeg2Rad) * 1.2f;
  // The model now stands on y 0, so its half height is the level of its middle.
  const Vector3 target(0, height, 0);
  // The direction is normalised so that distance alone sets how far away the camera is. For radius
  // 1 and a 35 degree view that is 1 / tan(17.5°) * 1.2, about 3.8, well between the planes at
  // 0.05 and 40.
  cam->GetTransform().SetPosition(target + glm::normalize(Vector3(0.75f, 0.28f, 1)) * distance);
  cam->GetTransform().LookAt(target);

  GameObject* sun = world.CreateGameObject("Sun");
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->shadows = LightShadows::Soft;
  sun->GetTransform().SetEulerAngles({50, 150, 0});

  GameObject* floor = world.CreateGameObject("Floor");
  auto* floorRenderer = floor->AddComponent<MeshRenderer>();
  floorRenderer->mesh = AssetDatabase::Load<Mesh>("disc");
  floorRenderer->SetSharedMaterial(std::make_shared<Material>(Color(0.62f, 0.58f, 0.52f, 1)));
  floor->GetTransform().SetLocalScale(Vector3(radius * 3.0f));
  (void)viewer;
  return true;
}

BC_REGISTER(ModelViewer)

}  // namespace engine

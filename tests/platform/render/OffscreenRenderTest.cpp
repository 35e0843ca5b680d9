// Frames rendered offscreen through the real GL backend, checked by colour at known places.
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/render/GpuResources.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/gl/GlRenderer.h"

#include "RenderFixture.h"
#include <array>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using bctest::ColorNear;
using bctest::Rgb;

namespace {

class OffscreenRender : public bctest::RenderFixture {
 protected:
  // Renders one frame, unstepped, with `ui` (if any) as the only screen UI.
  void RenderUi(const UiDrawList* ui) {
    UiRenderQueue::Clear();
    if (ui) UiRenderQueue::Submit(ui);
    RenderFrame(false);
    UiRenderQueue::Clear();
  }
};

// One untextured quad in its own command, added to what the list holds.
void AddQuad(UiDrawList& l, float x0, float y0, float x1, float y1, Color c) {
  const auto base = static_cast<uint32_t>(l.vertices.size());
  l.vertices.insert(l.vertices.end(),
                    {{{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}});
  l.commands.push_back({nullptr, static_cast<uint32_t>(l.indices.size()), 6});
  l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A 2x2 texture sampled without filtering; texels by row from the bottom, RGBA.
std::shared_ptr<Texture> TwoByTwo(const std::array<std::array<uint8_t, 4>, 4>& texels) {
  auto t = std::make_shared<Texture>(2, 2);
  for (int i = 0; i < 4; ++i) {
    const auto& c = texels[static_cast<size_t>(i)];
    t->SetPixel(i % 2, i / 2, c[0], c[1], c[2], c[3]);
  }
  t->filterLinear = false;
  return t;
}

TEST_F(OffscreenRender, MeshesShowTheirMaterialColoursOverTheClearColour) {
  AddCamera({0.2f, 0.4f, 0.6f, 1});
  FlatWhiteLight();
  AddMesh("Red", "box", "#ff0000", {-2, 0, 0});
  AddMesh("Green", "sphere", "#00ff00", {2, 0, 0});
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {255, 0, 0}));
  EXPECT_TRUE(ColorNear(AtWorld({2, 0, 0}), {0, 255, 0}));
  EXPECT_TRUE(ColorNear(At(2, 2), {51, 102, 153}));
  EXPECT_TRUE(ColorNear(At(kWidth / 2, kHeight / 2), {51, 102, 153}));
}

TEST_F(OffscreenRender, VertexColoursTimesTheMaterialColourShowAsTheirProductInWhiteLight) {
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  struct Case {
    Color vertex;
    const char* material;
    Rgb expected;
  };
  const std::vector<Case> cases = {
      {{0.25f, 0.5f, 0.75f, 1}, "#ffffff", {64, 128, 191}},
      {{0.25f, 0.5f, 0.75f, 1}, "#ff8080", {64, 64, 96}},
      {{0.06f, 0.03f, 0.9f, 1}, "#ffffff", {15, 8, 230}},  // darks keep their steps
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Vector3 at(-3.0f + 3.0f * static_cast<float>(i), 0, 0);
    auto* r = AddMesh("Coloured" + std::to_string(i), "box", cases[i].material, at)->GetComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>(*r->mesh);
    mesh->SetColors(std::vector<Color>(static_cast<size_t>(mesh->VertexCount()), cases[i].vertex));
    r->mesh = mesh;
  }
  RenderFrame();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Rgb c = AtWorld({-3.0f + 3.0f * static_cast<float>(i), 0, 0});
    EXPECT_TRUE(ColorNear(c, cases[i].expected, 2)) << i << ": " << c;
  }
}

TEST_F(OffscreenRender, AMeshLetsGoOfItsSurfaceDataOnceUploadedAndDrawsTheSameUntilItChanges) {
  struct ReleaseOn {
    ReleaseOn() { Mesh::SetReleaseSurfaceAfterUpload(true); }
    ~ReleaseOn() { Mesh::SetReleaseSurfaceAfterUpload(false); }
  } releaseOn;
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  auto* r = AddMesh("Painted", "box", "#ffffff", {-2, 0, 0})->GetComponent<MeshRenderer>();
  auto painted = std::make_shared<Mesh>(*r->mesh);
  painted->SetColors(std::vector<Color>(static_cast<size_t>(painted->VertexCount()), {0.25f, 0.5f, 0.75f, 1}));
  r->mesh = painted;
  auto* m = AddMesh("Morphing", "box", "#ffffff", {2, 0, 0})->GetComponent<MeshRenderer>();
  auto morphing = std::make_shared<Mesh>(*m->mesh);
  morphing->AddBlendShape("Grow", std::vector<Vector3>(static_cast<size_t>(morphing->VertexCount()), {0, 0, 0}));
  m->mesh = morphing;
  const int vertices = painted->VertexCount(), triangles = painted->TriangleCount();
  const size_t before = Mesh::LiveBytes();
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {64, 128, 191}));
  EXPECT_TRUE(painted->SurfaceDataReleased());
  EXPECT_TRUE(painted->Normals().empty() && painted->Uv().empty() && painted->Colors().empty());
  EXPECT_EQ(painted->VertexCount(), vertices);
  EXPECT_EQ(painted->TriangleCount(), triangles);
  EXPECT_LE(Mesh::LiveBytes() + static_cast<size_t>(vertices) * (sizeof(Vector3) + sizeof(Vector2) + sizeof(Color)),
            before);
  EXPECT_FALSE(morphing->SurfaceDataReleased()) << "a morphed mesh is rebuilt from its own data";
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {64, 128, 191})) << "drawn from the upload";
  // An upload lost (as to a new context) comes back from the positions alone: white, and said so.
  const Mesh::Gpu lost = painted->gpu;
  painted->gpu = {};
  Log::StartCapture();
  RenderFrame();
  EXPECT_TRUE(Log::Contains("is uploaded again without its surface data"));
  Log::StopCapture();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {255, 255, 255}));
  GpuResources::Release(GpuObjectKind::VertexArray, lost.vao, lost.context);
  GpuResources::Release(GpuObjectKind::Buffer, lost.vbo, lost.context);
  GpuResources::Release(GpuObjectKind::Buffer, lost.ibo, lost.context);
  // A change brings the arrays back whole, and the new upload is the new colour.
  painted->SetColors(std::vector<Color>(static_cast<size_t>(vertices), {0.75f, 0.5f, 0.25f, 1}));
  EXPECT_FALSE(painted->SurfaceDataReleased());
  EXPECT_EQ(painted->Normals().size(), static_cast<size_t>(vertices));
  EXPECT_EQ(painted->Uv().size(), static_cast<size_t>(vertices));
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {191, 128, 64}));
}

TEST_F(OffscreenRender, RenderersSwitchedOffOrOnInactiveObjectsAreNotDrawn) {
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  GameObject* off = AddMesh("Off", "box", "#ffffff", {-2, 0, 0});
  GameObject* inactive = AddMesh("Inactive", "box", "#ffffff", {2, 0, 0});
  RenderFrame();
  ASSERT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {255, 255, 255}));
  off->GetComponent<MeshRenderer>()->SetEnabled(false);
  inactive->SetActive(false);
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {0, 0, 0}));
  EXPECT_TRUE(ColorNear(AtWorld({2, 0, 0}), {0, 0, 0}));
  off->GetComponent<MeshRenderer>()->SetEnabled(true);
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {255, 255, 255}));
}

TEST_F(OffscreenRender, ChangingOneRenderersMaterialLeavesTheOthersSharingItAlone) {
  AddCamera();
  FlatWhiteLight();
  GameObject* a = AddMesh("A", "box", "Default", {-2, 0, 0});
  GameObject* b = AddMesh("B", "box", "Default", {2, 0, 0});
  // A material of this test's own, so the changes below stay out of the process-wide cache.
  auto shared = std::make_shared<Material>(Color(1, 0, 0, 1));
  a->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
  b->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
  a->GetComponent<MeshRenderer>()->GetMaterial().SetColor("_BaseColor", {0, 0, 1, 1});
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {0, 0, 255}));
  EXPECT_TRUE(ColorNear(AtWorld({2, 0, 0}), {255, 0, 0}));
  // Changing the shared material reaches everyone still using it.
  b->GetComponent<MeshRenderer>()->sharedMaterial->SetColor("_Color", {1, 1, 0, 1});
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({2, 0, 0}), {255, 255, 0}));
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {0, 0, 255}));
}

TEST_F(OffscreenRender, TransparentSurfacesBlendOverWhatIsBehindThem) {
  AddCamera();
  FlatWhiteLight();
  AddMesh("Wall", "quad", "#ffffff", {0, 0, 2}, {20, 20, 1});
  AddMesh("Glass", "box", "#0000ff80", {0, 0, 0});
  GameObject* faded = AddMesh("Faded", "box", "#ff0000", {3, 0, 0});
  faded->GetComponent<MeshRenderer>()->GetMaterial().SetColor(Color(1, 0, 0, 0.25f));
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({0, 0, 0}), {127, 127, 255}, 16));
  // An opaque material faded below full alpha blends too.
  EXPECT_TRUE(ColorNear(AtWorld({3, 0, 0}), {255, 191, 191}, 16));
  EXPECT_TRUE(ColorNear(AtWorld({-3, 0, 0}), {255, 255, 255}));
}

TEST_F(OffscreenRender, TheSunLightsFacesTurnedToItAndShadowsWhatIsBelow) {
  Camera* camera = AddCamera({0, 0, 0, 1});
  camera->GetTransform().SetPosition({0, 6, -8});
  camera->GetTransform().LookAt({0, 0, 0});
  RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
  GameObject* sun = world().CreateGameObject("Sun");
  sun->GetTransform().SetRotation(math::Euler(90, 0, 0));  // straight down
  Light* light = sun->AddComponent<Light>();
  light->color = Color::White();
  light->shadows = LightShadows::Hard;
  light->shadowStrength = 1;
  AddMesh("Floor", "plane", "#ffffff", {0, 0, 0});
  AddMesh("Block", "box", "#ffffff", {0, 2, 0});
  RenderFrame();
  const Rgb open = AtWorld({3, 0, 0});
  const Rgb shaded = AtWorld({0, 0, -0.2f});
  const Rgb blockTop = AtWorld({0, 2.5f, 0});
  EXPECT_TRUE(ColorNear(open, {255, 255, 255}));
  EXPECT_TRUE(ColorNear(blockTop, {255, 255, 255}));
  EXPECT_TRUE(ColorNear(shaded, {51, 51, 51})) << "the floor under the block is in its shadow";
  // The block's side faces away from a sun straight above: ambient only.
  EXPECT_TRUE(ColorNear(AtWorld({0, 2, -0.5f}), {51, 51, 51}));
}

TEST_F(OffscreenRender, EachOfTheFourNearestPointLightsLightsWhatIsInItsReach) {
  // Five tiles in a row, each with a lamp just above it whose light reaches that tile alone; the
  // camera stands beyond the first, so the lamps are nearest to farthest in row order.
  Camera* camera = AddCamera({0, 0, 0, 1});
  camera->GetTransform().SetPosition({-12, 9, 0});
  camera->GetTransform().LookAt({0, 0, 0});
  RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
  constexpr int kTiles = 5;
  const auto tileAt = [](int i) { return Vector3(-6.0f + 3.0f * static_cast<float>(i), 0, 0); };
  for (int i = 0; i < kTiles; ++i) {
    AddMesh("Tile" + std::to_string(i), "box", "#ffffff", tileAt(i))->GetTransform().SetLocalScale({1, 0.02f, 1});
  }
  RenderFrame();
  const Rgb dark = AtWorld(tileAt(0) + Vector3(0, 0.01f, 0));
  for (int lamps = 1; lamps <= kTiles; ++lamps) {
    GameObject* g = world().CreateGameObject("Lamp" + std::to_string(lamps - 1));
    g->GetTransform().SetPosition(tileAt(lamps - 1) + Vector3(0, 0.5f, 0));
    Light* lamp = g->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->color = Color::White();
    lamp->range = 2;
    lamp->intensity = 3;
    RenderFrame();
    for (int i = 0; i < kTiles; ++i) {
      const bool lit = i < lamps && i < PassLighting::kMaxPoints;
      const Rgb c = AtWorld(tileAt(i) + Vector3(0, 0.01f, 0));
      if (lit) {
        EXPECT_GT(c.r, dark.r + 40) << lamps << " lamps, tile " << i << ": " << c;
      } else {
        EXPECT_TRUE(ColorNear(c, dark, 2)) << lamps << " lamps, tile " << i << ": " << c;
      }
    }
  }
}

TEST_F(OffscreenRender, TheToneCurveKeepsABrightlyLitSurfaceBelowWhiteAndLeavesDarkOnesAlone) {
  Camera* camera = AddCamera({0, 0, 0, 1});
  camera->GetTransform().SetPosition({0, 6, -8});
  camera->GetTransform().LookAt({0, 0, 0});
  RenderSettings::SetAmbientLight({0.8f, 0.8f, 0.8f, 1});
  GameObject* sun = world().CreateGameObject("Sun");
  sun->GetTransform().SetRotation(math::Euler(90, 0, 0));
  sun->AddComponent<Light>()->intensity = 1.5f;
  AddMesh("Cream", "plane", "#fff3dc", {0, 0, 0});
  AddMesh("Dark", "box", "#3b2a2f", {-3, 0.5f, 0})->GetTransform().SetLocalScale({0.8f, 0.01f, 0.8f});
  RenderFrame();
  const Rgb clipped = AtWorld({3, 0, 0});
  EXPECT_EQ(clipped.r, 255) << "without the curve sun and sky push cream past white";
  RenderSettings::Current().toneMapping = true;
  RenderFrame();
  const Rgb cream = AtWorld({3, 0, 0});
  EXPECT_LT(cream.r, 251) << cream;
  EXPECT_GT(cream.r, 235) << cream;
  EXPECT_GT(cream.r, cream.b) << "still cream, not grey";
  // Below the knee the curve changes nothing: a dark top in flat light keeps its colour.
  RenderSettings::Current().toneMapping = false;
  RenderFrame();
  const Rgb darkOff = AtWorld({-3, 0.51f, 0});
  RenderSettings::Current().toneMapping = true;
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-3, 0.51f, 0}), darkOff, 3));
}

TEST_F(OffscreenRender, AnOutlineRingsTheObjectWhileItsComponentIsOn) {
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  GameObject* box = AddMesh("Box", "box", "#ffffff", {0, 0, 0}, Vector3(2));
  Outline* outline = box->AddComponent<Outline>();
  outline->color = {1, 0, 1, 1};
  outline->width = 4;
  const Vector3 edge = Camera::Main()->WorldToScreenPoint({1, 0, -1});  // right edge of the front face
  RenderFrame();
  // Along a straight edge the hull moves out diagonally, so the ring is a bit under its width there.
  EXPECT_TRUE(ColorNear(At(static_cast<int>(edge.x) + 2, static_cast<int>(edge.y)), {255, 0, 255}));
  EXPECT_TRUE(ColorNear(At(static_cast<int>(edge.x) - 3, static_cast<int>(edge.y)), {255, 255, 255}))
      << "the outline stays outside the object";
  EXPECT_TRUE(ColorNear(At(static_cast<int>(edge.x) + 8, static_cast<int>(edge.y)), {0, 0, 0}));
  outline->SetEnabled(false);
  RenderFrame();
  EXPECT_TRUE(ColorNear(At(static_cast<int>(edge.x) + 2, static_cast<int>(edge.y)), {0, 0, 0}));
}

TEST_F(OffscreenRender, EmittedParticlesShowAsBillboardsOfTheirColour) {
  AddCamera({0, 0, 0, 1});
  GameObject* g = world().CreateGameObject("Sparks");
  g->GetTransform().SetPosition({1, 1, 0});
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startSpeed = 0;
  ps->startSize = 1;
  ps->startColor = Color::Green();
  ps->Emit(5);
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({1, 1, 0}), {0, 255, 0}, 20));
  EXPECT_TRUE(ColorNear(AtWorld({-1, -1, 0}), {0, 0, 0}));
}

TEST_F(OffscreenRender, ACameraDrawsIntoARenderTextureThatMaterialsAndUiShow) {
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  auto target = AssetDatabase::Load<RenderTexture>("Preview@64x32");
  ASSERT_TRUE(target);
  GameObject* second = world().CreateGameObject("Preview Camera");
  second->GetTransform().SetPosition({100, 0, -10});
  Camera* previewCamera = second->AddComponent<Camera>();
  previewCamera->backgroundColor = {1, 0, 1, 1};
  previewCamera->targetTexture = target;
  previewCamera->depth = -1;
  GameObject* screen = AddMesh("Screen", "quad", "#ffffff", {-2, 0, 0}, Vector3(2));
  screen->GetComponent<MeshRenderer>()->GetMaterial().SetMainTexture(target->ColorTexture());
  // A raw image in the corner: canvas pixels from the bottom-left.
  UiDrawList list;
  list.vertices = {{{0, 0}, {0, 0}, Color::White()},
                   {{40, 0}, {1, 0}, Color::White()},
                   {{40, 40}, {1, 1}, Color::White()},
                   {{0, 40}, {0, 1}, Color::White()}};
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands.push_back({target->ColorTexture(), 0, 6});
  // The UI hands over its lists at the end of each frame; these go in after the frame's step.
  Step();
  UiRenderQueue::Clear();
  UiRenderQueue::Submit(&list);
  RenderFrame(false);
  UiRenderQueue::Clear();
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {255, 0, 255}));
  EXPECT_TRUE(ColorNear(At(20, 20), {255, 0, 255}));
  EXPECT_TRUE(ColorNear(AtWorld({2, 0, 0}), {0, 0, 0}));
}

TEST_F(OffscreenRender, ScreenUiDrawsOverTheSceneInSortOrderAndClipped) {
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  AddMesh("Box", "box", "#ffffff", {0, 0, 0}, Vector3(4));
  auto quad = [](UiDrawList& l, float x0, float y0, float x1, float y1, Color c) {
    l.vertices = {{{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}};
    l.indices = {0, 1, 2, 0, 2, 3};
    l.commands.push_back({nullptr, 0, 6});
  };
  UiDrawList top, bottom;
  quad(top, 100, 50, 220, 130, {1, 0, 0, 1});
  top.commands[0].clipRect = {100, 50, 60, 80};  // only the left half of the red panel
  top.sortOrder = 2;
  quad(bottom, 0, 0, 320, 180, {0, 0, 1, 0.5f});
  bottom.sortOrder = 1;
  Step();
  UiRenderQueue::Clear();
  UiRenderQueue::Submit(&top);
  UiRenderQueue::Submit(&bottom);
  RenderFrame(false);
  UiRenderQueue::Clear();
  EXPECT_TRUE(ColorNear(At(130, 90), {255, 0, 0})) << "the later sort order draws on top";
  EXPECT_TRUE(ColorNear(At(190, 90), {127, 127, 255}, 16))
      << "clipped away: the half-blue layer over the white box";
  EXPECT_TRUE(ColorNear(At(5, 5), {0, 0, 127}, 16));
}

// The glyph atlas keeps one byte a texel: drawn, it must show as white at that alpha, tinted by the
// vertex colour, exactly as the same texels in RGBA would.
TEST_F(OffscreenRender, AOneChannelMaskShowsAsWhiteAtItsAlphaLikeTheSameTexelsInColour) {
  AddCamera({0, 0, 0.5f, 1});
  auto mask = std::make_shared<Texture>(2, 1, 1);
  auto rgba = std::make_shared<Texture>(2, 1);
  const uint8_t alpha[] = {255, 102};
  for (int x = 0; x < 2; ++x) {
    mask->SetPixel(x, 0, 9, 9, 9, alpha[x]);  // only the alpha is kept
    rgba->SetPixel(x, 0, 255, 255, 255, alpha[x]);
  }
  mask->filterLinear = rgba->filterLinear = false;
  ASSERT_EQ(mask->Pixels(), (std::vector<uint8_t>{255, 102}));
  UiDrawList ui;
  AddQuad(ui, 20, 20, 100, 60, {1, 0.5f, 0, 1});
  ui.commands.back().texture = mask;
  AddQuad(ui, 20, 100, 100, 140, {1, 0.5f, 0, 1});
  ui.commands.back().texture = rgba;
  Step();
  RenderUi(&ui);
  EXPECT_TRUE(ColorNear(At(40, 40), {255, 127, 0})) << "full alpha: the vertex colour";
  const Rgb half = At(80, 40);
  EXPECT_TRUE(ColorNear(half, {102, 51, 76}, 12)) << "alpha 0.4 over the blue clear";
  EXPECT_EQ(half.r, At(80, 120).r);
  EXPECT_EQ(half.g, At(80, 120).g);
  EXPECT_EQ(half.b, At(80, 120).b);
  EXPECT_EQ(At(40, 40).r, At(40, 120).r);
  // Written out, the mask is the white picture it shows.
  auto back = ImageCodec::Decode(ImageCodec::EncodeToPng(*mask));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixels(), rgba->Pixels());
  EXPECT_FALSE(ImageCodec::LoadImage(*mask, ImageCodec::EncodeToPng(*rgba))) << "pictures decode into colour only";
}

// Runs of the same state are drawn together when nothing drawn between them lies over one of them:
// two see-through textured quads with a solid one between take two draws, and three once the solid
// one overlaps the second, which must still cover it.
TEST_F(OffscreenRender, UiRunsOfOneStateAreBatchedUnlessWhatLiesBetweenOverlapsThem) {
  AddCamera({0, 0, 0, 1});
  auto halfClear = std::make_shared<Texture>(1, 1);
  halfClear->SetPixel(0, 0, 255, 255, 255, 128);
  struct Case {
    const char* what;
    float solidX0, solidY0, solidX1, solidY1;
    int draws;
  };
  for (const Case& c : {Case{"apart", 100, 20, 140, 60, 2}, Case{"overlapping", 190, 30, 230, 50, 3}}) {
    UiDrawList ui;
    AddQuad(ui, 20, 20, 60, 60, {1, 0, 0, 1});
    ui.commands.back().texture = halfClear;
    AddQuad(ui, c.solidX0, c.solidY0, c.solidX1, c.solidY1, {0, 1, 0, 1});
    AddQuad(ui, 200, 20, 240, 60, {0, 0, 1, 1});
    ui.commands.back().texture = halfClear;
    Step();
    RenderUi(&ui);
    EXPECT_EQ(backend.LastStats().drawCalls, c.draws) << c.what;
    EXPECT_TRUE(ColorNear(At(40, 40), {128, 0, 0}, 4)) << c.what << ": " << At(40, 40);
    EXPECT_TRUE(ColorNear(At((c.solidX0 + c.solidX1) / 2 - 15, 40), {0, 255, 0}, 4)) << c.what;
    EXPECT_TRUE(ColorNear(At(235, 25), {0, 0, 128}, 4)) << c.what << ": " << At(235, 25);
  }
  // Where they overlap, the later textured quad is still drawn over the solid one.
  EXPECT_TRUE(ColorNear(At(210, 40), {0, 128, 128}, 4)) << At(210, 40);
}

// A dimmer or a fade on its way over the whole screen is mixed into what lies under it instead of
// blended over it: the frame must come out the same either way, for every kind of surface under it.
TEST_F(OffscreenRender, AScreenVeilMixedIntoTheSceneLooksAsIfBlendedOverIt) {
  Camera* camera = AddCamera({0.3f, 0.6f, 0.9f, 1});
  FlatWhiteLight();
  AddMesh("Red", "box", "#ff0000", {-3, 0, 0});
  GameObject* patterned = AddMesh("Patterned", "box", "#ffffff", {0, -1.5f, 0}, Vector3(1.5f));
  auto checks = TwoByTwo({{{250, 200, 40, 255}, {30, 90, 160, 255}, {30, 90, 160, 255}, {250, 200, 40, 255}}});
  patterned->GetComponent<MeshRenderer>()->GetMaterial().SetMainTexture(checks);
  AddMesh("Glass", "box", "#00ff0080", {3, 0, 0});
  GameObject* glow = AddMesh("Glow", "box", "#ff8000", {0, 1.8f, 0});
  glow->GetComponent<MeshRenderer>()->GetMaterial().SetMode(MaterialMode::Additive);
  glow->GetComponent<MeshRenderer>()->GetMaterial().SetColor(Color(1, 0.5f, 0, 0.5f));
  Outline* outline = AddMesh("Ringed", "box", "#ffffff", {-3, 2, 0})->AddComponent<Outline>();
  outline->color = {1, 0, 1, 1};
  outline->width = 3;
  GameObject* sparks = world().CreateGameObject("Sparks");
  sparks->GetTransform().SetPosition({3, -2, 0});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startSpeed = 0;
  ps->startSize = 1;
  ps->startColor = Color::Yellow();
  ps->Emit(3);

  UiDrawList hud, pause;
  AddQuad(hud, 10, 10, 120, 60, {1, 1, 1, 1});          // a solid panel under the dimmer
  AddQuad(hud, 60, 30, 200, 90, {0, 0.8f, 0.2f, 0.5f});  // a see-through one
  AddQuad(pause, 0, 0, kWidth, kHeight, {0.1f, 0.05f, 0.2f, 0.6f});  // the dimmer
  AddQuad(pause, 220, 100, 300, 160, {1, 0.6f, 0.1f, 1});            // the window over it
  pause.sortOrder = 1;

  // The frame drawn both ways: the largest difference in any channel, and where.
  const auto bothWays = [&](std::string& where) {
    std::vector<uint8_t> frames[2];
    for (int mixed = 0; mixed < 2; ++mixed) {
      backend.SetVeilMixing(mixed == 1);
      UiRenderQueue::Clear();
      UiRenderQueue::Submit(&hud);
      UiRenderQueue::Submit(&pause);
      RenderFrame(false);
      UiRenderQueue::Clear();
      EXPECT_EQ(backend.LastStats().veiled, mixed == 1);
      frames[mixed] = pixels;
    }
    backend.SetVeilMixing(true);
    int worst = 0;
    for (size_t i = 0; i < frames[0].size() && i < frames[1].size(); ++i) {
      const int d = std::abs(int(frames[0][i]) - int(frames[1][i]));
      if (d > worst) {
        worst = d;
        where = std::to_string(i / 4 % kWidth) + ", " + std::to_string(i / 4 / kWidth);
      }
    }
    return frames[0].size() == frames[1].size() ? worst : 256;
  };
  Step();
  std::string where;
  EXPECT_LE(bothWays(where), 2) << "at " << where;
  // The dimmer did dim: the background reads (0.3, 0.6, 0.9) mixed 60 % towards (0.1, 0.05, 0.2).
  EXPECT_TRUE(ColorNear(At(kWidth - 5, 5), {46, 69, 122}, 3));
  EXPECT_TRUE(ColorNear(At(260, 130), {255, 153, 26}, 2)) << "the window over the dimmer is left alone";

  // Under a sun casting shadows the surfaces finish their colour per pixel; the veil goes in there.
  GameObject* sun = world().CreateGameObject("Sun");
  sun->GetTransform().SetRotation(math::Euler(60, 20, 0));
  Light* light = sun->AddComponent<Light>();
  light->color = Color::White();
  light->shadows = LightShadows::Hard;
  EXPECT_LE(bothWays(where), 2) << "at " << where;

  // A camera drawing into a texture is not under the screen's veil; its picture is, where shown.
  auto target = AssetDatabase::Load<RenderTexture>("VeilPreview@32x32");
  ASSERT_TRUE(target);
  GameObject* previewObject = world().CreateGameObject("Preview Camera");
  previewObject->GetTransform().SetPosition({100, 0, -10});
  Camera* preview = previewObject->AddComponent<Camera>();
  preview->backgroundColor = {1, 0, 1, 1};
  preview->targetTexture = target;
  preview->depth = camera->depth - 1;
  GameObject* screen = AddMesh("Screen", "quad", "#ffffff", {0, 0, -2}, Vector3(1));
  screen->GetComponent<MeshRenderer>()->GetMaterial().SetMainTexture(target->ColorTexture());
  EXPECT_LE(bothWays(where), 2) << "at " << where;
  // Magenta mixed 60 % towards the dimmer's colour.
  EXPECT_TRUE(ColorNear(AtWorld({0, 0, -2}), {117, 8, 133}, 6));

  // A textured, see-through piece of HUD, under a coloured veil and under a black one (a fade),
  // which takes the textured sprites' plainer program.
  auto icon = TwoByTwo({{{240, 80, 40, 200}, {20, 200, 90, 255}, {60, 60, 220, 120}, {250, 250, 250, 255}}});
  AddQuad(hud, 20, 100, 80, 160, {1, 0.9f, 0.8f, 0.9f});
  hud.commands.back().texture = icon;
  EXPECT_LE(bothWays(where), 2) << "at " << where;
  for (UiVertex& v : pause.vertices) {
    if (v.color.a < 1) v.color = {0, 0, 0, 0.5f};
  }
  EXPECT_LE(bothWays(where), 2) << "at " << where;
}

TEST_F(OffscreenRender, AtARenderScaleTheWorldIsDrawnSmallerAndStretchedWhileTheUiStaysSharp) {
  AddCamera({0.1f, 0.1f, 0.1f, 1});
  FlatWhiteLight();
  AddMesh("Red", "box", "#ff0000", {0, 0, 0}, Vector3(3));
  // A UI line one pixel wide down the screen, and a panel.
  UiDrawList ui;
  const Color white = Color::White();
  ui.vertices = {{{101, 0}, {0, 0}, white}, {{102, 0}, {1, 0}, white}, {{102, 180}, {1, 1}, white},
                 {{101, 180}, {0, 1}, white}};
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.commands.push_back({nullptr, 0, 6});
  for (const float scale : {0.5f, 0.0f}) {
    engine::SetRenderScale(scale);
    Step();
    UiRenderQueue::Clear();
    UiRenderQueue::Submit(&ui);
    RenderFrame(false);
    UiRenderQueue::Clear();
    const bool half = scale > 0;
    EXPECT_EQ(backend.LastStats().sceneWidth, half ? kWidth / 2 : kWidth);
    EXPECT_EQ(backend.LastStats().sceneHeight, half ? kHeight / 2 : kHeight);
    EXPECT_TRUE(ColorNear(AtWorld({0, 0, 0}), {255, 0, 0})) << scale;
    EXPECT_TRUE(ColorNear(At(5, 5), {25, 25, 25})) << scale;
    EXPECT_TRUE(ColorNear(At(101, 40), {255, 255, 255}, 2)) << scale;
    EXPECT_TRUE(ColorNear(At(100, 40), {25, 25, 25}, 2)) << "the line stays one pixel wide at " << scale;
    EXPECT_TRUE(ColorNear(At(102, 40), {25, 25, 25}, 2)) << "the line stays one pixel wide at " << scale;
  }
  engine::SetRenderScale(0);
}

// Paused, the world stands still: at a render scale its picture from the frame before is stretched
// again as it stands. Whatever changes what it shows must draw it afresh.
TEST_F(OffscreenRender, AWorldStandingStillIsNotDrawnAgainAndEveryChangeToWhatItShowsDrawsItAfresh) {
  engine::SetRenderScale(0.5f);
  Camera* camera = AddCamera({0.1f, 0.1f, 0.1f, 1});
  FlatWhiteLight();
  GameObject* box = AddMesh("Box", "box", "#ff0000", {-2, 0, 0}, Vector3(2));
  GameObject* panel = AddMesh("Panel", "quad", "#ffffff", {2, 0, 0}, Vector3(2));
  auto picture = std::make_shared<Texture>(1, 1);
  picture->SetPixel(0, 0, 0, 255, 0, 255);
  panel->GetComponent<MeshRenderer>()->GetMaterial().SetMainTexture(picture);
  UiDrawList dimmer;
  auto frame = [&] {
    RenderUi(dimmer.commands.empty() ? nullptr : &dimmer);
    return backend.LastStats().sceneStill;
  };
  EXPECT_FALSE(frame()) << "nothing stands before the first picture";
  const std::vector<uint8_t> first = pixels;
  EXPECT_TRUE(frame());
  EXPECT_EQ(pixels, first) << "the standing picture is the one drawn";
  EXPECT_TRUE(ColorNear(AtWorld({-2, 0, 0}), {255, 0, 0}));
  EXPECT_TRUE(ColorNear(AtWorld({2, 0, 0}), {0, 255, 0}));

  struct Change {
    const char* what;
    std::function<void()> make;
    Vector3 at;  // where it shows, and how
    Rgb expected;
  };
  const Change changes[] = {
      {"a material's colour", [&] { box->GetComponent<MeshRenderer>()->GetMaterial().SetColor({0, 0, 1, 1}); },
       {-2, 0, 0}, {0, 0, 255}},
      {"a renderer's tint", [&] { box->GetComponent<MeshRenderer>()->tint = {1, 1, 0, 1}; }, {-2, 0, 0}, {0, 0, 0}},
      {"a texture's pixels",
       [&] {
         picture->SetPixel(0, 0, 255, 255, 255, 255);
         picture->Touch();
       },
       {2, 0, 0}, {255, 255, 255}},
      {"an object moved", [&] { box->GetTransform().SetPosition({-2, 3, 0}); }, {-2, 0, 0}, {25, 25, 25}},
      {"the camera moved", [&] { camera->GetTransform().SetPosition({0, 0, -20}); }, {2, 0, 0}, {255, 255, 255}},
      {"a dimmer over the screen", [&] { AddQuad(dimmer, 0, 0, kWidth, kHeight, {0, 0, 0, 0.5f}); }, {2, 0, 0},
       {128, 128, 128}},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_FALSE(frame()) << c.what;
    EXPECT_TRUE(ColorNear(AtWorld(c.at), c.expected, 16)) << c.what << ": " << AtWorld(c.at);
    const std::vector<uint8_t> drawn = pixels;
    EXPECT_TRUE(frame()) << "still again after " << c.what;
    EXPECT_EQ(pixels, drawn) << c.what;
  }

  backend.SetStillSceneReuse(false);
  EXPECT_FALSE(frame()) << "switched off";
  EXPECT_FALSE(frame()) << "switched off";
  engine::SetRenderScale(0);
  backend.SetStillSceneReuse(true);
  EXPECT_FALSE(frame()) << "at full size the world is drawn into the screen itself, under the UI";
  EXPECT_FALSE(frame());
}

TEST_F(OffscreenRender, WhatOpaqueUiHidesOfTheWorldIsNeitherDrawnNorStretchedAndTheFrameIsTheSame) {
  AddCamera({0.1f, 0.1f, 0.1f, 1});
  FlatWhiteLight();
  // A wall behind everything, so that the picture under the window's edges is not the clear colour.
  GameObject* wall = AddMesh("Wall", "quad", "#ff0000", {0, 0, 2}, {20, 20, 1});
  AddMesh("Green", "sphere", "#00ff00", {1, 0, 0});
  AddMesh("Across", "box", "#0000ff", {-3.85f, 0, 0}, {0.6f, 0.6f, 0.6f});  // over the window's left edge
  UiDrawList ui;
  AddQuad(ui, 104, 36, 225, 137, {0, 0, 0, 0.4f});        // the window's shadow, nearly all under it
  AddQuad(ui, 110, 50, 200, 130, {0, 1, 1, 0.5f});        // wholly under it
  AddQuad(ui, 100, 40, 221, 141, {1, 0.9f, 0.7f, 1});     // a window over the box's middle
  AddQuad(ui, 140, 60, 180, 80, {0.2f, 0.6f, 0.2f, 1});   // a button on the window
  AddQuad(ui, 20, 20, 90, 160, {0.2f, 0.3f, 0.8f, 0.5f});  // a see-through panel hides nothing
  engine::SetRenderScale(0.5f);
  // A frame without the wall first: what the stretch leaves out keeps it, and any of it outside
  // the window would show.
  wall->SetActive(false);
  Step();
  RenderFrame(false);
  wall->SetActive(true);
  std::vector<uint8_t> frames[2];
  for (int masked = 1; masked >= 0; --masked) {
    backend.SetHiddenMasking(masked == 1);
    UiRenderQueue::Clear();
    UiRenderQueue::Submit(&ui);
    RenderFrame(false);
    UiRenderQueue::Clear();
    EXPECT_EQ(backend.LastStats().hidden, masked) << "rectangles under opaque UI";
    EXPECT_EQ(backend.LastStats().hiddenCulled, masked) << "only the sphere is wholly under the window";
    EXPECT_EQ(backend.LastStats().uiHidden, 2 * masked) << "only the panel wholly under the window";
    frames[masked] = pixels;
  }
  backend.SetHiddenMasking(true);
  engine::SetRenderScale(0);
  ASSERT_EQ(frames[0].size(), frames[1].size());
  size_t differing = 0;
  for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
  EXPECT_EQ(differing, 0u) << "the stretch never brings out what lies under the window";
  EXPECT_TRUE(ColorNear(At(160, 100), {255, 230, 178}, 2));
  EXPECT_TRUE(ColorNear(At(160, 70), {51, 153, 51}, 2)) << "the button on the window is drawn";
}

TEST_F(OffscreenRender, WorldSpaceUiIsPlacedByItsCanvasMatrixAndHiddenBehindObjects) {
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  UiDrawList label;
  label.worldSpace = true;
  // 100 canvas units make one metre; the canvas's origin sits at (-1, -0.5, 0).
  label.canvasToWorld =
      glm::translate(Matrix4(1.0f), Vector3(-1, -0.5f, 0)) * glm::scale(Matrix4(1.0f), Vector3(0.01f));
  const Color c{1, 1, 0, 1};
  label.vertices = {
      {{0, 0}, {0, 0}, c}, {{200, 0}, {1, 0}, c}, {{200, 100}, {1, 1}, c}, {{0, 100}, {0, 1}, c}};
  label.indices = {0, 1, 2, 0, 2, 3};
  label.commands.push_back({nullptr, 0, 6});
  AddMesh("Blocker", "box", "#00ff00", {0.6f, 0, -1}, Vector3(0.5f));
  Step();
  UiRenderQueue::Clear();
  UiRenderQueue::Submit(&label);
  RenderFrame(false);
  UiRenderQueue::Clear();
  EXPECT_TRUE(ColorNear(AtWorld({-0.5f, 0, 0}), {255, 255, 0}));
  EXPECT_TRUE(ColorNear(AtWorld({0.6f, 0, -1}), {0, 255, 0}));
  EXPECT_TRUE(ColorNear(AtWorld({-1.5f, 0, 0}), {0, 0, 0}));
}

TEST_F(OffscreenRender, BlendShapeWeightsReshapeTheSkinnedMesh) {
  AddCamera({0, 0, 0, 1});
  Camera::Main()->GetTransform().SetPosition({0, 8, 0});
  Camera::Main()->GetTransform().SetRotation(math::Euler(90, 0, 0));  // looking down at the dough
  FlatWhiteLight();
  GameObject* g = world().CreateGameObject("Dough");
  auto* r = g->AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = AssetDatabase::Load<Mesh>("dough");
  r->SetSharedMaterial(AssetDatabase::Load<Material>("#f0d890"));
  const int flatten = r->sharedMesh->GetBlendShapeIndex("Flatten");
  ASSERT_GE(flatten, 0);
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({0, 0, 0}), {240, 216, 144}));
  EXPECT_TRUE(ColorNear(AtWorld({0.8f, 0, 0}), {0, 0, 0})) << "a ball half a metre across";
  r->SetBlendShapeWeight(flatten, 100);
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({0.8f, 0, 0}), {240, 216, 144})) << "rolled out to a metre across";
  EXPECT_NEAR(r->SourceMesh()->GetBounds().extents.x, 1.0f, 0.01f);
}

TEST_F(OffscreenRender, OrthographicCamerasKeepSizesWhateverTheDistance) {
  Camera* camera = AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  AddMesh("Near", "box", "#ffffff", {-3, 0, 0});
  AddMesh("Far", "box", "#ffffff", {3, 0, 40});
  // Perspective: the far box is small, so a point 0.4 m above its centre misses it.
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({-3, 0.4f, 0}), {255, 255, 255}));
  EXPECT_TRUE(ColorNear(At(static_cast<int>(camera->WorldToScreenPoint({3, 0, 40}).x),
                           static_cast<int>(camera->WorldToScreenPoint({3, 0.4f, 0}).y)),
                        {0, 0, 0}));
  camera->orthographic = true;
  camera->orthographicSize = 5;
  RenderFrame();
  EXPECT_TRUE(ColorNear(AtWorld({3, 0.4f, 40}), {255, 255, 255}));
  EXPECT_TRUE(ColorNear(AtWorld({-3, 0.4f, 0}), {255, 255, 255}));
  EXPECT_TRUE(ColorNear(AtWorld({3, 0.6f, 40}), {0, 0, 0}));
}

TEST_F(OffscreenRender, ScreenshotsAreUprightPngs) {
  AddCamera({0, 0, 0, 1});
  FlatWhiteLight();
  AddMesh("High", "box", "#ff0000", {0, 4, 0});
  RenderFrame();
  const std::string path = dataDir() + "/shot.png";
  std::string error;
  ASSERT_TRUE(backend.Screenshot(path, error)) << error;
  auto image = ImageCodec::ReadFile(path, &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->Width(), kWidth);
  ASSERT_EQ(image->Height(), kHeight);
  // Textures keep rows bottom-up, so the box near the top of the frame is at a high y.
  const Vector3 s = Camera::Main()->WorldToScreenPoint({0, 4, 0});
  ASSERT_GT(s.y, kHeight / 2);
  const uint8_t* p = &image->Pixels()[(static_cast<size_t>(s.y) * kWidth + static_cast<size_t>(s.x)) * 4];
  EXPECT_TRUE(ColorNear({p[0], p[1], p[2]}, {255, 0, 0}));
  EXPECT_EQ(p[3], 255);
}

}  // namespace

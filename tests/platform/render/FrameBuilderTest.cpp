// The frame plan without a GPU: culling by frustum and layer, draw order, light choice, the shadow
// fit, and a projection that matches the camera's own.
#include "platform/render/FrameBuilder.h"

#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CullingRoom.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class FrameBuilderTest : public bctest::WorldFixture {
 protected:
  FrameBuilderTest() {
    Screen::SetSize(1280, 720);
    GameObject* g = world().CreateGameObject("Main Camera");
    g->SetTag("MainCamera");
    camera = g->AddComponent<Camera>();  // at the origin, looking along +z
  }

  MeshRenderer* Box(const std::string& name, const Vector3& at, std::shared_ptr<Material> material = nullptr) {
    GameObject* g = world().CreateGameObject(name);
    g->GetTransform().SetPosition(at);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = CreatePrimitiveMesh(PrimitiveType::Box);
    r->sharedMaterial = std::move(material);
    return r;
  }

  Light* PointLight(const Vector3& at, float intensity = 1.0f) {
    GameObject* g = world().CreateGameObject("Lamp");
    g->GetTransform().SetPosition(at);
    auto* l = g->AddComponent<Light>();
    l->type = LightType::Point;
    l->intensity = intensity;
    return l;
  }

  CameraPass Build(bool fitToTarget = false, int width = 1280, int height = 720) {
    CameraPass pass;
    FrameBuilder::BuildPass(*camera, RenderWorld::Current(), RenderSettings::Current(), width, height, fitToTarget,
                            false, pass);
    return pass;
  }

  static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& i : items) out.push_back(i.renderer->GetGameObject().Name());
    return out;
  }

  Camera* camera = nullptr;
};

TEST_F(FrameBuilderTest, OnlyWhatTheCameraSeesOnItsLayersIsDrawn) {
  Box("Ahead", {0, 0, 10});
  Box("Behind", {0, 0, -10});
  Box("Beyond the far plane", {0, 0, 2000});
  Box("Far left", {-100, 0, 10});
  Box("Hidden layer", {1, 0, 10})->GetGameObject().SetLayer(5);
  Box("Switched off", {0, 1, 10})->SetEnabled(false);
  camera->cullingMask = ~(1u << 5);
  const CameraPass pass = Build();
  EXPECT_EQ(Names(pass.opaque), std::vector<std::string>{"Ahead"});
  EXPECT_TRUE(pass.blended.empty());
  EXPECT_EQ(pass.culled, 3);  // behind, beyond, far left; layer and disabled ones are not counted
}

TEST_F(FrameBuilderTest, OpaqueGoesNearToFarBlendedByQueueThenFarToNear) {
  auto glass = std::make_shared<Material>(Color(1, 1, 1, 0.5f));
  auto late = std::make_shared<Material>(Color(1, 1, 1, 0.5f));
  late->renderQueue = 10;
  auto textured = std::make_shared<Material>();
  textured->SetMainTexture(std::make_shared<Texture>(1, 1));
  Box("Far", {0, 0, 30});
  Box("Near", {0, 0, 5});
  Box("Textured near", {0, 0, 4}, textured);
  Box("Glass near", {0, 0, 6}, glass);
  Box("Glass far", {0, 0, 20}, glass);
  Box("Late near", {0, 0, 3}, late);
  const CameraPass pass = Build();
  // Untextured programs first (lower flags), each near to far.
  EXPECT_EQ(Names(pass.opaque), (std::vector<std::string>{"Near", "Far", "Textured near"}));
  EXPECT_EQ(pass.opaque.back().flags, kSurfaceTextured);
  EXPECT_EQ(Names(pass.blended), (std::vector<std::string>{"Glass far", "Glass near", "Late near"}));
}

TEST_F(FrameBuilderTest, ThePointLightsNearestTheCameraAreChosen) {
  PointLight({0, 0, 50});
  PointLight({0, 0, 1});
  PointLight({0, 0, 40});
  PointLight({0, 0, 2});
  PointLight({0, 0, 0.5f}, 0.0f);  // dark: never chosen
  PointLight({0, 0, 3});
  PointLight({0, 0, 4});
  const CameraPass pass = Build();
  ASSERT_EQ(pass.lighting.pointCount, PassLighting::kMaxPoints);
  for (int i = 0; i < PassLighting::kMaxPoints; ++i) EXPECT_FLOAT_EQ(pass.lighting.pointPos[i].z, i + 1.0f);
}

TEST_F(FrameBuilderTest, TheProjectionIsTheCamerasOwnOrFitsAnotherTarget) {
  EXPECT_EQ(Build().projection, camera->ProjectionMatrix());
  // A screen camera drawn into a square test framebuffer keeps its field of view at that aspect.
  const CameraPass square = Build(true, 256, 256);
  EXPECT_EQ(square.projection, camera->ProjectionMatrix(1.0f));
  EXPECT_EQ(square.viewport.width, 256);
  camera->rect = {0.5f, 0, 0.5f, 1};
  const PixelRect half = FrameBuilder::Viewport(*camera, 1280, 720);
  EXPECT_EQ(half.x, 640);
  EXPECT_EQ(half.width, 640);
  EXPECT_EQ(half.height, 720);
}

TEST_F(FrameBuilderTest, ShadowsFitTheCastersNearTheFocusCamera) {
  GameObject* s = world().CreateGameObject("Sun");
  s->GetTransform().SetRotation(math::Euler(50, 30, 0));
  auto* sun = s->AddComponent<Light>();
  Box("Caster", {0, 0, 10});
  Box("Too far", {500, 0, 10});
  const std::vector<Camera*> cameras = FrameBuilder::CamerasInOrder();
  ASSERT_EQ(FrameBuilder::ShadowFocus(cameras), camera);

  EXPECT_FALSE(FrameBuilder::PlanShadows(RenderWorld::Current(), camera).on);  // the sun casts none
  sun->shadows = LightShadows::Soft;
  const ShadowPlan plan = FrameBuilder::PlanShadows(RenderWorld::Current(), camera);
  ASSERT_TRUE(plan.on);
  EXPECT_TRUE(plan.soft);
  ASSERT_EQ(plan.casters.size(), 1u);
  EXPECT_EQ(plan.casters[0]->GetGameObject().Name(), "Caster");
  // The caster's centre lands inside the shadow map.
  const Vector4 uv = plan.shadowMatrix * Vector4(0, 0, 10, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(uv[i] / uv.w, 0.0f);
    EXPECT_LT(uv[i] / uv.w, 1.0f);
  }
  // Surfaces lit by the sun sample the map; unlit ones never do.
  CameraPass pass;
  FrameBuilder::BuildPass(*camera, RenderWorld::Current(), RenderSettings::Current(), 1280, 720, false, true, pass);
  ASSERT_EQ(pass.opaque.size(), 1u);
  EXPECT_EQ(pass.opaque[0].flags, kSurfaceShadows);
}

// A shop like the game's: a 12 x 3.2 x 10 m room whose front wall (z = -5) has a doorway in the
// middle and a window on each side; the street lies beyond the front wall.
class RoomCullingTest : public FrameBuilderTest {
 protected:
  RoomCullingTest() {
    GameObject* g = world().CreateGameObject("Shop");
    room = g->AddComponent<CullingRoom>();
    room->center = {0, 1.6f, 0};
    room->size = {12, 3.2f, 10};
    room->openings = {{{0, 1.25f, -5}, {3, 2.5f, 0.2f}}, {{-3.65f, 1.6f, -5}, {2.7f, 1.4f, 0.2f}},
                      {{3.65f, 1.6f, -5}, {2.7f, 1.4f, 0.2f}}};
  }
  void Look(const Vector3& from, const Vector3& at) {
    Transform& t = camera->GetTransform();
    t.SetPosition(from);
    t.SetRotation(math::LookRotation(glm::normalize(at - from), math::Up()));
  }
  CullingRoom* room = nullptr;
};

TEST_F(RoomCullingTest, FromInsideTheOutsideShowsOnlyThroughTheOpenings) {
  Box("Counter", {0, 0.5f, 2});                 // in the room
  Box("Beyond the door", {0, 1, -12});          // in line with the doorway
  Box("Beyond the wall", {-1.8f, 6, -12});  // above what the door and the windows show
  Box("Behind the back wall", {0, 1, 9});       // the camera looks away from the openings
  MeshRenderer* ground = Box("Ground across", {0, -0.5f, 0});  // under the floor and out to the street
  ground->GetTransform().SetLocalScale({80, 1, 80});
  Look({0, 1.6f, 3}, {0, 1.6f, -10});
  const CameraPass pass = Build();
  EXPECT_EQ(Names(pass.opaque), (std::vector<std::string>{"Counter", "Ground across", "Beyond the door"}));
  EXPECT_EQ(pass.roomCulled, 1);  // the box behind the wall; the one behind the back wall is out of view
  EXPECT_EQ(pass.culled, 1);

  // Switched off, the room hides nothing.
  room->SetEnabled(false);
  EXPECT_EQ(Build().opaque.size(), 4u);
}

TEST_F(RoomCullingTest, FromOutsideTheInsideShowsOnlyThroughTheOpenings) {
  Box("Table by the window", {3.65f, 1.0f, -3.5f});
  Box("Till by the door", {0.2f, 1.0f, -2});
  // Tucked up behind the pier beside the door, above what the door shows.
  Box("Shelf behind the wall", {-2.1f, 3.0f, -4.3f})->GetTransform().SetLocalScale(Vector3(0.4f));
  Box("Tree on the street", {2, 1, -9});
  Look({0, 1.6f, -12}, {0, 1.6f, 0});
  CameraPass pass = Build();
  EXPECT_EQ(Names(pass.opaque),
            (std::vector<std::string>{"Tree on the street", "Table by the window", "Till by the door"}));
  EXPECT_EQ(pass.roomCulled, 1);

  // Standing in the doorway, the opening spans the whole view: nothing is left out.
  Look({0, 1.6f, -5.0f}, {0, 1.6f, 0});
  pass = Build();
  EXPECT_EQ(pass.roomCulled, 0);
  // From beside the shop, level with its inside, the openings face away: nothing inside can show,
  // while the street around the camera still does.
  Look({9, 1.6f, -2}, {0, 1.6f, -2});
  pass = Build();
  EXPECT_EQ(Names(pass.opaque), std::vector<std::string>{"Tree on the street"});
  EXPECT_EQ(pass.roomCulled, 3);
}

// A quad from (x0, y0) to (x1, y1) as the UI writes one: corners 0 1 2 3 round from the bottom
// left, triangles 0 1 2 and 2 3 0, one command of its own.
struct QuadSpec {
  float x0 = 0, y0 = 0, x1 = 1280, y1 = 720;
  float alpha = 1;
  float lastCornerAlpha = -1;  // when set, the top-left corner's alpha differs
  bool textured = false;
  Vector4 clip{0, 0, -1, -1};
  std::vector<uint32_t> order{0, 1, 2, 2, 3, 0};
};

void AddQuad(UiDrawList& list, const QuadSpec& q) {
  const auto base = static_cast<uint32_t>(list.vertices.size());
  const Color c(0.1f, 0.2f, 0.3f, q.alpha);
  list.vertices.push_back({{q.x0, q.y0}, {0, 0}, c});
  list.vertices.push_back({{q.x1, q.y0}, {1, 0}, c});
  list.vertices.push_back({{q.x1, q.y1}, {1, 1}, c});
  list.vertices.push_back({{q.x0, q.y1}, {0, 1}, q.lastCornerAlpha >= 0 ? Color(c.r, c.g, c.b, q.lastCornerAlpha) : c});
  UiDrawCommand cmd;
  cmd.firstIndex = static_cast<uint32_t>(list.indices.size());
  cmd.indexCount = static_cast<uint32_t>(q.order.size());
  cmd.clipRect = q.clip;
  if (q.textured) cmd.texture = std::make_shared<Texture>(2, 2);
  for (uint32_t i : q.order) list.indices.push_back(base + i);
  list.commands.push_back(cmd);
}

TEST(FrameBuilderCover, OnlyAnOpaqueUntexturedQuadOverTheWholeScreenCovers) {
  struct Case {
    const char* what;
    QuadSpec quad;
    bool covers;
  };
  const Case cases[] = {
      {"the screen exactly", {}, true},
      {"larger than the screen", {.x0 = -50, .y0 = -10, .x1 = 1400, .y1 = 800}, true},
      {"split along the other diagonal", {.order = {0, 1, 3, 1, 2, 3}}, true},
      {"clipped outside the screen", {.clip = {0, 0, 1280, 720}}, true},
      {"one pixel short", {.x1 = 1279}, false},
      {"nearly opaque", {.alpha = 0.99f}, false},
      {"a sprite", {.textured = true}, false},
      {"clipped inside the screen", {.clip = {0, 0, 1280, 700}}, false},
      // Two halves that overlap and leave a corner bare: 0 1 2 and 1 2 3 miss the bottom left.
      {"two triangles that leave a corner", {.order = {0, 1, 2, 1, 2, 3}}, false},
      {"one triangle twice", {.order = {0, 1, 2, 0, 1, 2}}, false},
  };
  for (const Case& c : cases) {
    UiDrawList list;
    AddQuad(list, {.x1 = 100, .y1 = 50});  // a button under it
    AddQuad(list, c.quad);
    const ScreenCover cover = FrameBuilder::FindScreenCover({&list}, 1280, 720);
    EXPECT_EQ(cover.found, c.covers) << c.what;
    if (c.covers) {
      EXPECT_EQ(cover.list, 0u) << c.what;
      EXPECT_EQ(cover.firstIndex, 6u) << c.what;
    }
  }
}

TEST(FrameBuilderCover, DrawingStartsAtTheLastCoverAndKeepsWhatLiesOverIt) {
  UiDrawList hud, fade, pause, world;
  AddQuad(hud, {});                       // a solid background, later hidden by the fade
  AddQuad(hud, {.x1 = 100, .y1 = 50});
  AddQuad(fade, {.x1 = 100, .y1 = 50});   // under the fade: hidden
  AddQuad(fade, {});                       // the fade at black
  AddQuad(fade, {.x0 = 500, .x1 = 700});  // over it: drawn
  AddQuad(pause, {.alpha = 0.8f});         // a dimmer is no cover
  world.worldSpace = true;
  AddQuad(world, {});                      // world-space lists never cover the screen
  const ScreenCover cover = FrameBuilder::FindScreenCover({&hud, &fade, &pause, &world}, 1280, 720);
  ASSERT_TRUE(cover.found);
  EXPECT_EQ(cover.list, 1u);
  EXPECT_EQ(cover.firstIndex, 6u);

  // Without any cover, nothing is skipped; an empty or broken list is passed over.
  UiDrawList broken;
  broken.indices = {0, 1, 2, 2, 3, 0};
  broken.commands.push_back({nullptr, 0, 6});
  EXPECT_FALSE(FrameBuilder::FindScreenCover({&pause, &broken, nullptr}, 1280, 720).found);
  EXPECT_FALSE(FrameBuilder::FindScreenCover({}, 1280, 720).found);
}

TEST(FrameBuilderVeil, OnlyAWholeScreenQuadOfOneSeeThroughColourIsAVeil) {
  struct Case {
    const char* what;
    QuadSpec quad;
    bool veils;
  };
  const Case cases[] = {
      {"a dimmer", {.alpha = 0.6f}, true},
      {"a fade nearly done", {.alpha = 0.99f}, true},
      {"split along the other diagonal", {.alpha = 0.5f, .order = {0, 1, 3, 1, 2, 3}}, true},
      {"opaque: a cover", {}, false},
      {"fully clear", {.alpha = 0}, false},
      {"corners of two alphas", {.alpha = 0.5f, .lastCornerAlpha = 0.4f}, false},
      {"one pixel short", {.x1 = 1279, .alpha = 0.5f}, false},
      {"a sprite", {.alpha = 0.5f, .textured = true}, false},
      {"clipped inside the screen", {.alpha = 0.5f, .clip = {0, 0, 1280, 700}}, false},
  };
  for (const Case& c : cases) {
    UiDrawList list;
    AddQuad(list, {.x1 = 100, .y1 = 50});  // a button under it
    AddQuad(list, c.quad);
    const ScreenVeil veil = FrameBuilder::FindScreenVeil({&list}, 1280, 720, {});
    EXPECT_EQ(veil.found, c.veils) << c.what;
    if (c.veils) {
      EXPECT_EQ(veil.list, 0u) << c.what;
      EXPECT_EQ(veil.firstIndex, 6u) << c.what;
      EXPECT_FLOAT_EQ(veil.color.a, c.quad.alpha) << c.what;
    }
  }
}

TEST(FrameBuilderVeil, TheLastVeilCountsAndOneUnderACoverDoesNot) {
  UiDrawList hud, pause, fade;
  AddQuad(hud, {.alpha = 0.3f});           // an old dimmer
  AddQuad(pause, {.alpha = 0.6f});         // the pause dimmer
  AddQuad(pause, {.x0 = 400, .x1 = 800});  // its window
  AddQuad(fade, {});                       // a fade at black
  const ScreenCover none{};
  ScreenVeil veil = FrameBuilder::FindScreenVeil({&hud, &pause}, 1280, 720, none);
  ASSERT_TRUE(veil.found);
  EXPECT_EQ(veil.list, 1u);
  EXPECT_EQ(veil.firstIndex, 0u);
  // The black fade over both hides them: nothing under it is drawn, so no veil is mixed in.
  const std::vector<const UiDrawList*> covered{&hud, &pause, &fade};
  EXPECT_FALSE(FrameBuilder::FindScreenVeil(covered, 1280, 720, FrameBuilder::FindScreenCover(covered, 1280, 720)).found);
  // Over a cover, the veil still counts.
  const std::vector<const UiDrawList*> overCover{&fade, &pause};
  veil = FrameBuilder::FindScreenVeil(overCover, 1280, 720, FrameBuilder::FindScreenCover(overCover, 1280, 720));
  ASSERT_TRUE(veil.found);
  EXPECT_EQ(veil.list, 1u);
}

TEST(FrameBuilderHidden, OpaqueRectanglesOfUiMaskTheirPictureLessAMarginForTheStretch) {
  struct Case {
    const char* what;
    QuadSpec quad;
    bool solidTexels;
    int hides;        // 0 or 1 rectangle
    PixelRect rect;   // in a picture of half the screen's size
  };
  // A panel from (400, 200) to (800, 500) on the screen is (200, 100) to (400, 250) in the picture;
  // two picture pixels come off each side.
  const PixelRect panel{202, 102, 196, 146};
  const Case cases[] = {
      {"an opaque panel", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500}, false, 1, panel},
      {"split along the other diagonal", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .order = {0, 1, 3, 1, 2, 3}},
       false, 1, panel},
      {"see-through", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .alpha = 0.9f}, false, 0, {}},
      {"one corner see-through", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .lastCornerAlpha = 0.5f}, false, 0, {}},
      {"over solid texels", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .textured = true}, true, 1, panel},
      {"over see-through texels", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .textured = true}, false, 0, {}},
      {"clipped", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .clip = {500, 0, 1000, 720}}, false,
       1, {252, 102, 146, 146}},
      {"clipped away", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .clip = {900, 0, 100, 720}}, false, 0, {}},
      {"too small to bother", {.x0 = 400, .y0 = 200, .x1 = 440, .y1 = 500}, false, 0, {}},
      {"over the screen's edge", {.x0 = -100, .y0 = -50, .x1 = 300, .y1 = 200}, false, 1, {0, 0, 148, 98}},
      {"two triangles that leave a corner", {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500, .order = {0, 1, 2, 1, 2, 3}},
       false, 0, {}},
  };
  for (const Case& c : cases) {
    UiDrawList list;
    AddQuad(list, c.quad);
    bool solid = c.solidTexels;
    const auto answer = [](void* context, const UiDrawCommand&, Vector2, Vector2) { return *static_cast<bool*>(context); };
    const auto hidden =
        FrameBuilder::HiddenPictureRects(FrameBuilder::OpaqueUiRects({&list}, answer, &solid), 0.5f, 640, 360);
    ASSERT_EQ(hidden.size(), static_cast<size_t>(c.hides)) << c.what;
    if (c.hides) {
      EXPECT_EQ(hidden[0].x, c.rect.x) << c.what;
      EXPECT_EQ(hidden[0].y, c.rect.y) << c.what;
      EXPECT_EQ(hidden[0].width, c.rect.width) << c.what;
      EXPECT_EQ(hidden[0].height, c.rect.height) << c.what;
    }
  }

  // World-space canvases hide nothing of the screen; many panels give at most the cap.
  UiDrawList world, many;
  world.worldSpace = true;
  AddQuad(world, {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500});
  for (int i = 0; i < 40; ++i) AddQuad(many, {.x0 = 20.0f * i, .y0 = 0, .x1 = 20.0f * i + 100, .y1 = 100});
  EXPECT_TRUE(FrameBuilder::OpaqueUiRects({&world}, nullptr, nullptr).empty());
  EXPECT_EQ(FrameBuilder::OpaqueUiRects({&many}, nullptr, nullptr).size(), FrameBuilder::kMaxHiddenRects);
}

TEST(FrameBuilderHidden, UiIsHiddenOnlyWhollyUnderOpaqueUiDrawnAfterItAndManyPanelsKeepTheLargest) {
  UiDrawList under, window;
  AddQuad(window, {.x0 = 400, .y0 = 200, .x1 = 800, .y1 = 500});
  const auto opaque = FrameBuilder::OpaqueUiRects({&under, &window}, nullptr, nullptr);
  ASSERT_EQ(opaque.size(), 1u);
  struct Case {
    const char* what;
    Vector4 box;
    size_t list;
    uint32_t index;
    bool hidden;
  };
  const Case cases[] = {
      {"inside, in an earlier list", {420, 220, 780, 480}, 0, 30, true},
      {"inside, earlier in the same list", {420, 220, 780, 480}, 1, 0, false},  // the window itself
      {"inside, drawn after the window", {420, 220, 780, 480}, 1, 6, false},
      {"on the window's edges exactly", {400, 200, 800, 500}, 0, 0, true},
      {"over an edge", {390, 220, 780, 480}, 0, 0, false},
      {"beside it", {0, 0, 100, 100}, 0, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameBuilder::HiddenByLaterUi(opaque, c.box, c.list, c.index), c.hidden) << c.what;

  // Past the cap the largest stay, in drawing order: a late big window is not lost to small panels.
  UiDrawList many;
  for (int i = 0; i < 30; ++i) AddQuad(many, {.x0 = 20.0f * i, .y0 = 0, .x1 = 20.0f * i + 60, .y1 = 60});
  AddQuad(many, {.x0 = 300, .y0 = 100, .x1 = 900, .y1 = 600});
  const auto kept = FrameBuilder::OpaqueUiRects({&many}, nullptr, nullptr);
  ASSERT_EQ(kept.size(), FrameBuilder::kMaxHiddenRects);
  EXPECT_EQ(kept.back().box, Vector4(300, 100, 900, 600));
  for (size_t i = 1; i < kept.size(); ++i) EXPECT_LT(kept[i - 1].index, kept[i].index);
}

}  // namespace

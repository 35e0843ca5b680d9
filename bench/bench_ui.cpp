// CPU cost of the UI over a 500-widget screen: a layout pass with hit-tests (what each frame's
// pointer handling does), the draw-list build, and a whole headless frame with a moving mouse.
#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Every widget of the screen is built here as a child of `parent`, so canvas, list, rows, buttons
// and labels form one tree owned by the world. Equal anchors pin a widget to a point, while
// anchors {0, 0} to {1, 1} with size {0, 0} make it fill its parent, as the button labels do.
GameObject* Rect(engine::World& w, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                 Vector2 size) {
  GameObject* g = w.CreateGameObject("Widget", &parent->GetTransform());
  auto* r = g->AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->sizeDelta = size;
  r->SetAnchoredPosition(pos);
  return g;
}

// 50 rows of ten graphics each: a panel in a group, four buttons with labels, a caption. Half the
// rows sit in a masked scroll list.
struct MenuScreen {
  // Types are registered and the screen size set before the world exists, and the closing frame
  // runs once the tree is complete, so no benchmark pays for first-time setup in its loop.
  MenuScreen() {
    bc::RegisterEverything();
    engine::Screen::SetSize(1280, 720);
    world = std::make_unique<engine::World>();
    engine::World& w = *world;
    GameObject* canvas = w.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    GameObject* list = Rect(w, canvas, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    list->AddComponent<engine::Image>();
    auto* scroll = list->AddComponent<engine::ScrollView>();
    // Tall enough for 25 rows at a pitch of 60, which is 1500 units against a 720 high canvas, so
    // the list has content beyond its own height to deal with.
    GameObject* content = Rect(w, list, {0, 1}, {1, 1}, {0, 0}, {0, 25 * 60});
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    for (int row = 0; row < 50; ++row) {
      GameObject* parent = row < 25 ? canvas : content;
      // Canvas rows step by only 14 and so overlap, being 56 high; list rows step by 60 and leave
      // gaps of 4. The last list row, 49, gets y = -1440 and position -1470, still inside the 1500
      // high content.
      const float y = row < 25 ? -14.0f * static_cast<float>(row) : -60.0f * static_cast<float>(row - 25);
      GameObject* panel = Rect(w, parent, {0, 1}, {row < 25 ? 0.5f : 1.0f, 1}, {0, y - 30}, {0, 56});
      panel->AddComponent<engine::Image>()->color = {0.95f, 0.94f, 0.92f, 1};
      panel->AddComponent<engine::PanelGroup>()->alpha = row % 2 ? 1.0f : 0.5f;
      for (int b = 0; b < 4; ++b) {
        // Buttons 100 wide at a pitch of 110 sit at x = 60, 170, 280 and 390, so they never
        // overlap within a row.
        GameObject* button =
            Rect(w, panel, {0, 0.5f}, {0, 0.5f}, {60.0f + 110.0f * static_cast<float>(b), 0}, {100, 44});
        button->AddComponent<engine::Image>()->color = {1, 0.55f, 0.17f, 1};
        button->AddComponent<engine::Button>();
        GameObject* label = Rect(w, button, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* text = label->AddComponent<engine::Text>();
        // Numbers run from 0 to 199 (row 49, button 3), so no two labels share a string.
        text->text = "Level " + std::to_string(row * 4 + b);
        text->fontSize = 18;
        text->alignment = engine::TextAnchor::MiddleCenter;
        // The label covers its whole button, so it must stay out of hit-tests for the button
        // itself to be found.
        text->raycastTarget = false;
      }
      GameObject* caption = Rect(w, panel, {1, 0.5f}, {1, 0.5f}, {-80, 0}, {140, 40});
      auto* text = caption->AddComponent<engine::Text>();
      text->text = "<color=yellow>" + std::to_string(row) + "</color> stars";
      text->raycastTarget = false;
    }
    world->Frame(1.0f / 60);  // lays out once and fills the glyph atlas
  }
  std::unique_ptr<engine::World> world;
};

// The screen must be built before `UiSystem::Current()` is asked for. One iteration is one layout
// plus four raycasts, and nothing moves in between, so the time is that of an unchanged tree.
void BM_UiLayoutAndHitTest(benchmark::State& state) {
  MenuScreen screen;
  engine::UiSystem& ui = *engine::UiSystem::Current();
  const Vector2 points[4] = {{100, 700}, {300, 500}, {900, 400}, {1200, 20}};
  for (auto _ : state) {
    ui.Layout();
    for (const Vector2& p : points) benchmark::DoNotOptimize(ui.RaycastLaidOut(p, true));
  }
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

// Layout runs once outside the loop, which leaves only the list building in the measured time.
void BM_UiDrawLists(benchmark::State& state) {
  MenuScreen screen;
  engine::UiSystem& ui = *engine::UiSystem::Current();
  ui.Layout();
  for (auto _ : state) {
    ui.BuildDrawLists();
    benchmark::DoNotOptimize(ui.DrawLists().front()->vertices.data());
  }
}
BENCHMARK(BM_UiDrawLists)->Unit(benchmark::kMicrosecond);

void BM_UiHeadlessFrame(benchmark::State& state) {
  MenuScreen screen;
  float x = 0;
  for (auto _ : state) {
    // Sweeps in steps of 7 along the middle of the screen: after 1281 (183 steps) x returns to 0.
    // The move is queued before the frame that is to handle it.
    x = x > 1280 ? 0 : x + 7;
    engine::Input::QueueMouseMove({x, 360});
    screen.world->Frame(1.0f / 60);
  }
}
BENCHMARK(BM_UiHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

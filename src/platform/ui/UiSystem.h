// The UI's world system: keeps the canvases, lays out their trees (parents first), and each frame
// after LateUpdate springs scroll views and builds one draw list per canvas for the renderer.
// It also answers hit-tests: the topmost graphic that catches touches at a screen point.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class ScrollView;

struct UiRaycastHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vector2 localPoint{0, 0};  // in the graphic's own rect space
};

class UiSystem final : public WorldSystem {
 public:
  UiSystem();
  ~UiSystem() override;

  // The current world's UI system (made on first use); null without a world.
  static UiSystem* Current();
  // Late in each phase: after the game's LateUpdate work and other systems.
  int Order() const override { return 900; }
  void OnLateUpdate() override;

  // Canvases join while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  uint64_t NextCanvasSequence() { return ++canvasSequence_; }

  // Lays out every active canvas now and remembers what each draws and what catches touches.
  // Cheap; the event system runs it before pointer handling, OnLateUpdate before drawing.
  void Layout();
  // Hit-tests against the last layout: every graphic that catches touches under the point,
  // topmost first. Screen-space canvases (highest sorting order first) come before world-space
  // ones that take pointer events (nearest first). Masks and panel groups that do not catch
  // touches are respected.
  // With `firstOnly` it stops at the topmost hit.
  std::vector<UiRaycastHit> RaycastLaidOut(const Vector2& screenPoint, bool firstOnly = false) const;
  // The same after a fresh layout; null when nothing catches touches there.
  Graphic* Raycast(const Vector2& screenPoint);
  std::vector<UiRaycastHit> RaycastAll(const Vector2& screenPoint);

  // Builds the draw lists from the last layout; OnLateUpdate does it and submits them.
  void BuildDrawLists();
  // One list per canvas (screen-space ones in drawing order, then world-space ones); valid until
  // the next build.
  const std::vector<std::unique_ptr<UiDrawList>>& DrawLists() const { return lists_; }

  // A screen point in a rect transform's own space: through the pixel mapping of screen-space
  // canvases, or along a camera ray onto a world-space canvas's plane. False when it misses.
  static bool ScreenPointToLocal(const RectTransform& rect, const Vector2& screenPoint, Vector2& local);
  // The middle of a rect transform's screen rectangle after a fresh layout of the current
  // canvases: where a scripted click presses a button.
  static Vector2 ScreenCentre(const RectTransform& rect);

 private:
  struct Item {
    Graphic* graphic;
    RectTransform* rect;
    float alpha;
    int clip;        // index into clips_, -1 for none
    bool blocks;     // every panel group above lets it catch touches
    bool visible;    // drawn (a mask may hide its own graphic)
    Vector4 bounds;  // screen-space passes: the rectangle's pixel bounds (min x, min y, max x, max y)
  };
  struct Clip {
    RectTransform* rect;
    int parent;
  };
  struct Pass {
    Canvas* canvas;
    RectTransform* root;
    float pixelsPerUnit;
    Matrix4 worldToCanvas;  // identity for screen space
    std::vector<Item> items;
  };
  struct Walk {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    int clip = -1;
  };
  void Visit(RectTransform& rect, const UiRect* parentRect, Walk walk, Pass& pass);
  bool InsideClips(int clip, const Vector2& screenPoint, const Pass& pass) const;
  Vector4 ClipRect(int clip, const Pass& pass) const;
  void BuildList(const Pass& pass, UiDrawList& list);

  std::vector<Ref<Canvas>> canvases_;
  uint64_t canvasSequence_ = 0;
  std::vector<Pass> passes_;
  std::vector<Clip> clips_;
  std::vector<ScrollView*> scrollViews_;
  std::vector<std::unique_ptr<UiDrawList>> lists_;
  UiMesh scratch_;
};

}  // namespace engine

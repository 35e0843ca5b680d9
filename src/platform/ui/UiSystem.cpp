// Canvas bookkeeping, the layout walk, hit-testing and draw-list building.
#include "platform/ui/UiSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Turns the trees of UI objects into draw lists and hit-test answers. Layout collects the active
// root canvases, sorts them into drawing order and walks each tree through Visit, leaving one pass
// of items per canvas plus the clip chains and scroll views met on the way. BuildDrawLists reads
// the passes forwards and RaycastLaidOut backwards, so what is drawn last is hit first. Both
// therefore need a Layout before them; OnLateUpdate, Raycast and RaycastAll run it themselves.
// Clip indices and item pointers belong to the latest layout only.
constexpr Vector4 kNoClip{0, 0, -1, -1};

// The outermost canvas above (or on) an object.
Canvas* RootCanvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    // Overwritten at each canvas on the way up, so the last one found, the outermost, wins.
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

// Where a screen point meets a canvas: the pixel itself for screen space, the point on the canvas
// plane along the camera's ray for world space (with its distance).
bool CanvasPoint(const Canvas& canvas, const Vector2& screen, Vector3& world, float& distance) {
  if (canvas.IsScreenSpace()) {
    world = {screen.x, screen.y, 0};
    distance = 0;
    return true;
  }
  const Camera* camera = canvas.worldCamera.Get();
  if (!camera) camera = Camera::Main();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen);
  const Transform& t = canvas.GetTransform();
  const Vector3 normal = t.Forward();
  const float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the canvas plane has no usable meeting point, and the division below
  // would blow up.
  if (std::abs(facing) < 1e-6f) return false;
  // Plane distance along the normal over the ray's share of that direction: a plane 10 away met at
  // facing 0.5 gives 20. The sign of the normal cancels out, so both faces can be hit; a negative
  // result lies behind the ray's origin.
  const float along = glm::dot(t.Position() - ray.origin, normal) / facing;
  if (along < 0) return false;
  world = ray.GetPoint(along);
  distance = along;
  return true;
}

Vector2 ToLocal(const RectTransform& rect, const Vector3& world) {
  return Vector2(glm::inverse(rect.GetTransform().LocalToWorldMatrix()) * Vector4(world, 1));
}

// The rect transform of an object, found by exact type (it is final): far cheaper than a cast
// over every component, and the layout walk asks for every child.
RectTransform* RectOf(const GameObject& g) {
  const TypeInfo& wanted = TypeOf<RectTransform>();
  for (const auto& c : g.Components()) {
    if (&c->Type() == &wanted && !c->IsBeingDestroyed()) return static_cast<RectTransform*>(c.get());
  }
  return nullptr;
}

Vector4 PixelBounds(const RectTransform& rect) {
  const UiRect r = rect.LaidOutRect();
  const Matrix4& m = rect.GetTransform().LocalToWorldMatrix();
  Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // All four corners are needed: under rotation, any of them can be the extreme one.
  for (const Vector2& p : {r.Min(), Vector2(r.x, r.y + r.height), r.Max(), Vector2(r.x + r.width, r.y)}) {
    const Vector2 q(m * Vector4(p, 0, 1));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return {lo.x, lo.y, hi.x, hi.y};
}

}  // namespace

UiSystem::UiSystem() = default;

UiSystem::~UiSystem() {
  // The renderer must not read lists that die with this world.
  UiRenderQueue::Clear();
}

UiSystem* UiSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  for (const Ref<Canvas>& c : canvases_) {
    // Joining twice is harmless; a second entry would lay out and draw the canvas twice.
    if (c.SameTarget(&canvas)) return;
  }
  canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  // Also drops references whose canvas is already gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.SameTarget(&canvas) || !c; });
}

void UiSystem::Layout() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& r : canvases_) {
    Canvas* c = r.Get();
    if (c && c->IsActiveAndEnabled() && !c->IsBeingDestroyed() && c->IsRootCanvas()) roots.push_back(c);
  }
  // Screen-space canvases first, then lower sorting order, then lower sequence number. The
  // sequence settles ties, so canvases with equal orders do not swap places between frames.
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->IsScreenSpace() != b->IsScreenSpace()) return a->IsScreenSpace();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Sequence() < b->Sequence();
  });

  // Clips are shared by all passes and items point into them by index, so they are emptied
  // together with the rebuilding of the passes.
  clips_.clear();
  scrollViews_.clear();
  // Resized rather than cleared, so surviving passes keep the memory of their item lists. Roots
  // without a rect transform take no slot, hence the trim to `used` at the end.
  passes_.resize(roots.size());
  size_t used = 0;
  for (Canvas* canvas : roots) {
    RectTransform* root = canvas->GetRectTransform();
    if (!root) continue;
    canvas->UpdateRoot(Screen::Width(), Screen::Height());
    Pass& pass = passes_[used++];
    pass.canvas = canvas;
    pass.root = root;
    pass.pixelsPerUnit = canvas->PixelsPerUnit();
    // Screen-space world coordinates are already canvas pixels; a world-space canvas needs its
    // root's transform undone. The inverse is taken after UpdateRoot, which comes first for that
    // reason.
    pass.worldToCanvas =
        canvas->IsScreenSpace() ? Matrix4(1.0f) : glm::inverse(root->GetTransform().LocalToWorldMatrix());
    pass.items.clear();
    // The root has no parent rectangle, so Visit skips ApplyLayout for it and relies on UpdateRoot
    // above.
    Visit(*root, nullptr, Walk{}, pass);
  }
  passes_.resize(used);
}

// Lays out one object, records what it draws, then recurses. The walk is passed by value, so group
// and mask changes reach the object's descendants but not its siblings.
void UiSystem::Visit(RectTransform& rect, const UiRect* parentRect, Walk walk, Pass& pass) {
  GameObject& object = rect.GetGameObject();
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  AspectRatioFitter* fitter = nullptr;
  Selectable* selectable = nullptr;
  Slider* slider = nullptr;
  ScrollView* scroll = nullptr;
  float groupAlpha = 1;
  bool groupInteractable = true, groupBlocks = true, ignoreParents = false, hasGroup = false;
  // Each UI behaviour names its roles; the type check walks registered bases, not RTTI.
  const TypeInfo& uiType = TypeOf<UiBehaviour>();
  // When several enabled components play the same role, the last one counts; panel groups are the
  // exception, as their settings are combined.
  for (const auto& c : object.Components()) {
    if (c->IsBeingDestroyed() || !c->Type().IsA(uiType)) continue;
    auto* ui = static_cast<UiBehaviour*>(c.get());
    if (!ui->Enabled()) continue;
    const uint32_t roles = ui->Roles();
    if (roles & kUiRoleGraphic) graphic = static_cast<Graphic*>(ui);
    if (roles & kUiRoleMask) mask = static_cast<Mask*>(ui);
    if (roles & kUiRoleFitter) fitter = static_cast<AspectRatioFitter*>(ui);
    if (roles & kUiRoleSelectable) selectable = static_cast<Selectable*>(ui);
    if (roles & kUiRoleSlider) slider = static_cast<Slider*>(ui);
    if (roles & kUiRoleScrollView) scroll = static_cast<ScrollView*>(ui);
    if (roles & kUiRolePanelGroup) {
      const auto* g = static_cast<PanelGroup*>(ui);
      hasGroup = true;
      groupAlpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      groupInteractable = groupInteractable && g->interactable;
      groupBlocks = groupBlocks && g->blocksRaycasts;
      ignoreParents = ignoreParents || g->ignoreParentGroups;
    }
  }

  // Must come before the children are visited, since they are laid out against this object's
  // finished rectangle; the fitter goes first so ApplyLayout sees what it set.
  if (parentRect) {
    if (fitter) fitter->Apply(rect, parentRect->Size());
    rect.ApplyLayout(*parentRect);
  }
  if (hasGroup) {
    // Drops what the groups above imposed but keeps the clip, as masks still apply. With 0.5 above
    // and 0.8 here, alpha becomes 0.8 instead of 0.4.
    if (ignoreParents) walk = Walk{1, true, true, walk.clip};
    walk.alpha *= groupAlpha;
    walk.interactable = walk.interactable && groupInteractable;
    walk.blocks = walk.blocks && groupBlocks;
  }
  if (selectable) selectable->SetGroupsAllowInteraction(walk.interactable);
  if (slider) slider->UpdateVisuals();
  if (scroll) scrollViews_.push_back(scroll);
  if (graphic) {
    const Vector4 bounds = pass.canvas->IsScreenSpace() ? PixelBounds(rect) : Vector4(0, 0, 0, 0);
    // Recorded before the object's own mask joins the chain, so a mask's graphic is clipped only
    // by the masks above it. Pushing before the children also makes the list run from back to
    // front.
    pass.items.push_back(
        {graphic, &rect, walk.alpha, walk.clip, walk.blocks, !(mask && !mask->showMaskGraphic), bounds});
  }
  if (mask) {
    // Each clip links to the enclosing one, so a single index stands for the whole chain of nested
    // masks.
    clips_.push_back({&rect, walk.clip});
    walk.clip = static_cast<int>(clips_.size()) - 1;
  }
  for (Transform* child : rect.GetTransform().Children()) {
    GameObject& g = child->GetGameObject();
    if (!g.ActiveSelf() || g.IsBeingDestroyed()) continue;
    // A child without a rect transform ends its branch: nothing below it is laid out, drawn or
    // hit.
    if (RectTransform* childRect = RectOf(g)) Visit(*childRect, &rect.LaidOutRect(), walk, pass);
  }
}

bool UiSystem::InsideClips(int clip, const Vector2& screenPoint, const Pass& pass) const {
  Vector3 world;
  float distance = 0;
  // With no clip the point is never computed, and the loop below does not run, so the answer is
  // true.
  if (clip >= 0 && !CanvasPoint(*pass.canvas, screenPoint, world, distance)) return false;
  for (int i = clip; i >= 0; i = clips_[static_cast<size_t>(i)].parent) {
    const RectTransform& r = *clips_[static_cast<size_t>(i)].rect;
    if (!r.LaidOutRect().Contains(ToLocal(r, world))) return false;
  }
  return true;
}

std::vector<UiRaycastHit> UiSystem::RaycastLaidOut(const Vector2& screenPoint, bool firstOnly) const {
  std::vector<UiRaycastHit> hits;
  struct WorldHit {
    float distance;
    std::vector<UiRaycastHit> hits;
  };
  // World-space hits wait here because the backwards walk meets their canvases before the
  // screen-space ones, which must come first in the result.
  std::vector<WorldHit> worldHits;
  for (auto p = passes_.rbegin(); p != passes_.rend(); ++p) {
    if (!p->canvas->IsScreenSpace() && !p->canvas->worldPointerEvents) continue;
    Vector3 world;
    float distance = 0;
    if (!CanvasPoint(*p->canvas, screenPoint, world, distance)) continue;
    std::vector<UiRaycastHit> found;
    const bool screen = p->canvas->IsScreenSpace();
    for (auto it = p->items.rbegin(); it != p->items.rend(); ++it) {
      if (!it->blocks || !it->graphic->raycastTarget) continue;
      // A cheap reject before the matrix inverse in ToLocal. World-space items carry zero bounds,
      // so the test is limited to screen space.
      if (screen && (screenPoint.x < it->bounds.x || screenPoint.y < it->bounds.y ||
                     screenPoint.x > it->bounds.z || screenPoint.y > it->bounds.w)) {
        continue;
      }
      const Vector2 local = ToLocal(*it->rect, world);
      if (!it->graphic->IsRaycastLocationValid(local, it->rect->LaidOutRect())) continue;
      if (!InsideClips(it->clip, screenPoint, *p)) continue;
      found.push_back({it->graphic, p->canvas, local});
      // Ends this canvas only; other world-space canvases may still be nearer.
      if (firstOnly) break;
    }
    if (p->canvas->IsScreenSpace()) {
      hits.insert(hits.end(), found.begin(), found.end());
      if (firstOnly && !hits.empty()) return hits;
    } else if (!found.empty()) {
      worldHits.push_back({distance, std::move(found)});
    }
  }
  // Stable, so canvases at equal distance keep the topmost-first order they were gathered in.
  std::stable_sort(worldHits.begin(), worldHits.end(),
                   [](const WorldHit& a, const WorldHit& b) { return a.distance < b.distance; });
  for (const WorldHit& w : worldHits) {
    hits.insert(hits.end(), w.hits.begin(), w.hits.end());
    if (firstOnly) break;
  }
  return hits;
}

Graphic* UiSystem::Raycast(const Vector2& screenPoint) {
  Layout();
  const auto hits = RaycastLaidOut(screenPoint, true);
  return hits.empty() ? nullptr : hits.front().graphic;
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(const Vector2& screenPoint) {
  Layout();
  return RaycastLaidOut(screenPoint);
}

Vector2 UiSystem::ScreenCentre(const RectTransform& rect) {
  if (UiSystem* ui = Current()) ui->Layout();
  Vector3 c[4];
  rect.GetWorldCorners(c);
  // Corners 0 and 2 are opposite each other, so their average is the middle: (100, 40) and (300,
  // 100) give (200, 70).
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// Works on the transforms as they stand; it runs no layout first.
bool UiSystem::ScreenPointToLocal(const RectTransform& rect, const Vector2& screenPoint, Vector2& local) {
  const Canvas* canvas = RootCanvasOf(rect.GetGameObject());
  if (!canvas) return false;
  Vector3 world;
  float distance = 0;
  if (!CanvasPoint(*canvas, screenPoint, world, distance)) return false;
  local = ToLocal(rect, world);
  return true;
}

// Intersects the canvas-space bounding boxes of the chain as x, y, width, height. Spans 0 to 100
// and 60 to 200 give x 60, width 40; 0 to 50 and 80 to 120 do not meet and give width 0, which
// stays distinct from the -1 of kNoClip.
Vector4 UiSystem::ClipRect(int clip, const Pass& pass) const {
  if (clip < 0) return kNoClip;
  Vector2 lo(-std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::max());
  for (int i = clip; i >= 0; i = clips_[static_cast<size_t>(i)].parent) {
    const RectTransform& r = *clips_[static_cast<size_t>(i)].rect;
    const UiRect rr = r.LaidOutRect();
    const Matrix4 m = pass.worldToCanvas * r.GetTransform().LocalToWorldMatrix();
    Vector2 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    const Vector2 corners[4] = {rr.Min(), {rr.x, rr.y + rr.height}, rr.Max(), {rr.x + rr.width, rr.y}};
    for (const Vector2& c : corners) {
      const Vector2 q(m * Vector4(c, 0, 1));
      mn = glm::min(mn, q);
      mx = glm::max(mx, q);
    }
    lo = glm::max(lo, mn);
    hi = glm::min(hi, mx);
  }
  return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

void UiSystem::BuildList(const Pass& pass, UiDrawList& list) {
  list.Clear();
  list.worldSpace = !pass.canvas->IsScreenSpace();
  list.canvasToWorld = list.worldSpace ? pass.root->GetTransform().LocalToWorldMatrix() : Matrix4(1.0f);
  list.sortOrder = pass.canvas->sortingOrder;
  // Remembers each clip's rectangle once worked out, as many items share one. Kept per list
  // because the result depends on the pass's canvas space.
  std::vector<Vector4> clipRects(clips_.size());
  std::vector<bool> clipKnown(clips_.size(), false);
  for (const Item& item : pass.items) {
    if (!item.visible || item.alpha <= 0) continue;
    Graphic* g = item.graphic;
    Color tint = g->Tint();
    tint.a *= item.alpha;
    // Checks the graphic's own colour as well as the tint, so fully transparent graphics skip mesh
    // building.
    if (tint.a <= 0 || g->color.a <= 0) continue;
    scratch_.Clear();
    g->PopulateMesh(scratch_, item.rect->LaidOutRect(), pass.pixelsPerUnit);
    if (scratch_.Empty()) continue;
    const Matrix4 m = pass.worldToCanvas * item.rect->GetTransform().LocalToWorldMatrix();
    // Flat in canvas space: only the 2D part of the matrix matters.
    const float ax = m[0][0], ay = m[0][1], bx = m[1][0], by = m[1][1], tx = m[3][0], ty = m[3][1];
    const auto base = static_cast<uint32_t>(list.vertices.size());
    list.vertices.resize(base + scratch_.vertices.size());
    UiVertex* out = list.vertices.data() + base;
    for (const UiVertex& v : scratch_.vertices) {
      out->position = {ax * v.position.x + bx * v.position.y + tx,
                       ay * v.position.x + by * v.position.y + ty};
      out->uv = v.uv;
      out->color = Multiply(v.color, tint);
      ++out;
    }
    const auto first = static_cast<uint32_t>(list.indices.size());
    list.indices.resize(first + scratch_.indices.size());
    uint32_t* idx = list.indices.data() + first;
    // Mesh indices start at 0 for each graphic, so they are moved past the vertices already in the
    // list: with 8 there, index 2 becomes 10.
    for (uint32_t i : scratch_.indices) *idx++ = base + i;
    const auto count = static_cast<uint32_t>(scratch_.indices.size());
    Vector4 clip = kNoClip;
    if (item.clip >= 0) {
      const auto k = static_cast<size_t>(item.clip);
      if (!clipKnown[k]) {
        clipRects[k] = ClipRect(item.clip, pass);
        clipKnown[k] = true;
      }
      clip = clipRects[k];
    }
    std::shared_ptr<Texture> texture = g->MainTexture();
    // Merges only with the latest command: its indices end where these begin, so a larger count is
    // enough, and drawing order is kept.
    if (!list.commands.empty() && list.commands.back().texture == texture &&
        list.commands.back().clipRect == clip) {
      list.commands.back().indexCount += count;
    } else {
      UiDrawCommand cmd;
      cmd.texture = std::move(texture);
      cmd.firstIndex = first;
      cmd.indexCount = count;
      cmd.clipRect = clip;
      list.commands.push_back(std::move(cmd));
    }
  }
}

void UiSystem::BuildDrawLists() {
  FontCache& fonts = FontCache::Instance();
  // Glyphs added while building can grow (or clear) the atlas under lists already built; one
  // more pass then sees the final atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint64_t generation = fonts.Generation();
    const int atlasWidth = fonts.Atlas()->Width();
    while (lists_.size() < passes_.size()) lists_.push_back(std::make_unique<UiDrawList>());
    // Only ever shrinks, as the loop above has already added real lists; growing here would leave
    // null pointers.
    lists_.resize(passes_.size());
    for (size_t i = 0; i < passes_.size(); ++i) BuildList(passes_[i], *lists_[i]);
    if (fonts.Generation() == generation && fonts.Atlas()->Width() == atlasWidth) break;
  }
  UiRenderQueue::Clear();
  // The queue gets raw pointers while lists_ keeps ownership, so the lists must stay alive until
  // the queue is cleared.
  for (const auto& list : lists_) UiRenderQueue::Submit(list.get());
}

void UiSystem::OnLateUpdate() {
  // Layout comes first because it gathers the scroll views stepped below and the passes drawn
  // from.
  Layout();
  const float dt = Time::UnscaledDeltaTime();
  for (ScrollView* s : scrollViews_) s->StepScroll(dt);
  BuildDrawLists();
}

}  // namespace engine

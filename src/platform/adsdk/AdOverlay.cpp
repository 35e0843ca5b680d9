// AdOverlay: the stand-ins' test-ad screens, built from UI widgets on one kept overlay canvas.
#include "platform/adsdk/AdOverlay.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/files/Settings.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::adsdk {
namespace {

using Json = nlohmann::json;

// Builds the test-ad screens from JSON prefabs and runs the simulated ads on them. The functions
// share one State: EnsureRoot creates the canvas on first need, ShowFullScreen fills in the card,
// and the view component on the root feeds Tick, which drives the countdown and the automatic
// close. Full-screen closes go through EndFullScreen, which reports the result to the ad's owner.
// Widgets are looked up by path, so the object names in the prefab and the path strings must stay
// in step.
Json Rect(Json anchorMin, Json anchorMax, Json pivot, Json pos, Json size) {
  return {{"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"pivot", pivot},
          {"anchoredPosition", pos}, {"sizeDelta", size}};
}
// Anchors on opposite corners with a zero size delta make the rect match its parent.
Json Fill() { return Rect({0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}); }
Json Centered(double x, double y, double w, double h) { return Rect({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {x, y}, {w, h}); }
Json Image(const char* color, bool rounded = false, bool raycast = true) {
  Json j = {{"type", "Image"}, {"color", color}};
  if (rounded) {
    j["sprite"] = "UI/Rounded";
    j["fields"] = {{"type", "Sliced"}};
    j["sliceBorder"] = {24, 24, 24, 24};
    j["pixelsPerUnitMultiplier"] = 2;
  }
  if (!raycast) j["raycastTarget"] = false;
  return j;
}
// Labels are not raycast targets, so a caption lying over a button does not take the press meant
// for it.
Json Label(const char* name, const char* text, double size, const char* color, Json rect, bool bold = false) {
  return {{"name", name},
          {"components",
           {rect,
            {{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", color}, {"alignment", "MiddleCenter"},
             {"raycastTarget", false}, {"bold", bold}}}}};
}
// The children and active keys are written only when they differ from the defaults of no children
// and active.
Json Object(const char* name, Json components, Json children = Json::array(), bool active = true) {
  Json o = {{"name", name}, {"components", components}};
  if (!children.empty()) o["children"] = children;
  if (!active) o["active"] = false;
  return o;
}
Json ButtonObject(const char* name, Json rect, const char* color, const char* caption) {
  return Object(name, {rect, Image(color, true), {{"type", "Button"}}},
                {Label("Label", caption, 28, "#ffffff", Fill(), true)});
}

std::string OverlayPrefab() {
  Json fullScreen = Object(
      "FullScreenAd", {Fill(), Image("#101820f4")},
      {
          Object("Card", {Centered(0, 10, 760, 460), Image("#f3efe6", true, false)},
                 {
                     Label("Badge", "TEST AD", 30, "#c0392b", Rect({0.5, 1}, {0.5, 1}, {0.5, 1}, {0, -24}, {600, 44}), true),
                     Label("Network", "", 52, "#1d2a36", Centered(0, 70, 700, 70), true),
                     Label("Format", "", 36, "#3d5566", Centered(0, 0, 700, 50)),
                     Label("Unit", "", 20, "#7a8a96", Centered(0, -50, 700, 30)),
                     Label("Countdown", "", 30, "#2b7a4b", Centered(0, -120, 700, 44), true),
                     Label("Note", "A simulated ad from a test network. Close it to go back to the game.", 20,
                           "#7a8a96", Rect({0.5, 0}, {0.5, 0}, {0.5, 0}, {0, 24}, {700, 30})),
                 }),
          ButtonObject("Close", Rect({1, 1}, {1, 1}, {1, 1}, {-24, -24}, {150, 64}), "#c0392b", "Close X"),
      },
      false);
  Json debugger = Object(
      "MediationDebugger", {Fill(), Image("#0b1016ee")},
      {
          Label("Title", "Mediation Debugger", 40, "#ffffff", Rect({0.5, 1}, {0.5, 1}, {0.5, 1}, {0, -20}, {1000, 56}), true),
          Object("Lines",
                 {Rect({0, 0}, {1, 1}, {0.5, 0.5}, {0, -10}, {-120, -200}),
                  {{"type", "Text"}, {"text", ""}, {"fontSize", 22}, {"color", "#d6e4ee"}, {"alignment", "UpperLeft"},
                   {"raycastTarget", false}}}),
          ButtonObject("Close", Rect({0.5, 0}, {0.5, 0}, {0.5, 0}, {0, 24}, {220, 64}), "#2b7a9b", "Close"),
      },
      false);
  // AdOverlayView sits on the root because its Update is what advances the ads; without it the
  // countdown would stand still. Both panels start inactive, while the Banners holder is active
  // from the start.
  Json root = Object("AdSdkOverlay",
                     {{{"type", "RectTransform"}},
                      {{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", 1000}},
                      {{"type", "CanvasScaler"}, {"uiScaleMode", "ScaleWithScreenSize"}, {"referenceResolution", {1280, 720}},
                       {"matchWidthOrHeight", 0.5}},
                      {{"type", "AdOverlayView"}}},
                     {Object("Banners", {Fill()}), fullScreen, debugger});
  return Json{{"prefab", "AdSdkOverlay"}, {"objects", {root}}}.dump();
}

// The centred rect is only a starting value: ShowBanner sets anchors, pivot, position and size for
// each strip.
std::string BannerPrefab() {
  Json strip = Object("Banner", {Centered(0, 0, 320, 56), Image("#1d2a36", true, true)},
                      {Label("Caption", "", 18, "#ffe08a", Fill(), true)});
  return Json{{"prefab", "AdSdkBanner"}, {"objects", {strip}}}.dump();
}

struct State {
  // Becomes empty when the object is destroyed, which EnsureRoot takes as the sign to rebuild.
  Ref<GameObject> root;
  bool showing = false;
  FullScreenAdView view;
  // Seconds the current ad has been up, in unscaled time.
  float elapsed = 0;
  // Zero or less turns automatic closing off.
  float autoClose = 0;
  std::string caption;
  // Both maps share the banner key, so an entry has to be added and removed in the two together.
  std::map<std::string, Ref<GameObject>> banners;
  std::map<std::string, std::string> bannerCaptions;
};

State& S() {
  static State s;
  return s;
}

// Returns null while there is no root, which turns SetText and SetActive into no-ops instead of
// failures.
Transform* Child(const char* path) {
  GameObject* root = S().root.Get();
  return root ? root->GetTransform().Find(path) : nullptr;
}

void SetText(const char* path, const std::string& value) {
  if (Transform* t = Child(path)) {
    if (Text* text = t->GetGameObject().GetComponent<Text>()) text->SetText(value);
  }
}

void SetActive(const char* path, bool active) {
  if (Transform* t = Child(path)) t->GetGameObject().SetActive(active);
}

GameObject* EnsureRoot() {
  State& s = S();
  if (GameObject* r = s.root.Get()) return r;
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  // The old world's banners and ad went with it.
  s.banners.clear();
  s.bannerCaptions.clear();
  s.showing = false;
  GameObject* tmpl = Prefabs::LoadFromJson("AdSdkOverlay", OverlayPrefab());
  // The template is loaded here so that ShowBanner can later fetch it by name.
  Prefabs::LoadFromJson("AdSdkBanner", BannerPrefab());
  if (!tmpl) return nullptr;
  GameObject* root = world->Instantiate(*tmpl);
  // The canvas outlives scene loads, so an ad or banner stays up across them.
  world->DontDestroyOnLoad(*root);
  // The root must be stored before the buttons are wired, because Child searches from it; earlier,
  // both lookups would return null and the buttons would do nothing.
  s.root = Ref<GameObject>(root);
  if (Transform* t = Child("FullScreenAd/Close")) {
    t->GetGameObject().GetComponent<Button>()->onClick.AddListener([] { AdOverlay::CloseFullScreen(); });
  }
  if (Transform* t = Child("MediationDebugger/Close")) {
    t->GetGameObject().GetComponent<Button>()->onClick.AddListener([] { AdOverlay::HideDebugger(); });
  }
  return root;
}

void CountdownText() {
  State& s = S();
  if (s.view.countdownSeconds <= 0) {
    SetText("FullScreenAd/Card/Countdown", "");
    return;
  }
  // Rounded up, so the text does not reach zero early: a countdown of 5 with 3.2 seconds elapsed
  // leaves 1.8 and reads "Reward in 2 s". The Close button stays hidden until nothing is left.
  const float left = s.view.countdownSeconds - s.elapsed;
  if (left > 0) {
    SetText("FullScreenAd/Card/Countdown", "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
  } else {
    SetText("FullScreenAd/Card/Countdown", "Reward earned!");
  }
  SetActive("FullScreenAd/Close", left <= 0);
}

// A full-screen ad covers the game the way another app's screen does on a phone: the game is
// told it lost the foreground while the ad is up and got it back when the ad closes.
void SendPause(bool paused) {
  // The pause message is on unless the setting is 0, as the fallback is 1.
  if (!Settings::GetNumber("adsdk.json", "PauseAppDuringAds", 1)) return;
  if (World* w = World::CurrentOrNull()) w->SendApplicationPause(paused);
}

void EndFullScreen(bool completed) {
  State& s = S();
  if (!s.showing) return;
  // Cleared before the callback runs, so a close requested from inside it stops at the check above
  // and the owner is not told twice.
  s.showing = false;
  s.caption.clear();
  SetActive("FullScreenAd", false);
  // The callback is moved out first, because resetting the view would discard it.
  auto onClosed = std::move(s.view.onClosed);
  s.view = {};
  if (onClosed) onClosed(completed);
  SendPause(false);
}

}  // namespace

void AdOverlay::ShowFullScreen(FullScreenAdView view) {
  // An ad already on screen is ended first, so its owner gets an answer before its view is
  // overwritten.
  DismissFullScreen();
  if (!EnsureRoot()) {
    // With no world to show it in, the ad is reported as not completed, so the caller is not left
    // waiting.
    if (view.onClosed) view.onClosed(false);
    return;
  }
  State& s = S();
  s.view = std::move(view);
  s.elapsed = 0;
  s.showing = true;
  s.caption = "TEST AD - " + s.view.network + " - " + s.view.format;
  SetText("FullScreenAd/Card/Network", s.view.network);
  SetText("FullScreenAd/Card/Format", s.view.format);
  SetText("FullScreenAd/Card/Unit", s.view.unit.empty() ? "" : "unit " + s.view.unit);
  SetActive("FullScreenAd", true);
  // Shown again because an earlier rewarded ad may have left it hidden. CountdownText must come
  // after this: it hides the button when there is a countdown and leaves it alone when there is
  // none.
  SetActive("FullScreenAd/Close", true);
  CountdownText();
  SendPause(true);
}

// The flag alone is not enough, since it can still be set after the root has been destroyed.
bool AdOverlay::FullScreenShowing() { return S().showing && S().root.Get(); }

std::string AdOverlay::FullScreenCaption() { return FullScreenShowing() ? S().caption : std::string(); }

bool AdOverlay::CloseFullScreen() {
  State& s = S();
  if (!s.showing) return false;
  const bool rewarded = s.view.countdownSeconds > 0;
  // A rewarded ad refuses to close early: with a countdown of 5 and 3 seconds elapsed this returns
  // false and the ad stays up.
  if (rewarded && s.elapsed < s.view.countdownSeconds) return false;
  // An ad without a countdown closes with completed false, as it has no reward to earn.
  EndFullScreen(rewarded);
  return true;
}

// Unlike CloseFullScreen, this ends the ad even in mid-countdown. The owner then gets completed as
// false, for instance at 3 seconds of 5, and true only once the countdown has run out.
void AdOverlay::DismissFullScreen() {
  State& s = S();
  if (!s.showing) return;
  EndFullScreen(s.view.countdownSeconds > 0 && s.elapsed >= s.view.countdownSeconds);
}

void AdOverlay::Tick(float unscaledDelta) {
  State& s = S();
  if (!s.showing) return;
  s.elapsed += unscaledDelta;
  CountdownText();
  // Waits for the later of the two times, so an automatic close does not cost the reward: a
  // setting of 2 with a countdown of 5 closes at 5, and without a countdown at 2.
  if (s.autoClose > 0 && s.elapsed >= std::max(s.autoClose, s.view.countdownSeconds)) CloseFullScreen();
}

void AdOverlay::SetAutoCloseSeconds(float seconds) { S().autoClose = seconds; }

void AdOverlay::ShowBanner(const std::string& key, const std::string& caption, bool top, float width) {
  GameObject* root = EnsureRoot();
  Transform* holder = Child("Banners");
  if (!root || !holder) return;
  State& s = S();
  // A key that is already showing reuses its strip, so calling again only updates the placement
  // and caption. A new key gets an empty entry here, which is filled once the strip exists.
  GameObject* strip = s.banners[key].Get();
  if (!strip) {
    GameObject* tmpl = Prefabs::Get("AdSdkBanner");
    if (!tmpl) return;
    strip = World::Current().Instantiate(*tmpl, holder);
    s.banners[key] = Ref<GameObject>(strip);
  }
  if (auto* rt = strip->GetComponent<RectTransform>()) {
    // Anchor and pivot share the same screen edge, and the offset of 6 points inwards: down from
    // the top, up from the bottom.
    const float y = top ? 1.0f : 0.0f;
    rt->anchorMin = {0.5f, y};
    rt->anchorMax = {0.5f, y};
    rt->pivot = {0.5f, y};
    rt->SetAnchoredPosition({0, top ? -6.0f : 6.0f});
    rt->sizeDelta = {width, 56};
  }
  if (Transform* c = strip->GetTransform().Find("Caption")) c->GetGameObject().GetComponent<Text>()->SetText(caption);
  s.bannerCaptions[key] = caption;
  strip->SetActive(true);
}

void AdOverlay::HideBanner(const std::string& key) {
  State& s = S();
  // An unknown key adds an empty entry that the erase below removes again, so hiding a banner
  // twice is harmless.
  if (GameObject* strip = s.banners[key].Get()) World::Current().Destroy(strip);
  s.banners.erase(key);
  s.bannerCaptions.erase(key);
}

bool AdOverlay::BannerShowing(const std::string& key) {
  // Uses find rather than indexing, so that asking about a key does not add it.
  auto it = S().banners.find(key);
  return it != S().banners.end() && it->second.Get();
}

std::vector<std::string> AdOverlay::BannerCaptions() {
  std::vector<std::string> out;
  // The map is ordered, so captions come out sorted by key; strips that no longer exist are
  // skipped.
  for (auto& [key, ref] : S().banners) {
    if (ref.Get()) out.push_back(S().bannerCaptions[key]);
  }
  return out;
}

void AdOverlay::ShowDebugger(const std::string& title, const std::vector<std::string>& lines) {
  if (!EnsureRoot()) return;
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  SetText("MediationDebugger/Title", title);
  SetText("MediationDebugger/Lines", text);
  SetActive("MediationDebugger", true);
}

// Only hides the panel; its text stays until the next ShowDebugger replaces it.
void AdOverlay::HideDebugger() { SetActive("MediationDebugger", false); }

bool AdOverlay::DebuggerShowing() {
  Transform* t = Child("MediationDebugger");
  return t && t->GetGameObject().ActiveSelf();
}

std::string AdOverlay::DebuggerText() {
  Transform* t = Child("MediationDebugger/Lines");
  return t ? t->GetGameObject().GetComponent<Text>()->text : std::string();
}

// Does not create the canvas, so the result is null until something has been shown.
GameObject* AdOverlay::Root() { return S().root.Get(); }

GameObject* AdOverlay::CloseButton() {
  Transform* t = Child("FullScreenAd/Close");
  return t ? &t->GetGameObject() : nullptr;
}

// Unscaled time keeps the countdown running while the game's time scale is zero.
void AdOverlayView::Update() { AdOverlay::Tick(Time::UnscaledDeltaTime()); }

void AdOverlayView::Reflect(TypeBuilder<AdOverlayView>&) {}

}  // namespace engine::adsdk

BC_REGISTER(engine::adsdk::AdOverlayView)

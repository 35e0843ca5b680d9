// AdsTestPanel: the buttons, what each one asks of the ad layer, and the list of values.
#include "ads/AdsTestPanel.h"

#include <sstream>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/AdsProvider.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/InHouseAdsDoor.h"
#include "ads/LevelPlayAdsManager.h"
#include "core/UIManager.h"
#include "crosspromo/IH_AdsManager.h"
#include "crosspromo/IH_VideoAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// Text for the banner line in Facts. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new banner type here; until it is added, such a value
// prints as "?".
const char* BannerName(Adds::BannerType b) {
  switch (b) {
    case Adds::BannerType::TopBanner: return "TopBanner";
    case Adds::BannerType::SmartBanner: return "SmartBanner";
    case Adds::BannerType::None: return "None";
  }
  return "?";
}
// Facts prints this after words such as "ads off", so "Yes" means the thing is disabled.
const char* Off(Adds::Status s) { return s == Adds::Status::Yes ? "Yes" : "No"; }
// Any key other than Max prints as IronSource.
const char* Network(Adds::AdPrefKey k) { return k == Adds::AdPrefKey::Max ? "Max" : "IronSource"; }

// Sets the whole layout in one call and reuses a RectTransform the object already has, so it works
// on new and existing objects alike.
RectTransform* Place(GameObject* g, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
  auto* r = g->GetComponent<RectTransform>();
  if (!r) r = g->AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->SetAnchoredPosition(pos);
  r->sizeDelta = size;
  return r;
}

Text* AddText(GameObject* g, const std::string& value, float size, TextAnchor align) {
  auto* t = g->AddComponent<Text>();
  t->text = value;
  t->fontSize = size;
  t->alignment = align;
  t->color = Color(1, 1, 1, 1);
  // The text lies over its button; as a raycast target it could take the click meant for the
  // Button beneath.
  t->raycastTarget = false;
  return t;
}

// Looks the slot up at the moment of the press, since slots belong to whichever scenes are loaded
// then. No manager and no such slot end in the same warning.
void ShowSlot(InHouse format, bool pictureOnly) {
  IH_AdsManager* manager = IH_AdsManager::Instance();
  CrossPromoController* slot = manager ? manager->Slot(format) : nullptr;
  if (!slot) {
    Log::Warning(std::string("AdsTestPanel: no in-house slot ") + InHouseName(format) + " in the loaded scenes");
    return;
  }
  if (pictureOnly) {
    slot->ShowPictureAd();
  } else {
    slot->ShowAd();
  }
}
}  // namespace

AdsTestPanel* AdsTestPanel::Instance() { return instance_.Get(); }

AdsTestPanel* AdsTestPanel::Create(bool open) {
  // A second call reuses the living panel. It can open it but does not close it: `open` false
  // leaves an open panel open.
  if (AdsTestPanel* existing = instance_.Get()) {
    if (open) existing->SetOpen(true);
    return existing;
  }
  World& world = World::Current();
  GameObject* g = world.CreateGameObject("AdsTestPanel");
  world.DontDestroyOnLoad(*g);
  auto* panel = g->AddComponent<AdsTestPanel>();
  // SetOpen acts on panel_, which exists only once Awake has run Build, so it has to come after
  // AddComponent.
  panel->SetOpen(open);
  return panel;
}

void AdsTestPanel::Awake() {
  if (!instance_) instance_ = Ref<AdsTestPanel>(this);
  Build();
}

// Gives up the instance only if this object holds it, so destroying a duplicate leaves the first
// panel registered.
void AdsTestPanel::OnDestroy() {
  if (instance_.Get() == this) instance_ = {};
}

// The order of these calls is the order on the panel, and the name is both the label and the key
// for Press. Press runs the first match, so a repeated name would hide the later action.
void AdsTestPanel::Add(const std::string& name, std::function<void()> action) {
  actions_.emplace_back(name, std::move(action));
}

// Fills actions_ first and then makes one button per entry. An action added after the button loop
// could be pressed by name but would have no button on the canvas.
void AdsTestPanel::Build() {
  // The adapters are fetched at each press instead of being stored, because they may appear after
  // the panel does or be destroyed while it lives.
  auto max = [] { return AppLovinAdsManager::Instance(); };
  auto lp = [] { return LevelPlayAdsManager::Instance(); };
  Add("MaxInterstitial", [max] { if (auto* m = max()) m->ShowInterstitial(); });
  Add("MaxRewarded", [max] { if (auto* m = max()) m->ShowRewarded(); });
  Add("MaxBanner", [max] { if (auto* m = max()) m->ShowBanner(); });
  Add("LevelPlayInterstitial", [lp] { if (auto* l = lp()) l->ShowInterstitial(); });
  Add("LevelPlayRewarded", [lp] { if (auto* l = lp()) l->ShowRewarded(); });
  Add("LevelPlayBanner", [lp] { if (auto* l = lp()) l->ShowBanner(); });
  Add("Interstitial", [] { AdsManager::Interstitial_Ad(); });
  // nullptr makes an empty reward callback.
  Add("Rewarded", [] { AdsManager::Rewarded_Ad(nullptr); });
  Add("AppOpenAd", [] { if (auto* c = AddsCalling::Instance()) c->ShowAppOpenAd(); });
  for (InHouse f : {InHouse::TopBanner, InHouse::SmartBanner, InHouse::Icon, InHouse::Big, InHouse::Native,
                    InHouse::InhouseAd, InHouse::AppOpen, InHouse::LevelAd}) {
    // Captures f by value; the loop variable is gone by the time the button is pressed.
    Add(InHouseName(f), [f] { ShowSlot(f, false); });
  }
  Add("InhouseAdPicture", [] { ShowSlot(InHouse::InhouseAd, true); });
  Add("AppOpenPicture", [] { ShowSlot(InHouse::AppOpen, true); });
  Add("BannerType", [] {
    Adds* adds = Adds::Instance();
    if (!adds) return;
    // Steps from TopBanner to SmartBanner to None and back to TopBanner, then asks for the banner
    // again so that the new type takes effect at once.
    adds->Banner = adds->Banner == Adds::BannerType::TopBanner     ? Adds::BannerType::SmartBanner
                   : adds->Banner == Adds::BannerType::SmartBanner ? Adds::BannerType::None
                                                                   : Adds::BannerType::TopBanner;
    if (auto* c = AddsCalling::Instance()) c->ShowBanner();
  });
  Add("HideAll", [] { if (auto* c = AddsCalling::Instance()) c->HideAllAds(); });
  Add("Close", [this] { SetOpen(false); });

  // The canvas: a column of buttons on the left, the values beside it.
  World& world = World::Current();
  // A child of this object, so it shares the panel's lifetime and survives scene loads with it.
  GameObject* canvas = world.CreateGameObject("AdsTestCanvas", &GetTransform());
  canvas->AddComponent<RectTransform>();
  auto* c = canvas->AddComponent<Canvas>();
  c->sortingOrder = 100;
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  // SetOpen switches this child rather than the canvas, so the opener beside it can still show
  // while the panel is closed.
  GameObject* panel = world.CreateGameObject("Panel", &canvas->GetTransform());
  Place(panel, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {560, 0});
  panel->AddComponent<Image>()->color = Color(0.12f, 0.09f, 0.1f, 0.88f);
  panel_ = Ref<GameObject>(panel);
  GameObject* heading = world.CreateGameObject("Heading", &panel->GetTransform());
  Place(heading, {0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-20, 30});
  AddText(heading, "Ads test panel", 22, TextAnchor::MiddleCenter)->bold = true;
  const int perColumn = 11;
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Fills a column of 11 from the top before starting the next. The 22nd button has index 21, so
    // column 1 and row 10, which puts it at x 190 and y -444. The panel is 560 wide and a third
    // column ends at 540, so a fourth would not fit.
    const int col = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
    GameObject* b = world.CreateGameObject(actions_[i].first, &panel->GetTransform());
    Place(b, {0, 1}, {0, 1}, {0, 1}, {10.0f + col * 180.0f, -44.0f - row * 40.0f}, {170, 34});
    b->AddComponent<Image>()->color = Color(0.36f, 0.78f, 0.66f, 1);
    auto* button = b->AddComponent<Button>();
    const std::string name = actions_[i].first;
    // Goes through Press, so a click and a scheduled press run the same code and write the same
    // log line.
    button->onClick.AddListener(this, [this, name] { Press(name); });
    GameObject* label = world.CreateGameObject("Label", &b->GetTransform());
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddText(label, name, 16, TextAnchor::MiddleCenter)->color = Color(0.23f, 0.16f, 0.18f, 1);
  }
  // The way in from the pause panel.
  GameObject* opener = world.CreateGameObject("Opener", &canvas->GetTransform());
  Place(opener, {0, 0}, {0, 0}, {0, 0}, {16, 16}, {150, 44});
  opener->AddComponent<Image>()->color = Color(0.36f, 0.78f, 0.66f, 1);
  opener->AddComponent<Button>()->onClick.AddListener(this, [this] { SetOpen(true); });
  GameObject* openerLabel = world.CreateGameObject("Label", &opener->GetTransform());
  Place(openerLabel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddText(openerLabel, "Ads panel", 18, TextAnchor::MiddleCenter)->color = Color(0.23f, 0.16f, 0.18f, 1);
  // Starts hidden; Update shows it while the game is paused and the panel is closed.
  opener->SetActive(false);
  opener_ = Ref<GameObject>(opener);
  GameObject* facts = world.CreateGameObject("Facts", &panel->GetTransform());
  // Covers 10 to 240 units from the bottom. On a canvas 720 high the last button row ends 478 from
  // the top and this text starts at 480, so neither can grow without an overlap.
  Place(facts, {0, 0}, {1, 0}, {0, 0}, {10, 10}, {-20, 230});
  facts_ = Ref<Text>(AddText(facts, Facts(), 13, TextAnchor::LowerLeft));
}

// Reads the live values on each call. The parts about Adds, the in-house slots and the videos are
// left out when their object does not exist.
std::string AdsTestPanel::Facts() {
  std::ostringstream out;
  // The "(loaded)" mark follows Is_JsonLoaded, which turns true when the download attempt has
  // ended, a failed one included.
  out << "MAX interstitial " << AddIds::AppLovinInterstitialId << "\nMAX rewarded " << AddIds::AppLovinRVId
      << "\nMAX banner " << AddIds::AppLovinBannerId << "\nLevelPlay app key " << AddIds::LevelPlayAppkey
      << "\nAdMob app " << AddIds::AdmobAppId << "\nremote file " << (AddIds::JsonLink.empty() ? "(none)" : AddIds::JsonLink)
      << (AdsProvider::Is_JsonLoaded ? " (loaded)" : " (not loaded)") << "\nmiss count " << AddIds::AdsMissCount;
  if (Adds* adds = Adds::Instance()) {
    out << "\nnetwork " << Network(adds->PrefKey) << ", banners " << Network(adds->BannerPrefKey) << ", banner "
        << BannerName(adds->Banner) << "\nads off " << Off(adds->DisableAds) << ", in-house off " << Off(adds->DisableInhouse)
        << ", IAP off " << Off(adds->DisableIAP) << ", share " << (adds->Ads == Adds::AdsPercentage::P100 ? "100 %" : "50 %");
  }
  if (IH_AdsManager* manager = IH_AdsManager::Instance()) {
    out << "\nin-house apps:";
    for (InHouse f : {InHouse::Icon, InHouse::InhouseAd, InHouse::Big, InHouse::AppOpen, InHouse::TopBanner}) {
      CrossPromoController* slot = manager->Slot(f);
      // "-" means the slot is absent, while 0 means it is there with no apps.
      out << " " << InHouseName(f) << " " << (slot ? std::to_string(slot->Apps.size()) : "-");
    }
  }
  if (IH_VideoAdsManager* videos = IH_VideoAdsManager::Instance()) {
    out << "\nvideos " << videos->downloadedFiles.size() << " of " << videos->Apps.size();
  }
  return out.str();
}

// True means that a button of that name was found and its action ran, not that an ad appeared: an
// action whose adapter is missing does nothing and still gives true.
bool AdsTestPanel::Press(const std::string& name) {
  for (auto& [n, action] : actions_) {
    if (n != name) continue;
    Log::Debug("AdsTestPanel: " + name);
    action();
    return true;
  }
  Log::Warning("AdsTestPanel: no button \"" + name + "\"");
  return false;
}

std::vector<std::string> AdsTestPanel::ButtonNames() const {
  std::vector<std::string> names;
  for (const auto& a : actions_) names.push_back(a.first);
  return names;
}

// The name is checked only when the press falls due. A time already past fires on the next Update.
void AdsTestPanel::PressAt(const std::string& name, double seconds) { scheduled_.emplace_back(name, seconds); }

void AdsTestPanel::SetOpen(bool open) {
  if (panel_) panel_->SetActive(open);
}

bool AdsTestPanel::IsOpen() const { return panel_ && panel_->ActiveSelf(); }

void AdsTestPanel::Update() {
  // Unscaled time keeps scheduled presses working while the game's time scale is zero.
  const double now = Time::UnscaledNow();
  for (size_t i = 0; i < scheduled_.size();) {
    if (scheduled_[i].second <= now) {
      // The name is copied and the entry erased before the press, because the action may itself
      // change scheduled_. The index stays put, as the next entry has moved into its place. With
      // times 1, 5 and 2 at second 3, the first entry fires, 5 is kept and 2 fires. Entries due
      // together fire in the order they were added.
      const std::string name = scheduled_[i].first;
      scheduled_.erase(scheduled_.begin() + static_cast<long>(i));
      Press(name);
    } else {
      ++i;
    }
  }
  if (opener_) {
    UIManager* ui = UIManager::Instance();
    const bool paused = ui && ui->PausePanel && ui->PausePanel->ActiveInHierarchy();
    // Calls SetActive only on a change, not on every frame.
    if (opener_->ActiveSelf() != (paused && !IsOpen())) opener_->SetActive(paused && !IsOpen());
  }
  // Counts down while the panel is closed too, so the value is usually below zero when it opens
  // and the first Update refreshes the text at once; after that it refreshes about every half
  // second.
  refresh_ -= Time::UnscaledDeltaTime();
  if (refresh_ <= 0 && IsOpen() && facts_) {
    refresh_ = 0.5f;
    facts_->text = Facts();
  }
}

BC_REGISTER(AdsTestPanel)

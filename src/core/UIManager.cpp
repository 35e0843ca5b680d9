// UIManager: HUD state, messages, outcome panels and scene loading.
#include "core/UIManager.h"

#include <charconv>

#include "ads/AdsManager.h"
#include "core/ActivityManager.h"
#include "core/ClassInstance.h"
#include "core/Fading.h"
#include "core/GameManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/files/Settings.h"
#include "platform/tween/Tweens.h"
#include "restaurant/GamePlayManager.h"
#include "shell/PrefKeys.h"

using namespace engine;

namespace {
// An unassigned reference is passed over, so a scene may leave out panels it does not use.
void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.Get()) o->SetActive(on);
}

// Shortest decimal form, never with an exponent: 300 -> "300", 12.5 -> "12.5", 100000 -> "100000".
std::string Shortest(float v) {
  // Zero is caught first because to_chars would print negative zero with its sign.
  if (v == 0) return "0";  // also for -0
  char buf[64];            // the largest float has 39 digits
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::to_string(v);
}
}  // namespace

UIManager* UIManager::Instance() { return FindClassInstance(_Instance); }

void UIManager::Awake() {
  // The first manager to wake claims the slot; a later one does not replace it while the reference
  // holds.
  if (!_Instance) _Instance = Ref<UIManager>(this);
  if (InitFromGameManager) {
    // Start skips Init in this mode, so the set-up runs from the GameManager's event and not a
    // second time from Start.
    if (GameManager* gm = GameManager::Instance()) gm->m_InitAllBehavior.Add(this, &UIManager::Init);
  }
}

void UIManager::Start() {
  if (!InitFromGameManager) Init();
}

void UIManager::Init() {
  gameManager = Ref<GameManager>(GameManager::Instance());
  // The controls start invisible; HudFader then brings them up from 0 while the HUD is out of
  // focus.
  if (PanelGroup* g = ControlsGroup.Get()) g->SetAlpha(0);
  if (Button* b = ActionButton.Get()) b->GetGameObject().SetActive(false);
  // A scene that opens behind the black cover shows the loading panel until the cover starts to
  // clear, so the wait reads as loading rather than as a hang.
  Fading* fading = Fading::Instance();
  // The panel is raised just when there is a cover that will fade on load. Without one, nothing
  // would signal when to take it down.
  if (Loading && fading && fading->FadeOutOnLoad && fading->Fader) {
    Show(Loading, true);
    StartCoroutine(HideLoadingOnceTheCoverClears());
  }
}

Routine UIManager::HideLoadingOnceTheCoverClears() {
  // Real time: a frozen clock must not keep the panel up for good.
  const double giveUp = Time::RealtimeSinceStartup() + 5.0;
  co_await NextFrame();
  while (Time::RealtimeSinceStartup() < giveUp) {
    Fading* fading = Fading::Instance();
    PanelGroup* cover = fading ? fading->Fader.Get() : nullptr;
    // The cover counts as clearing once it is missing, inactive or below 0.999 opacity. The small
    // margin avoids comparing a float with exactly 1.
    if (!cover || !cover->GetGameObject().ActiveInHierarchy() || cover->alpha < 0.999f) break;
    co_await NextFrame();
  }
  // A load started meanwhile (Restart at once) keeps its panel.
  if (!operation || operation->IsDone()) Show(Loading, false);
}

void UIManager::AddUpdate() {
  if (GameManager* gm = GameManager::Instance()) gm->m_TickUpdate.Add<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
}

void UIManager::RemoveUpdate() {
  if (GameManager* gm = GameManager::Instance()) {
    gm->m_TickUpdate.Remove<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
  }
}

void UIManager::HudFader() {
  const float target = isFocus ? 0.0f : 1.0f;
  // A tick of 0.02 s moves the opacity by 0.2, so a full fade takes five ticks. At time scale 0
  // the step is 0 and the fade stands still.
  const float step = 10.0f * Time::DeltaTime();
  for (PanelGroup* g : {ControlsGroup.Get(), HUDIndicatorGroup.Get()}) {
    if (g) g->SetAlpha(math::MoveTowards(g->alpha, target, step));
  }
}

void UIManager::Focus(bool focus) {
  // HudFader reads this flag on the next tick; nothing is faded here.
  isFocus = focus;
  if (PanelGroup* g = ControlsGroup.Get()) {
    g->SetInteractable(!focus);
    g->SetBlocksRaycasts(!focus);
  }
}

void UIManager::HandleHint(std::string Msg) {
  Show(HintPanel, true);
  if (Text* t = HintText.Get()) t->SetText(std::move(Msg));
}

void UIManager::DisableHint() { Show(HintPanel, false); }

void UIManager::CompleteTask(std::string Msg) {
  // The panel goes up before the typing starts, and HideDayAfter takes it down again.
  Show(DisplayDay, true);
  StartCoroutine(DisplayTextMsgsOnDay(std::move(Msg)));
}

Routine UIManager::DisplayTextMsgsOnDay(std::string Msgs) {
  for (char c : Msgs) {
    // The label is fetched anew around each wait, because it may be destroyed while the routine
    // sleeps.
    Text* label = DayText.Get();
    if (!label) co_return;
    label->SetText(label->text + c);
    co_await WaitForSeconds(0.0128f);
    // Lengths are compared in bytes. Starting from an empty label, "Day 1" reaches five at its
    // last character, and the panel closes one second later.
    if ((label = DayText.Get()) && label->text.size() >= Msgs.size()) StartCoroutine(HideDayAfter(1.0f));
  }
}

Routine UIManager::HideDayAfter(float seconds) {
  co_await WaitForSeconds(seconds);
  Show(DisplayDay, false);
}

void UIManager::Display_Helper_Text(std::string msg) {
  // Obj is not reset in DropTipAfter, so this guard relies on the reference testing false once the
  // tip has been destroyed.
  if (Obj) return;
  Text* templ = DisplayHelperText.Get();
  Transform* parent = Position_Parent.Get();
  if (!templ || !parent) return;
  // The template itself stays untouched. Its copy is switched on explicitly, since a template may
  // be kept inactive in the scene.
  GameObject* copy = World::Current().Instantiate(templ->GetGameObject(), parent->Position(), parent->Rotation(), parent);
  copy->SetActive(true);
  Text* label = copy->GetComponent<Text>();
  Obj = NewTerxt = Ref<Text>(label);
  if (label) label->SetText(std::move(msg));
  // The tween can outlive this manager, so the callback holds a Ref and checks it, and starts the
  // coroutine just on an active object.
  Ref<UIManager> self(this);
  tween::LocalMove(copy->GetTransform(), {0, 150, 0}, 0.5f).SetRelative().OnComplete([self] {
    if (UIManager* ui = self.Get(); ui && ui->GetGameObject().ActiveInHierarchy()) ui->StartCoroutine(ui->DropTipAfter(1.2f));
  });
}

Routine UIManager::DropTipAfter(float seconds) {
  co_await WaitForSeconds(seconds);
  if (Text* t = NewTerxt.Get()) World::Current().Destroy(&t->GetGameObject());
}

void UIManager::SetManualPosition() {
  GamePlayManager* coordinator = GamePlayManager::Instance();
  GameManager* gm = GameManager::Instance();
  Align* aligner = gm ? gm->AlignerOf_Player.Get() : nullptr;
  if (!coordinator || !aligner) return;
  aligner->AlignTransform(coordinator->PlayerPosInShop.Get());
}

// Focus takes the touches away before time stops. With the scale at 0 HudFader no longer moves, so
// the controls may remain visible behind the panel but do not react.
void UIManager::MissionComplete() {
  if (!NoneedForRewards) Show(RewardPanel, true);
  Show(MissionCompletePanel, true);
  if (Text* t = MissionRewardTxt.Get()) t->SetText("$" + Shortest(CashGot));
  Focus(true);
  AdsManager::Interstitial_Ad();
  // The scale stays at 0 until Resume or LoadingScene sets it back to 1.
  Time::SetTimeScale(0);
}

void UIManager::MissionFailed() {
  Show(MissionFailedPanel, true);
  Focus(true);
  AdsManager::Interstitial_Ad();
  Time::SetTimeScale(0);
}

// Unlike the outcome panels this leaves the focus alone, so Resume has just the time scale and the
// panel to undo.
void UIManager::Pause() {
  Show(PausePanel, true);
  AdsManager::Interstitial_Ad();
  Time::SetTimeScale(0);
}

void UIManager::Resume() {
  Time::SetTimeScale(1);
  Show(PausePanel, false);
}

void UIManager::Home() { StartCoroutine(LoadingScene("MainMenu")); }
void UIManager::Restart() { StartCoroutine(LoadingScene("GamePlay")); }
void UIManager::Next() {
  // Restart replays the day; Next plays the one after it once the day just won has unlocked it.
  // After the last day there is none: Next goes back to the menu and its level list.
  if (ActivityManager* levels = ActivityManager::Instance()) {
    // With Activity 3 and UnlockLevel 4, day 4 is written if it exists, otherwise Home is called.
    // With UnlockLevel 3 the day is not unlocked and Activity stays 3.
    const int current = PrefKeys::Read(PrefKeys::Activity);
    const bool unlocked = current < PrefKeys::Read(PrefKeys::UnlockLevel);
    if (unlocked && levels->HasLevel(current + 1)) {
      PrefKeys::Write(PrefKeys::Activity, current + 1);
    } else if (unlocked) {
      Home();
      return;
    }
  }
  // Also reached without an ActivityManager or with the next day still locked; the stored Activity
  // is then replayed.
  StartCoroutine(LoadingScene("GamePlay"));
}
void UIManager::LoadScene(std::string str) { StartCoroutine(LoadingScene(std::move(str))); }
void UIManager::RateUs() { Application::OpenURL(Settings::GetString("links.json", "RateUs", "")); }

Routine UIManager::LoadingScene(std::string scene) {
  // Undoes the 0 left by Pause and the outcome panels, whichever button led here.
  Time::SetTimeScale(1);
  Show(Loading, true);
  // Nothing is downloaded into a cache of our own yet, so releasing assets is the whole clean-up.
  AssetDatabase::ReleaseUnused();
  // Kept in the member as well, because HideLoadingOnceTheCoverClears looks at it before closing
  // the panel.
  operation = SceneManager::LoadSceneAsync(scene, LoadSceneMode::Single);
  // The local copy keeps this load's operation alive if a second load replaces the member during
  // the wait.
  std::shared_ptr<SceneLoadOperation> op = operation;
  while (!op->IsDone()) co_await NextFrame();
}

void UIManager::Reflect(TypeBuilder<UIManager>& t) {
  // isFocus, operation, gameManager, NewTerxt and Obj are not listed: they are run-time state that
  // the methods above fill in.
  t.Field("InitFromGameManager", &UIManager::InitFromGameManager)
      .Field("ActionButton", &UIManager::ActionButton)
      .Field("PlaceObjects", &UIManager::PlaceObjects)
      .Field("Flipper", &UIManager::Flipper)
      .Field("Throw", &UIManager::Throw)
      .Field("ControlsGroup", &UIManager::ControlsGroup)
      .Field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup)
      .Field("RewardCoinsTxt", &UIManager::RewardCoinsTxt)
      .Field("MissionRewardTxt", &UIManager::MissionRewardTxt)
      .Field("MissionCompletePanel", &UIManager::MissionCompletePanel)
      .Field("MissionFailedPanel", &UIManager::MissionFailedPanel)
      .Field("PausePanel", &UIManager::PausePanel)
      .Field("Loading", &UIManager::Loading)
      .Field("Knob_Color", &UIManager::Knob_Color)
      .Field("HintPanel", &UIManager::HintPanel)
      .Field("HintText", &UIManager::HintText)
      .Field("CutomerPanel", &UIManager::CutomerPanel)
      .Field("CustomerCounnterText", &UIManager::CustomerCounnterText)
      .Field("LetterHead", &UIManager::LetterHead)
      .Field("OKay", &UIManager::OKay)
      .Field("DisplayDay", &UIManager::DisplayDay)
      .Field("DayText", &UIManager::DayText)
      .Field("Position_Parent", &UIManager::Position_Parent)
      .Field("DisplayHelperText", &UIManager::DisplayHelperText)
      .Field("NoneedForRewards", &UIManager::NoneedForRewards)
      .Field("RewardPanel", &UIManager::RewardPanel)
      .Operation("Focus", &UIManager::Focus)
      .Operation("HandleHint", &UIManager::HandleHint)
      .Operation("DisableHint", &UIManager::DisableHint)
      .Operation("CompleteTask", &UIManager::CompleteTask)
      .Operation("Display_Helper_Text", &UIManager::Display_Helper_Text)
      .Operation("SetManualPosition", &UIManager::SetManualPosition)
      .Operation("MissionComplete", &UIManager::MissionComplete)
      .Operation("MissionFailed", &UIManager::MissionFailed)
      .Operation("Pause", &UIManager::Pause)
      .Operation("Resume", &UIManager::Resume)
      .Operation("Home", &UIManager::Home)
      .Operation("Restart", &UIManager::Restart)
      .Operation("Next", &UIManager::Next)
      .Operation("LoadScene", &UIManager::LoadScene)
      .Operation("RateUs", &UIManager::RateUs);
}

BC_REGISTER(UIManager)

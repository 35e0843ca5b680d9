// The cut-scene keeper: play, skip with confirmation, the playing flag.
#include "core/TimelineManager.h"

#include "ads/AdsManager.h"
#include "core/ClassInstance.h"
#include "core/GameManager.h"
#include "core/TimelineHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"

using namespace engine;

TimelineManager* TimelineManager::Instance() { return FindClassInstance(_Instance); }

void TimelineManager::Awake() {
  // The first one to wake is kept; a later one does not replace it while it exists.
  if (!_Instance) _Instance = Ref<TimelineManager>(this);
  if (InitFromGameManager) {
    // With the flag set, Start leaves Init to this event, so it runs when the game manager raises
    // it.
    if (GameManager* gm = GameManager::Instance()) gm->m_InitAllBehavior.Add(this, &TimelineManager::Init);
  }
}

void TimelineManager::Start() {
  if (!InitFromGameManager) Init();
}

// The skip button stays hidden until TimelineEvents shows it for a cut-scene that can be skipped.
void TimelineManager::Init() { SkipButtonHandler(false); }

void TimelineManager::SkipButtonHandler(bool skiable) {
  if (Button* b = SkipButton.Get()) b->GetGameObject().SetActive(skiable);
}

// TimelineHandler::LateUpdate reads this flag each frame to decide whether the root follows the
// body, so flag and hand-over have to change together here.
void TimelineManager::isTimeLine(bool status) {
  IsTimelinePlaying = status;
  if (PlayableDirector* d = playableDirector.Get()) d->GetGameObject().SetActive(status);
  if (TimelineHandler* p = Player.Get()) p->IsTimeLine(status);
}

void TimelineManager::PlayFromTimelines(PlayableDirector* director) {
  // Stored before the object is switched on, because that can run TimelineEvents::OnEnable, which
  // calls back into isTimeLine and needs the new director. A null director also replaces the old
  // one.
  playableDirector = Ref<PlayableDirector>(director);
  if (!director) {
    Log::Warning("TimelineManager: no cut-scene to play");
    return;
  }
  director->GetGameObject().SetActive(true);
  director->Play();
  if (Button* b = SkipButton.Get()) {
    // Cleared first so that playing again does not stack listeners: two of them would toggle the
    // panel twice on one click and leave it closed.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(this, [this] { OpenSkipPanelAssurity(); });
  }
}

// A toggle: the skip button opens the panel and pauses, while "No" and SkipCutscene call it again
// to close and resume. Without a panel, show is false and the call only takes the resume path.
void TimelineManager::OpenSkipPanelAssurity() {
  GameObject* panel = PanelForSkip.Get();
  const bool show = panel ? !panel->ActiveSelf() : false;
  if (panel) panel->SetActive(show);
  PlayableDirector* d = playableDirector.Get();
  if (show) {
    if (Button* yes = yesButton.Get()) {
      yes->onClick.RemoveAllListeners();
      yes->onClick.AddListener(this, [this] { SkipCutscene(); });
    }
    if (Button* no = NoBtn.Get()) {
      no->onClick.RemoveAllListeners();
      no->onClick.AddListener(this, [this] { OpenSkipPanelAssurity(); });
    }
    if (d) d->Pause();
  } else {
    if (d) d->Resume();
    // When closing through "Yes" or "No" this runs inside that button's own click, so its listener
    // is removed while it is still being called.
    if (Button* yes = yesButton.Get()) yes->onClick.RemoveAllListeners();
    if (Button* no = NoBtn.Get()) no->onClick.RemoveAllListeners();
  }
}

void TimelineManager::SkipCutscene() {
  PlayableDirector* d = playableDirector.Get();
  // A paused director passes this test, which matters because opening the panel has paused it.
  if (!d || d->state() == PlayState::Stopped) {
    Log::Warning("TimelineManager: no cut-scene in progress to skip");
    return;
  }
  AdsManager::Rewarded_Ad();
  // Jumps to just before the end instead of stopping, so the cut-scene plays out its last moment:
  // a duration of 30 gives 29.9. The time is set while paused, and the toggle below then closes
  // the panel and resumes.
  d->SetTime(static_cast<float>(d->duration() - 0.1));
  OpenSkipPanelAssurity();
}

void TimelineManager::Reflect(TypeBuilder<TimelineManager>& t) {
  t.Field("InitFromGameManager", &TimelineManager::InitFromGameManager)
      .Field("SkipButton", &TimelineManager::SkipButton)
      .Field("playableDirector", &TimelineManager::playableDirector)
      .Field("IsTimelinePlaying", &TimelineManager::IsTimelinePlaying)
      .Field("Player", &TimelineManager::Player)
      .Field("PanelForSkip", &TimelineManager::PanelForSkip)
      .Field("yesButton", &TimelineManager::yesButton)
      .Field("NoBtn", &TimelineManager::NoBtn)
      .Operation("SkipButtonHandler", &TimelineManager::SkipButtonHandler)
      .Operation("isTimeLine", &TimelineManager::isTimeLine)
      .Operation("PlayFromTimelines", &TimelineManager::PlayFromTimelines)
      .Operation("OpenSkipPanelAssurity", &TimelineManager::OpenSkipPanelAssurity)
      .Operation("SkipCutscene", &TimelineManager::SkipCutscene);
}

BC_REGISTER(TimelineManager)

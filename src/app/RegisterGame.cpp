// Registers every game class by name, so scene files can carry them.
#include "app/Registration.h"
#include "core/Activity.h"
#include "core/AllEventContainer.h"
#include "core/ButtonEventsAssign.h"
#include "core/CameraManager.h"
#include "core/ConditionalTriggerEvents.h"
#include "core/EventTriggers.h"
#include "core/Fading.h"
#include "core/FirstPersonController.h"
#include "core/GameManager.h"
#include "core/HudShortcuts.h"
#include "core/MinMax.h"
#include "core/StepsManager.h"
#include "core/TriggerEvents.h"
#include "core/UIManager.h"
#include "restaurant/PhysicsInteractor.h"
#include "shell/DataManager.h"
#include "shell/KeepAudioAlive.h"
#include "shell/Mainmenu.h"
#include "shell/Splasher.h"
#include "shell/levelselection.h"
#include "shell/loading.h"

namespace bc {

// Hands the engine the types from the core, restaurant and shell headers, one RegisterType call
// per class, with two enums among them whose values get text names. It is a flat list that checks
// and returns nothing. A class added to one of these headers needs its own line here, or a
// BC_REGISTER in its .cpp, to be found by name.
void RegisterGameTypes() {
  using engine::RegisterType;
  RegisterType<Activity>();
  RegisterType<ActivityManager>();
  RegisterType<AllEventContainer>();
  RegisterType<ConditionalTriggerEvents>();
  RegisterType<EventTriggers>();
  RegisterType<FirstPersonController>();
  RegisterType<GameManager>();
  RegisterType<MinMax>();
  RegisterType<UIManager>();
  RegisterType<HudShortcuts>();
  RegisterType<CameraManager>();
  RegisterType<CameraFocus>();
  RegisterType<CameraUpdateChanger>();
  RegisterType<CameraTargetSetPlayer>();
  RegisterType<MaincameraBLend>();
  RegisterType<TriggerEvents>();
  RegisterType<ButtonEventsAssign>();
  RegisterType<ButtonInvoker>();
  RegisterType<Fading>();
  RegisterType<FadeCall>();
  // The text is written out by hand and does not follow a rename of the enumerator, so data that
  // says FadeIn keeps matching as long as this string stays. A new enumerator needs its own pair.
  engine::RegisterEnum<FadingMode>({{"FadeOut", FadingMode::FadeOut}, {"FadeIn", FadingMode::FadeIn}});
  RegisterType<StepsManager>();
  RegisterType<StepTrigger>();
  // Each string must sit beside its own value: a swapped pair would still compile.
  engine::RegisterEnum<SoundType>({{"TwoDimensionSound", SoundType::TwoDimensionSound}, {"ThreeDimensionSound", SoundType::ThreeDimensionSound}});
  RegisterType<PhysicsInteractor>();
  RegisterType<DataManager>();
  RegisterType<KeepAudioAlive>();
  RegisterType<Mainmenu>();
  RegisterType<Splasher>();
  RegisterType<levelselection>();
  RegisterType<loading>();
}

}  // namespace bc

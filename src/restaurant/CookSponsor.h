// The burger station: the burger is built here in a fixed order (buns, ketchup, mayonnaise, the
// fried patty, cheese, spinach), one press of the action button per ingredient held in the hand;
// a last press closes the bun and the burger box appears 1.5 s later.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "restaurant/EnumHolder.h"
#include "restaurant/InterfaceHandler.h"

class GameManager;
class PhysicsInteractor;
class UIManager;
class PickMe;
class CutletPick;
class CategoryDefiner;

class CookSponsor : public engine::Behaviour, public InterfaceHandler::BurgerInteraction {
  ENGINE_TYPE(CookSponsor, engine::Behaviour)

 public:
  engine::Ref<GameManager> ManagerGame;
  engine::Ref<PhysicsInteractor> InteractorHandler;
  engine::Ref<UIManager> UI;
  // The burger on the board, hidden when the box is made.
  engine::Ref<engine::GameObject> BurgerComplete;
  // Entry s shows when stage s is done: 0 bun, 1 ketchup, 2 mayonnaise, 3 patty, 4 cheese, 5 spinach.
  std::vector<engine::Ref<engine::GameObject>> Burger_needs;
  engine::Ref<engine::GameObject> BurgerTop;
  // The top bun's animated object; its "Burger Close" state closes the burger.
  engine::Ref<engine::GameObject> BurgerTopAnimator;
  engine::Ref<engine::GameObject> Hud;
  // The next step, 0 to 6.
  int burgerStage = 0;
  // Template of the finished box (carries BurGerNowDeliver).
  engine::Ref<engine::GameObject> BurgerBox;
  engine::Ref<engine::Transform> BurgerSpawnPos;
  // Where a sauce bottle is held while it squeezes.
  engine::Ref<engine::Transform> BottleParentContainer;
  // The small item taken into the hand last, and the dispenser the hand's piece came from.
  engine::Ref<PickMe> Picker;
  engine::Ref<CutletPick> PickerCutlet;
  engine::Ref<engine::GameObject> Partiles;
  // One guide per stage; only the current stage's shows.
  std::vector<engine::Ref<engine::GameObject>> Renderes;

  void OnEnable() override;

  void StartInteracting(bool states) override;
  // One press at the station.
  void CheckStages();
  void HandleRenderes(int Index);
  void DoDropper(Category_Of_Object Definer);
  engine::Routine SetActivator();
  engine::Routine DisableHint();

  // Closed for the order: hidden, back to stage 0, no layers shown (a walk-out, a delivery).
  void CloseStation();
  void ResetBurger();

  static void Reflect(engine::TypeBuilder<CookSponsor>& t);

 private:
  CategoryDefiner* Held() const;
  void SendHome();
  void Accept(CategoryDefiner& held);
  // The dispenser a hand piece was taken from (a patty remembers its own; a cheese slice is the
  // last dispenser's hand copy), or null.
  CutletPick* DispenserOf(engine::GameObject& piece) const;
  void Hint(const std::string& text);
  void Marker(bool on);
  bool closing_ = false;  // the box is on its way; further presses wait for the next burger
};

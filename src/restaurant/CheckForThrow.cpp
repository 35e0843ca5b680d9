// CheckForThrow: the throw button near walls.
#include "restaurant/CheckForThrow.h"

#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Collider.h"
#include "restaurant/GetPicker.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"

using namespace engine;

// Turns trigger contacts into the visibility of the throw button. The three callbacks share
// ShowThrow, which drops a contact unless the picker's CheckForNow is set and the other object is
// on the default layer.
void CheckForThrow::ShowThrow(Collider& other, bool show) {
  GetPicker* box = Picker.Get();
  if (!box || !box->CheckForNow || other.GetGameObject().Layer() != layers::kDefault) return;
  if (UIManager* ui = UIManager::Instance()) hud::Show(ui->Throw, show);
}

void CheckForThrow::OnTriggerEnter(Collider& other) { ShowThrow(other, false); }
// Repeats the hiding while contact lasts, so leaving one of two touching walls does not keep the
// button visible.
void CheckForThrow::OnTriggerStay(Collider& other) { ShowThrow(other, false); }
void CheckForThrow::OnTriggerExit(Collider& other) { ShowThrow(other, true); }

void CheckForThrow::Reflect(TypeBuilder<CheckForThrow>& t) { t.Field("Picker", &CheckForThrow::Picker); }

BC_REGISTER(CheckForThrow)

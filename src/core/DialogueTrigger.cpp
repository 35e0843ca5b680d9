// Conversation records and the trigger that starts one.
#include "core/DialogueTrigger.h"

#include "core/ActionTrigger.h"
#include "core/DialogueManager.h"
#include "core/GameManager.h"
#include "core/HumanoidBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Lists the fields of a conversation and its lines by name for the engine's reflection, and hands
// a trigger's conversation to the scene's DialogueManager on request. Start settles what scene
// data may leave open: a missing speaker when the player is the one talking, and a focus camera
// that must be off. TriggerDialogue can then pass the record on as it stands.
void Dialogue::Reflect(TypeBuilder<Dialogue>& t) {
  t.Field("sentences", &Dialogue::sentences)
      .Field("Actions", &Dialogue::Actions)
      .Field("TriggerEvents", &Dialogue::TriggerEvents);
}

void Dialogues::Reflect(TypeBuilder<Dialogues>& t) {
  t.Field("Human", &Dialogues::Human)
      .Field("AtEndDefaultState", &Dialogues::AtEndDefaultState)
      .Field("dialogue", &Dialogues::dialogue)
      .Field("DialogueEndEvent", &Dialogues::DialogueEndEvent)
      .Field("Focus", &Dialogues::Focus)
      .Field("FiledOfview", &Dialogues::FiledOfview)
      .Field("BlendModeStart", &Dialogues::BlendModeStart)
      .Field("BlendModeEnd", &Dialogues::BlendModeEnd);
}

void DialogueTrigger::Start() {
  // A speaker set in scene data wins; the player is looked up only when Human is empty.
  if (isPlayer && !dialogues.Human) {
    GameManager* gm = GameManager::Instance();
    if (GameObject* player = gm ? gm->Player.Get() : nullptr) {
      dialogues.Human = Ref<HumanoidBehavior>(player->GetComponentInChildren<HumanoidBehavior>(true));
    }
  }
  if (VirtualCamera* focus = dialogues.Focus.Get()) focus->GetGameObject().SetActive(false);
}

void DialogueTrigger::TriggerDialogue() {
  DialogueManager* manager = DialogueManager::Instance();
  if (!manager) {
    Log::Warning("DialogueTrigger '" + GetGameObject().Name() + "': no DialogueManager in the scene");
    return;
  }
  // Called before Start has run, this passes the record without the player filled in.
  manager->StartDialogue(dialogues);
}

void DialogueTrigger::Reflect(TypeBuilder<DialogueTrigger>& t) {
  t.Field("isPlayer", &DialogueTrigger::isPlayer)
      .Field("dialogues", &DialogueTrigger::dialogues)
      .Operation("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
}

BC_REGISTER(DialogueTrigger)

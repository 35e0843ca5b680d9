// Conversations: opening, typing, lines and closing.
#include "core/DialogueManager.h"

#include "core/ActionTrigger.h"
#include "core/CameraManager.h"
#include "core/ClassInstance.h"
#include "core/GameManager.h"
#include "core/HumanoidBehavior.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"

using namespace engine;

DialogueManager* DialogueManager::Instance() { return FindClassInstance(_Instance); }

void DialogueManager::Awake() {
  if (!_Instance) _Instance = Ref<DialogueManager>(this);
  if (InitFromGameManager) {
    // Needs the game manager to exist already, since Start leaves Init to it in this mode.
    if (GameManager* gm = GameManager::Instance()) gm->m_InitAllBehavior.Add(this, &DialogueManager::Init);
  }
}

void DialogueManager::Start() {
  if (!InitFromGameManager) Init();
}

void DialogueManager::Init() {
  AllDialogues.clear();
  UI = Ref<UIManager>(UIManager::Instance());
}

void DialogueManager::StartDialogue(const Dialogues& dialogues) {
  // Refused before anything is changed, so a conversation already running goes on undisturbed.
  if (!dialogues.Focus) {
    Log::Error("There is No Focus For Dialogue");
    return;
  }
  BlendModeStart = dialogues.BlendModeStart;
  BlendModeEnd = dialogues.BlendModeEnd;
  m_Character = dialogues.Human;
  currentDialogue = dialogues;
  // Focus and filedOfView must be set before Dialoging(true), which applies both to the camera.
  Focus = dialogues.Focus;
  filedOfView = dialogues.FiledOfview;
  defaultState = dialogues.AtEndDefaultState;
  Dialoging(true);
  if (Text* name = nameText.Get()) {
    const HumanoidBehavior* h = m_Character.Get();
    name->SetText(h ? h->CharacterName : std::string());
  }
  // Drops lines left over from a conversation that was cut short.
  AllDialogues.clear();
  for (const Dialogue& d : dialogues.dialogue) AllDialogues.push_back(d);
  if (CameraManager* cameras = CameraManager::Instance()) cameras->BlendModeChange(BlendModeStart);
  DisplayNextSentence();
}

// Moves on by one line. With two lines, StartDialogue shows the first, the next call shows the
// second, and the one after finds the queue empty and ends the conversation. A call while a line
// is being typed goes to the next line and does not fill in the rest.
void DialogueManager::DisplayNextSentence() {
  if (AllDialogues.empty()) {
    // Applied only when the lines run out; calling EndDialogue directly skips it.
    if (defaultState) {
      if (HumanoidBehavior* h = m_Character.Get()) h->SetDefaultState();
    }
    EndDialogue();
    return;
  }
  typing_ = false;  // a line still being typed stops where it is
  // Copied before the pop, because the action or the events below may start another conversation
  // and clear the queue.
  const Dialogue line = AllDialogues.front();
  AllDialogues.pop_front();
  TypeSentence(line.sentences);
  if (ActionTrigger* action = line.Actions.Get()) action->SetAction();
  line.TriggerEvents.Invoke();
}

void DialogueManager::EndDialogue() {
  // A repeated call stops here, so the end event fires once for each conversation.
  if (!isDialoging) return;
  typing_ = false;
  if (CameraManager* cameras = CameraManager::Instance()) cameras->BlendModeChange(BlendModeEnd);
  if (GameObject* button = continueButton.Get()) button->SetActive(false);
  Dialoging(false);
  // Invoked from a copy and after everything is closed, so a listener can start a new
  // conversation, which replaces currentDialogue.
  const SceneEvent end = currentDialogue.DialogueEndEvent;
  end.Invoke();
}

void DialogueManager::Dialoging(bool IsDialoging) {
  isDialoging = IsDialoging;
  if (GameObject* button = continueButton.Get()) button->SetActive(IsDialoging);
  if (VirtualCamera* focus = Focus.Get()) {
    focus->fieldOfView = filedOfView;
    focus->GetGameObject().SetActive(IsDialoging);
    // 20 outranks the default priority of 11 of a CameraFocus shot; 0 gives the view up again.
    focus->priority = IsDialoging ? 20 : 0;
  }
  // Falls back to the lookup when Init has not filled UI yet.
  if (UIManager* ui = UI ? UI.Get() : UIManager::Instance()) ui->Focus(IsDialoging);
  if (TweenSet* box = DialogueBox.Get()) {
    box->Complete();
    if (IsDialoging) box->Restart("IsOpen");
    else box->Rewind("IsOpen");
  }
}

// Clears the box and shows the first character at once. An empty sentence leaves the box blank and
// typing_ false.
void DialogueManager::TypeSentence(const std::string& sentence) {
  if (Text* text = dialogueText.Get()) text->SetText("");
  sentence_ = sentence;
  typed_ = 0;
  typing_ = true;
  TypeOne();
}

void DialogueManager::TypeOne() {
  if (!typing_) return;
  if (typed_ >= sentence_.size()) {
    typing_ = false;
    return;
  }
  // One character, not one byte: a UTF-8 sequence goes out whole.
  size_t next = typed_ + 1;
  while (next < sentence_.size() && (static_cast<unsigned char>(sentence_[next]) & 0xC0) == 0x80) ++next;
  // For "é", stored as C3 A9, next goes from 1 to 2 because A9 is a continuation byte, so the text
  // is never cut inside a character.
  typed_ = next;
  // Remembered so that an Update later in this same frame does not add a second character.
  typedFrame_ = Time::FrameCount();
  if (Text* text = dialogueText.Get()) text->SetText(sentence_.substr(0, typed_));
  if (typed_ >= sentence_.size()) typing_ = false;
}

void DialogueManager::Update() {
  // The first character goes out when the line starts; one more on each later frame.
  if (typing_ && Time::FrameCount() != typedFrame_) TypeOne();
}

void DialogueManager::Reflect(TypeBuilder<DialogueManager>& t) {
  t.Field("InitFromGameManager", &DialogueManager::InitFromGameManager)
      .Field("nameText", &DialogueManager::nameText)
      .Field("dialogueText", &DialogueManager::dialogueText)
      .Field("DialogueBox", &DialogueManager::DialogueBox)
      .Field("continueButton", &DialogueManager::continueButton)
      .Operation("DisplayNextSentence", &DialogueManager::DisplayNextSentence)
      .Operation("EndDialogue", &DialogueManager::EndDialogue);
}

BC_REGISTER(DialogueManager)

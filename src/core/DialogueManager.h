// The scene's conversation box: opens it on a speaker's camera, types each line one character per
// frame, runs each line's action and events, and closes it after the last line.
#pragma once

#include <deque>
#include <string>

#include "core/Dialogues.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/tween/TweenSet.h"
#include "platform/ui/Text.h"

class UIManager;

class DialogueManager : public engine::Behaviour {
  ENGINE_TYPE(DialogueManager, engine::Behaviour)

 public:
  static DialogueManager* Instance();

  bool InitFromGameManager = true;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> dialogueText;
  // The box's tweens; the open animation is the ones with id "IsOpen".
  engine::Ref<engine::TweenSet> DialogueBox;
  engine::Ref<engine::GameObject> continueButton;
  std::deque<Dialogue> AllDialogues;
  bool isDialoging = false;
  engine::Ref<engine::VirtualCamera> Focus;
  engine::Ref<UIManager> UI;
  float filedOfView = 22;
  bool defaultState = true;
  engine::Ref<HumanoidBehavior> m_Character;
  Dialogues currentDialogue;
  engine::CameraBlendDefinition BlendModeStart;
  engine::CameraBlendDefinition BlendModeEnd;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Init();
  void StartDialogue(const Dialogues& dialogues);
  void DisplayNextSentence();
  void EndDialogue();
  void Dialoging(bool IsDialoging);
  void TypeSentence(const std::string& sentence);
  // True while a line is still being typed.
  bool IsTyping() const { return typing_; }

  static void Reflect(engine::TypeBuilder<DialogueManager>& t);

 private:
  void TypeOne();
  static inline engine::Ref<DialogueManager> _Instance;
  bool typing_ = false;
  std::string sentence_;
  size_t typed_ = 0;  // bytes of sentence_ shown
  uint64_t typedFrame_ = 0;
};

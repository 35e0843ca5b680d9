// ControllerInputManager: joystick axes and buttons to Kel_CharacterController moves.
#include "core/ControllerInputManager.h"

#include "core/CameraManager.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

void ControllerInputManager::OnEnable() { AddUpdate(); }
void ControllerInputManager::OnDisable() { RemoveUpdate(); }
// May follow OnDisable; ticking_ makes the second removal do nothing.
void ControllerInputManager::OnDestroy() { RemoveUpdate(); }

void ControllerInputManager::Start() {
  Init();
  // Enabled before the game manager existed: join now.
  if (!ticking_) AddUpdate();
}

void ControllerInputManager::Init() {
  // A camera transform set in the scene data is kept; the brain's transform is only the fallback.
  if (!m_Cam.Get()) {
    CameraManager* cameras = CameraManager::Instance();
    CameraBrain* brain = cameras ? cameras->CameraBrain.Get() : nullptr;
    if (brain) {
      m_Cam = Ref<Transform>(&brain->GetTransform());
    } else {
      Log::Warning(
          "Warning: no main m_camera found. Third person character needs a Camera tagged \"MainCamera\", for "
          "m_camera-relative controls.");
    }
  }
  m_Character = Ref<Kel_CharacterController>(GetComponent<Kel_CharacterController>());
}

void ControllerInputManager::InputHandler() {
  Kel_CharacterController* c = m_Character.Get();
  if (!c) return;
  if (!CanControl) {
    // A zero move is still sent on every tick, so the character is told to stand still instead of
    // being left with its last input.
    c->Move(Vector3(0), false);
    return;
  }
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  if (Input::GetButtonDown("Jump")) m_Jump = true;
  if (Transform* cam = m_Cam.Get()) {
    Vector3 f = cam->Forward();
    f.y = 0;
    // Looking straight up or down leaves almost nothing after y is cleared, and normalizing a zero
    // vector would give NaN, so world forward is used instead.
    m_CamForward = glm::length(f) > 1e-5f ? glm::normalize(f) : Vector3(0, 0, 1);
    m_Move = v * m_CamForward + h * cam->Right();
  } else {
    m_Move = v * math::Forward() + h * math::Right();
  }
  if (Input::GetButtonDown("Run")) m_Run = !m_Run;
  // m_Run starts false, so walking is the default: the stick fully forward gives a move of length
  // 1, halved to 0.5 until Run is pressed.
  if (!m_Run) m_Move *= 0.5f;
  c->Move(m_Move, m_Jump);
  // The jump request lasts for a single Move; holding the button does not repeat it.
  m_Jump = false;
}

// Can be called repeatedly without subscribing twice. Without a game manager ticking_ stays false,
// which is how Start knows to try again.
void ControllerInputManager::AddUpdate() {
  if (ticking_) return;
  if (GameManager* gm = GameManager::Instance()) {
    gm->m_TickUpdate.Add<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
    ticking_ = true;
  }
}

void ControllerInputManager::RemoveUpdate() {
  if (!ticking_) return;
  if (GameManager* gm = GameManager::Instance()) gm->m_TickUpdate.Remove<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
  // Cleared even when the game manager is already gone, so a later enable can subscribe to a new
  // one.
  ticking_ = false;
}

void ControllerInputManager::Reflect(TypeBuilder<ControllerInputManager>& t) {
  t.Field("CanControl", &ControllerInputManager::CanControl)
      .Field("m_Character", &ControllerInputManager::m_Character)
      .Field("m_Cam", &ControllerInputManager::m_Cam)
      .Operation("Init", &ControllerInputManager::Init);
}

BC_REGISTER(ControllerInputManager)

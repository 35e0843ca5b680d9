// Finding the player for a virtual camera.
#include "core/CameraTargetSetPlayer.h"

#include "core/GameManager.h"
#include "core/PlayerTransform.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Checks once a frame until there is a game manager; if one exists already, it carries on without
// waiting.
Routine CameraTargetSetPlayer::WaitForPlayer() {
  while (!GameManager::Instance()) co_await NextFrame();
  VirtualCamera* v = GetComponent<VirtualCamera>();
  Transform* body = PlayerTransform();
  // Ends for good if either is missing; the next try comes when the component is enabled again.
  if (!v || !body) co_return;
  if (SetFollow) v->follow = Ref<Transform>(body);
  if (SetLookAt) v->lookAt = Ref<Transform>(body);
}

void CameraTargetSetPlayer::Reflect(TypeBuilder<CameraTargetSetPlayer>& t) {
  t.Field("SetFollow", &CameraTargetSetPlayer::SetFollow).Field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
}

BC_REGISTER(CameraTargetSetPlayer)

// LevelsAdsHandler: index, detaching and the return to the list.
#include "ads/LevelsAdsHandler.h"

#include <algorithm>

#include "ads/AddsCalling.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/IH_VideoAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

using namespace engine;

// Takes a tile out of its list on Awake and puts it back once its promo window becomes active.
// Awake records the place, scroll view and parent, AssignIndex claims an index, and the WaitForAd
// coroutine checks the window frame by frame. The recording must come before the detaching,
// because a detached tile has no parent or siblings to read. With no-ads bought or the indexes
// used up, the tile destroys itself instead.
void LevelsAdsHandler::Awake() {
  AddsCalling* calling = AddsCalling::Instance();
  if (calling && calling->NoAdsPurchased()) {
    World::Current().Destroy(&GetGameObject());
    return;
  }
  SiblingIndex = GetTransform().GetSiblingIndex();
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* scroll = t->GetGameObject().GetComponent<ScrollView>()) {
      m_ScrollRect = Ref<ScrollView>(scroll);
      break;
    }
  }
  m_ScrollViewAdd = Ref<CrossPromoController>(GetComponent<CrossPromoController>());
  AssignIndex();
  // AssignIndex may have destroyed the tile; without this check it would still be detached and
  // given a coroutine.
  if (GetGameObject().IsBeingDestroyed()) return;
  // Hidden first, because WaitForAd takes an active window as the sign that the ad is ready.
  if (m_ScrollViewAdd && m_ScrollViewAdd->PromoWindow) m_ScrollViewAdd->PromoWindow->SetActive(false);
  parent_ = Ref<Transform>(GetTransform().Parent());
  GetTransform().SetParent(nullptr, false);
  StartCoroutine(WaitForAd());
}

int32_t LevelsAdsHandler::GetUniqueIndex() {
  int32_t largest = -1;
  if (World* world = World::CurrentOrNull()) {
    for (LevelsAdsHandler* tile : world->FindObjectsOfType<LevelsAdsHandler>(true)) {
      // A tile on its way out no longer counts, though it still holds its index. Unassigned tiles
      // hold -1 and never raise the maximum.
      if (!tile->GetGameObject().IsBeingDestroyed()) largest = std::max(largest, tile->InhouseIndex);
    }
  }
  return largest + 1;
}

void LevelsAdsHandler::AssignIndex() {
  if (InhouseIndex >= 0) return;
  const int32_t next = GetUniqueIndex();
  // With 0, 1 and 2 taken, the next tile gets 3 and is removed.
  if (next > 2) {
    World::Current().Destroy(&GetGameObject());
    return;
  }
  InhouseIndex = next;
  IH_VideoAdsManager* videos = IH_VideoAdsManager::Instance();
  // With two downloaded files, tiles 0 and 1 use video and tile 2 does not.
  useVideo = videos && InhouseIndex < static_cast<int32_t>(videos->downloadedFiles.size());
}

Routine LevelsAdsHandler::WaitForAd() {
  for (;;) {
    if (m_ScrollViewAdd && m_ScrollViewAdd->PromoWindow && m_ScrollViewAdd->PromoWindow->ActiveSelf()) break;
    co_await NextFrame();
  }
  Transform* content = nullptr;
  if (m_ScrollRect && m_ScrollRect->content) content = &m_ScrollRect->content->GetTransform();
  // Without a scroll view content, the parent recorded in Awake takes the tile back.
  if (!content) content = parent_.Get();
  if (content) {
    GetTransform().SetParent(content, false);
    GetTransform().SetSiblingIndex(SiblingIndex);
  }
  GetTransform().SetLocalScale({1, 1, 1});
}

void LevelsAdsHandler::Reflect(TypeBuilder<LevelsAdsHandler>& t) {
  t.Field("InhouseIndex", &LevelsAdsHandler::InhouseIndex).Field("useVideo", &LevelsAdsHandler::useVideo);
}

BC_REGISTER(LevelsAdsHandler)

// The tween module's enums and its world system; TweenSet registers itself beside its class.
#include "platform/tween/TweenTypes.h"

#include "platform/core/World.h"
#include "platform/tween/TweenSet.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

// Fills the name tables for the tween enums and has each new world create its TweenSystem. The
// Ease table is cleared first, so a repeated call does not double its entries.
void RegisterTweenTypes() {
  auto& eases = EnumTable<Ease>::Entries();
  eases.clear();
  // Walks the enum by number, so Linear must stay first, Custom last and the values between them
  // without gaps. An ease added inside that range is picked up through EaseName.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Custom); ++e) {
    eases.emplace_back(EaseName(static_cast<Ease>(e)), e);
  }
  RegisterEnum<LoopType>(
      {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
  RegisterEnum<RotateMode>({{"Fast", RotateMode::Fast},
                            {"FastBeyond360", RotateMode::FastBeyond360},
                            {"WorldAxisAdd", RotateMode::WorldAxisAdd},
                            {"LocalAxisAdd", RotateMode::LocalAxisAdd}});
  RegisterEnum<TweenPlayOn>(
      {{"Start", TweenPlayOn::Start}, {"Enable", TweenPlayOn::Enable}, {"Manual", TweenPlayOn::Manual}});
  World::AddDefaultSystem([](World& w) { w.GetSystem<TweenSystem>(); });
}

}  // namespace engine

// Start-up registration of the tween module: the authored tween set and the enums scene data names.
#pragma once

namespace engine {

// Registers TweenSet, the Ease / LoopType / RotateMode / TweenPlayOn names, and makes every new
// world start with its TweenSystem. Called once at start by the program and the test set-up.
void RegisterTweenTypes();

}  // namespace engine

// The one place the restaurant asks an animation controller for a state: the customers' "Talk",
// the top bun's "Burger Close". Everything that cross-fades goes through here, so the controller
// behind it can change without touching the callers.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace restaurant_anim {

// Cross-fades the active animators on `object` and below it to `state` over `seconds` (a duration,
// not a fraction of the state's length). Records the state for LastState; does nothing for a null object.
void CrossFadeInFixedTime(engine::GameObject* object, const std::string& state, float seconds);
// The state last asked of `object`, or "" when none was.
std::string LastState(const engine::GameObject* object);

}  // namespace restaurant_anim

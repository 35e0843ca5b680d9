// Clicking and tapping on-screen widgets the way a player does: through the input queue at the
// widget's place on the screen, over real frames.
#pragma once

#include "platform/core/GameObject.h"
#include "support/WorldFixture.h"

namespace bctest {

// The centre of a screen-space widget in screen pixels (bottom-left origin).
engine::Vector2 ScreenCentre(engine::GameObject& widget);
// Moves the mouse there, presses and releases over two frames.
void Click(WorldFixture& fixture, engine::GameObject& widget);
// The same at a screen point.
void ClickAt(WorldFixture& fixture, engine::Vector2 point);

}  // namespace bctest

// Sprites the UI draws with when content brings none: generated shapes, known to scene data by
// name. "UI/Rounded" (a rounded rectangle for nine-slice panels and buttons, border 24),
// "UI/Circle", "UI/Ring" (for radial countdowns) and "UI/White".
#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>

namespace engine {

// Null for unknown names.
std::shared_ptr<Sprite> BuiltinUiSprite(const std::string& name);
// Puts the built-in sprites into the asset database (again): each new world does, so a cleared
// database still finds them.
void AddBuiltinUiSprites();

// The nine-slice border of "UI/Rounded", in sprite pixels.
constexpr float kRoundedSpriteBorder = 24;

}  // namespace engine

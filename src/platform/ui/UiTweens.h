// Tweens of widget properties, built on the tween module's generic form: graphic colour and
// alpha, panel-group opacity, image fill, label text (typed in) and reveal, anchored position and
// slider value. Each dies with its widget. The same kinds are registered for authored tween sets:
// "GraphicColor" (color), "GraphicFade" / "GroupFade" / "FillAmount" / "SliderValue"
// (floatValue), "TextTo" (text, richText), "TextReveal" (from nothing to all) and "AnchorPos"
// (value x, y).
#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

#include <string>

namespace engine {

class Graphic;
class Image;
class PanelGroup;
class RectTransform;
class Slider;
class Text;

namespace tween {

Tween GraphicColor(Graphic& graphic, const Color& to, float duration);
// Only the alpha of the graphic's colour.
Tween GraphicFade(Graphic& graphic, float alpha, float duration);
Tween GroupFade(PanelGroup& group, float alpha, float duration);
Tween FillAmount(Image& image, float to, float duration);
// Types `to` over the label's current text (rich-text tags appear whole).
Tween TextTo(engine::Text& label, const std::string& to, float duration, bool richText = true);
// Reveals the label's text from no characters to all, through maxVisibleCharacters.
Tween TextReveal(engine::Text& label, float duration);
Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration);
Tween SliderValue(Slider& slider, float to, float duration);

}  // namespace tween

// Makes the kinds above known to authored tween sets.
void RegisterUiTweenKinds();

}  // namespace engine

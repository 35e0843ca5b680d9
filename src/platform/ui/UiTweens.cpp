// Widget tweens and their authored kinds.
#include "platform/ui/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSet.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {
namespace tween {

// Builds tweens that animate one property of a widget, and registers them under names so that a
// TweenRecord can start them too. Each builder hands the tween a getter, a setter, a target value
// and a duration. The getters and setters hold the widget by reference, so it must outlive their
// last call. A registered kind looks up its component on the given object, passes the matching
// record fields to the builder, and returns an empty Tween when the component is not found.
Tween GraphicColor(Graphic& g, const Color& to, float duration) {
  return To<Color>(
      &g, [&g] { return g.color; }, [&g](const Color& c) { g.color = c; }, to, duration);
}

Tween GraphicFade(Graphic& g, float alpha, float duration) {
  return Alpha(
      &g, [&g] { return g.color; }, [&g](const Color& c) { g.color = c; }, alpha, duration);
}

Tween GroupFade(PanelGroup& group, float alpha, float duration) {
  return To<float>(
      &group, [&group] { return group.alpha; }, [&group](const float& a) { group.alpha = a; }, alpha,
      duration);
}

Tween FillAmount(Image& image, float to, float duration) {
  return To<float>(
      &image, [&image] { return image.fillAmount; }, [&image](const float& f) { image.fillAmount = f; }, to,
      duration);
}

// The parameter is spelled engine::Text because plain Text inside this namespace means the tween
// function called below.
Tween TextTo(engine::Text& label, const std::string& to, float duration, bool richText) {
  return Text(
      &label, [&label] { return label.text; }, [&label](const std::string& s) { label.text = s; }, to,
      duration, richText);
}

Tween TextReveal(engine::Text& label, float duration) {
  // Runs when the tween is made, not at its first step, so the label is already hidden if the
  // tween starts later.
  label.SetRevealFraction(0);
  return To<float>(
      &label, [&label] { return label.RevealFraction(); },
      [&label](const float& f) { label.SetRevealFraction(f); }, 1.0f, duration);
}

Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration) {
  // Goes through the rect transform's accessors rather than a field, as SliderValue does with
  // SetValue, so each step has the setter's effects.
  return To<Vector2>(
      &rect, [&rect] { return rect.AnchoredPosition(); },
      [&rect](const Vector2& p) { rect.SetAnchoredPosition(p); }, to, duration);
}

Tween SliderValue(Slider& slider, float to, float duration) {
  return To<float>(
      &slider, [&slider] { return slider.Value(); }, [&slider](const float& v) { slider.SetValue(v); }, to,
      duration);
}

}  // namespace tween

// The strings are the keys that select a builder, so renaming one cuts off records that use the
// old name.
void RegisterUiTweenKinds() {
  TweenSet::RegisterKind("GraphicColor", [](const TweenRecord& r, GameObject& g) {
    Graphic* c = ComponentForTween<Graphic>(g, r);
    return c ? tween::GraphicColor(*c, r.color, r.duration) : Tween();
  });
  TweenSet::RegisterKind("GraphicFade", [](const TweenRecord& r, GameObject& g) {
    Graphic* c = ComponentForTween<Graphic>(g, r);
    // For both fades floatValue is the target alpha; the record's colour is not read.
    return c ? tween::GraphicFade(*c, r.floatValue, r.duration) : Tween();
  });
  TweenSet::RegisterKind("GroupFade", [](const TweenRecord& r, GameObject& g) {
    PanelGroup* c = ComponentForTween<PanelGroup>(g, r);
    return c ? tween::GroupFade(*c, r.floatValue, r.duration) : Tween();
  });
  TweenSet::RegisterKind("FillAmount", [](const TweenRecord& r, GameObject& g) {
    Image* c = ComponentForTween<Image>(g, r);
    return c ? tween::FillAmount(*c, r.floatValue, r.duration) : Tween();
  });
  TweenSet::RegisterKind("TextTo", [](const TweenRecord& r, GameObject& g) {
    // Outside the tween namespace, Text is the component again.
    Text* c = ComponentForTween<Text>(g, r);
    return c ? tween::TextTo(*c, r.text, r.duration, r.richText) : Tween();
  });
  TweenSet::RegisterKind("TextReveal", [](const TweenRecord& r, GameObject& g) {
    Text* c = ComponentForTween<Text>(g, r);
    // Takes only the duration, since a reveal always runs from 0 to 1.
    return c ? tween::TextReveal(*c, r.duration) : Tween();
  });
  TweenSet::RegisterKind("AnchorPos", [](const TweenRecord& r, GameObject& g) {
    RectTransform* c = ComponentForTween<RectTransform>(g, r);
    // Only x and y of the record's value are used.
    return c ? tween::AnchorPos(*c, Vector2(r.value.x, r.value.y), r.duration) : Tween();
  });
  TweenSet::RegisterKind("SliderValue", [](const TweenRecord& r, GameObject& g) {
    Slider* c = ComponentForTween<Slider>(g, r);
    return c ? tween::SliderValue(*c, r.floatValue, r.duration) : Tween();
  });
}

}  // namespace engine

// The UI module's enums and tween kinds, once; its components register themselves beside their classes.
#include "platform/ui/RegisterUi.h"

#include "platform/core/World.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace engine {

// Gives the UI enums their text names, registers Mask and the tween kinds, and installs a hook
// that sets up each world's UI. The strings are the names scene data uses, so renaming one breaks
// data that holds it, while the C++ enumerator can be renamed freely. A new enumerator needs its
// own entry here.
void RegisterUi() {
  // Kept for the life of the program, so repeated calls return early and the world hook below is
  // not added a second time.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEnum<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                  {"WorldSpace", CanvasRenderMode::WorldSpace}});
  RegisterEnum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                 {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                            {"UpperCenter", TextAnchor::UpperCenter},
                            {"UpperRight", TextAnchor::UpperRight},
                            {"MiddleLeft", TextAnchor::MiddleLeft},
                            {"MiddleCenter", TextAnchor::MiddleCenter},
                            {"MiddleRight", TextAnchor::MiddleRight},
                            {"LowerLeft", TextAnchor::LowerLeft},
                            {"LowerCenter", TextAnchor::LowerCenter},
                            {"LowerRight", TextAnchor::LowerRight}});
  // Each table pairs a string with its enumerator explicitly, so the order of the entries need not
  // follow the enum's declaration.
  RegisterEnum<ImageType>(
      {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
  RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                            {"Vertical", FillMethod::Vertical},
                            {"Radial360", FillMethod::Radial360}});
  RegisterEnum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                 {"RightToLeft", SliderDirection::RightToLeft},
                                 {"BottomToTop", SliderDirection::BottomToTop},
                                 {"TopToBottom", SliderDirection::TopToBottom}});
  RegisterEnum<ScrollMovement>({{"Unrestricted", ScrollMovement::Unrestricted},
                                {"Elastic", ScrollMovement::Elastic},
                                {"Clamped", ScrollMovement::Clamped}});
  RegisterEnum<AspectMode>({{"None", AspectMode::None},
                            {"WidthControlsHeight", AspectMode::WidthControlsHeight},
                            {"HeightControlsWidth", AspectMode::HeightControlsWidth},
                            {"FitInParent", AspectMode::FitInParent},
                            {"EnvelopeParent", AspectMode::EnvelopeParent}});

  // Mask is defined wholly in its header and has no BC_REGISTER line of its own, so it is
  // registered here.
  RegisterType<Mask>();

  RegisterUiTweenKinds();
  // The lambda runs later, with a world passed in, and captures nothing. The systems GetSystem
  // returns are not used here; the calls are made for their effect on the world.
  World::AddDefaultSystem([](World& w) {
    w.GetSystem<UiSystem>();
    w.GetSystem<EventSystem>();
    AddBuiltinUiSprites();
  });
}

}  // namespace engine

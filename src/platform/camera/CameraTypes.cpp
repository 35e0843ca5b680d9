// The camera module's enums; its components register themselves beside their classes.
#include "platform/camera/CameraTypes.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"

namespace engine {

// Ties the text names of the blend styles and camera update methods to their enum values, so that
// data can refer to them by name.
void RegisterCameraSystem() {
  RegisterEnum<BlendStyle>({{"Cut", BlendStyle::Cut},
                            {"EaseInOut", BlendStyle::EaseInOut},
                            {"EaseIn", BlendStyle::EaseIn},
                            {"EaseOut", BlendStyle::EaseOut},
                            {"HardIn", BlendStyle::HardIn},
                            {"HardOut", BlendStyle::HardOut},
                            {"Linear", BlendStyle::Linear},
                            {"Custom", BlendStyle::Custom}});
  // SmartUpdate keeps its own name and value although CameraSystem runs it in the same pass as
  // LateUpdate. Data that uses a name stops matching if its string changes here.
  RegisterEnum<CameraUpdateMethod>({{"FixedUpdate", CameraUpdateMethod::FixedUpdate},
                                    {"LateUpdate", CameraUpdateMethod::LateUpdate},
                                    {"SmartUpdate", CameraUpdateMethod::SmartUpdate},
                                    {"ManualUpdate", CameraUpdateMethod::ManualUpdate}});
}

}  // namespace engine

// The turntable's turn.
#include "sandbox/Spinner.h"

#include "platform/core/Registrar.h"
#include "platform/core/Time.h"

using namespace engine;

namespace sandbox {

// Scales the turn by frame time: 90 degrees per second over 0.02 s is 1.8 degrees.
void Spinner::Update() { GetTransform().Rotate(axis * (degreesPerSecond * Time::DeltaTime()), space); }

}  // namespace sandbox

BC_REGISTER(sandbox::Spinner)

// The class-wide accessor moved into the engine (platform/core/ClassInstance.h); game code that
// includes it from here keeps working.
#pragma once

#include "platform/core/ClassInstance.h"

using engine::FindClassInstance;

// EventTriggers is all declaration and scene data; this file only registers it by name.
#include "core/EventTriggers.h"

#include "platform/core/Registrar.h"

BC_REGISTER(EventTriggers)

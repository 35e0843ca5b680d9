// ConditionalTriggerEvents is all declaration and scene data; this file only registers it by name.
#include "core/ConditionalTriggerEvents.h"

#include "platform/core/Registrar.h"

BC_REGISTER(ConditionalTriggerEvents)

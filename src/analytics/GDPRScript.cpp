// GDPRScript: registered so scenes can carry it.
#include "analytics/GDPRScript.h"

#include "platform/core/Registrar.h"

BC_REGISTER(GDPRScript)

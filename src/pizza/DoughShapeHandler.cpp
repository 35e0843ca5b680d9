// DoughShapeHandler: registration only.
#include "pizza/DoughShapeHandler.h"

#include "platform/core/Registrar.h"

BC_REGISTER(DoughShapeHandler)

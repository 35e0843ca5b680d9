/*
 * Registers a component type that has no behaviour of its own.
 */
#include "ads/ZephAdsSafeArea.h"

#include "platform/core/Registrar.h"

BC_REGISTER(ZephAdsSafeArea)

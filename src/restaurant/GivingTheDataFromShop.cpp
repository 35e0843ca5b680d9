// GivingTheDataFromShop: fields for scene data.
#include "restaurant/GivingTheDataFromShop.h"

#include "platform/core/Registrar.h"

// Registers three lists of shop transforms under their field names, so that scene data can fill
// them; it adds no behaviour.
void GivingTheDataFromShop::Reflect(engine::TypeBuilder<GivingTheDataFromShop>& t) {
  t.Field("PositionForKetchUps", &GivingTheDataFromShop::PositionForKetchUps)
      .Field("Mayo", &GivingTheDataFromShop::Mayo)
      .Field("latice", &GivingTheDataFromShop::latice);
}

BC_REGISTER(GivingTheDataFromShop)

// Components declared with BC_REGISTER are known by name once the registrars have run.
#include "platform/core/Registrar.h"

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "platform/core/Component.h"

namespace {

class RegistrarProbe : public engine::Behaviour {
 public:
  ENGINE_TYPE(RegistrarProbe, engine::Behaviour)
  int value = 0;
  static void Reflect(engine::TypeBuilder<RegistrarProbe>& t) { t.Field("value", &RegistrarProbe::value); }
};

}  // namespace

BC_REGISTER(RegistrarProbe)

TEST(Registrar, DeclaredTypesAreFoundByNameAfterTheRegistrarsRun) {
  bc::RegisterEverything();
  const auto* probe = engine::TypeRegistry::Instance().Find("RegistrarProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->create);
  // A game class that registers itself from its own file, in a library linked as a whole.
  EXPECT_NE(engine::TypeRegistry::Instance().Find("Align"), nullptr);
  EXPECT_GT(engine::RegistrarCount(), 1);
}

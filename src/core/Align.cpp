// Align: snaps its object onto a node.
#include "core/Align.h"

#include "platform/core/Registrar.h"

void Align::AlignTransform(engine::Transform* t) {
  if (!t) return;
  GetTransform().SetPositionAndRotation(t->Position(), t->Rotation());
}

void Align::Reflect(engine::TypeBuilder<Align>& t) { t.Operation("AlignTransform", &Align::AlignTransform); }

BC_REGISTER(Align)

// The model viewer for artists and for checking files: any glTF file, centred and lit on a
// turntable, playing one of its clips in place. Opened by the program's --view-model flag.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

#include <string>

namespace engine {

class World;

class ModelViewer : public Behaviour {
  ENGINE_TYPE(ModelViewer, Behaviour)

 public:
  float degreesPerSecond = 20;

  // Builds the viewer's scene in `world`: the model from `file` (a path as given, or one under the
  // assets folder), a camera framing it from the front, a sun, a floor. Plays the clip `anim` (the
  // first clip when empty; an unknown name is reported and the first plays). Writes what the file
  // holds to the log. False with `error` when the file cannot be used.
  static bool Open(World& world, const std::string& file, const std::string& anim, std::string& error);

  void Update() override;
  static void Reflect(TypeBuilder<ModelViewer>& t);
};

}  // namespace engine

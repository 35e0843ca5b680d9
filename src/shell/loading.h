// The front-end scene loader: shows the loading panel and replaces the scene asynchronously.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/scene/SceneManager.h"

#include <memory>

class loading : public engine::Behaviour {
  ENGINE_TYPE(loading, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> Loading;

  // The scene's loader, found on first use; null when the scene has none.
  static loading* instance();

  void Load(std::string ActivityName);
  // Starts the load, shows the panel, then waits frame by frame until the switch happened. The
  // panel is never hidden here: the new scene replaces it.
  engine::Routine Loader(std::string name);
  // The same for a load already under way (perhaps held back from switching in): lets it switch.
  engine::Routine Finish(std::shared_ptr<engine::SceneLoadOperation> op);

  static void Reflect(engine::TypeBuilder<loading>& t);

 private:
  static inline engine::Ref<loading> _instance;
};

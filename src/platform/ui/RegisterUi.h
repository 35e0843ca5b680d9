// Start-up registration of the UI module: component types and enum names for scene data, the UI
// and event systems of every world, the built-in sprites and the widget tween kinds.
#pragma once

namespace engine {
void RegisterUi();
}

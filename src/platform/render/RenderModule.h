// Registration of the rendering module: component types and enums for scene data, the asset
// loaders for meshes, materials, textures and render textures, the render registry of every world,
// and the SDL/OpenGL backend for non-headless runs.
#pragma once

namespace engine {
void RegisterRenderModule();
}

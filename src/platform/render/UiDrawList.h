// What the UI hands the renderer each frame: triangles in canvas space with a texture and an
// optional clip rectangle per command. Screen-space canvases use pixels from the bottom-left;
// world-space canvases give the matrix that places their plane in the world.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Texture;
class Camera;

struct UiVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

struct UiDrawCommand {
  std::shared_ptr<Texture> texture;  // null draws untextured (white)
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Vector4 clipRect{0, 0, -1, -1};  // x, y, width, height in canvas space; negative width: no clip
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  bool worldSpace = false;
  Matrix4 canvasToWorld{1.0f};  // world-space canvases only
  int sortOrder = 0;            // screen-space lists draw in increasing order after the 3D pass
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

// The lists of the frame being built; the UI fills it during LateUpdate, the renderer reads it.
// The current world's own queue (see Services).
class UiRenderQueue {
 public:
  static std::vector<const UiDrawList*>& Lists();
  static void Submit(const UiDrawList* list) { Lists().push_back(list); }
  static void Clear() { Lists().clear(); }
};

}  // namespace engine

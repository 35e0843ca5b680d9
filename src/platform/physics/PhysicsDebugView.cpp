// Collider outlines for `--physics-debug`: Bullet draws every shape's wireframe into DebugDraw
// (green resting or static, white moving, blue kinematic, orange triggers).
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/DebugDraw.h"

#include <string>

namespace engine::physics_detail {
namespace {

class LineDrawer final : public btIDebugDraw {
 public:
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    DebugDraw::Line(FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z(), 1));
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* text) override { Log::Warning(std::string("Physics: ") + text); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  int mode_ = DBG_DrawWireframe;
};

}  // namespace

void PhysicsScene::DrawDebug() {
  if (!Physics::DebugDrawEnabled()) return;
  Flush();
  if (!world_) return;
  SyncTransforms();  // outlines show where things are now, not at the last step
  if (!debugDrawer_) {
    debugDrawer_ = std::make_unique<LineDrawer>();
    world_->setDebugDrawer(debugDrawer_.get());
  }
  world_->debugDrawWorld();
}

}  // namespace engine::physics_detail

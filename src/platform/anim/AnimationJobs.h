// The run-time steps of one animation pass, each a small job over flat arrays: sample a clip into a
// local pose, accumulate weighted poses, pull the pose's linear root motion out, and write the pose
// into the rig's transforms. The animator strings them together once per frame:
// sample -> blend -> root motion -> transforms -> IK -> skinning palette (in the renderers).
#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Transform;
class SkinnedMeshRenderer;

struct JointPose {
  Vector3 translation{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
};

// A local pose: one entry per joint, plus the morph weights of every morph slot (0..100).
struct Pose {
  std::vector<JointPose> joints;
  std::vector<std::vector<float>> morphs;
};

// What an animator drives: every node below it (depth first), their rest pose as found when bound,
// and the renderers whose morph weights clips may key, grouped by the node that names them.
struct Rig {
  std::vector<Ref<Transform>> joints;
  std::vector<std::string> names;
  std::vector<int> parents;  // index into joints, -1 for children of the animator's own object
  std::vector<JointPose> rest;
  struct MorphSlot {
    std::string node;
    std::vector<Ref<SkinnedMeshRenderer>> renderers;
    std::vector<float> rest;
  };
  std::vector<MorphSlot> morphs;
  std::unordered_map<std::string, int> byName;  // first joint of each name

  // Reads the tree below `root`.
  void Build(Transform& root);
  int Find(const std::string& name) const;
  Pose RestPose() const;
};

// A clip's channels resolved against one rig: joint index per channel (or morph slot), -1 when the
// rig has no such node. Made once per clip per animator.
struct ClipBinding {
  const AnimationClip* clip = nullptr;
  std::vector<int> targets;
  void Bind(const AnimationClip& clip, const Rig& rig);
};

// Sampling: overwrites the joints and morph slots the clip keys with their values at `time`.
void SampleClip(const ClipBinding& binding, float time, Pose& pose);

// Blending by accumulation: Begin zeroes the sums, Add adds a pose with a weight, End divides by the
// total weight (rotations by normalising, signs aligned to the rest pose) into `out`.
class PoseAccumulator {
 public:
  void Begin(const Pose& shape);
  void Add(const Pose& pose, float weight);
  // Falls back to `fallback` where nothing was added.
  void End(const Pose& fallback, Pose& out) const;

 private:
  std::vector<Vector3> t_, s_;
  std::vector<Vector4> r_;
  std::vector<std::vector<float>> m_;
  float total_ = 0;
};

// Layer blending: `layer` over `base` with `weight`, only where mask[i] is set (empty: everywhere).
void BlendLayer(const Pose& layer, float weight, const std::vector<uint8_t>& mask, Pose& base);

// The clip's linear root motion of joint `root`: the straight trend from its first to its last key
// on the ground plane (x, z) and about y. Sway and bob stay in the pose.
struct RootTrend {
  Vector2 travel{0, 0};  // x, z over the whole clip
  float yawDegrees = 0;  // about y over the whole clip
  bool any = false;
};
RootTrend ClipRootTrend(const ClipBinding& binding, int root);

// Writes the pose into the rig's transforms, only where `written` is set; morph weights likewise.
void WritePose(const Rig& rig, const Pose& pose, const std::vector<uint8_t>& written,
               const std::vector<uint8_t>& writtenMorphs);

}  // namespace engine

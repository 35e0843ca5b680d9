// The jobs of an animation pass over flat pose arrays.
#include "platform/anim/AnimationJobs.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace engine {

// Walks the tree with an explicit stack. Children are pushed in reverse so they come off in
// sibling order, and a node takes its index before its children do, so a parent's index is lower
// than theirs; Animator::StartController relies on that to spread masks in one sweep. The root
// gets no entry, so its direct children have parent -1.
void Rig::Build(Transform& root) {
  joints.clear();
  names.clear();
  parents.clear();
  rest.clear();
  morphs.clear();
  byName.clear();
  std::vector<std::pair<Transform*, int>> stack;
  for (auto it = root.Children().rbegin(); it != root.Children().rend(); ++it) stack.emplace_back(*it, -1);
  while (!stack.empty()) {
    auto [t, parent] = stack.back();
    stack.pop_back();
    const int index = static_cast<int>(joints.size());
    joints.emplace_back(t);
    names.push_back(t->GetGameObject().Name());
    parents.push_back(parent);
    rest.push_back({t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
    // emplace leaves an existing entry alone, so with two nodes of one name the first in
    // depth-first order is the one Find returns.
    byName.emplace(names.back(), index);
    // Renderers on a node and on its extra-primitive children ("Body.1") share its morph weights.
    std::vector<Ref<SkinnedMeshRenderer>> renderers;
    for (SkinnedMeshRenderer* r : t->GetGameObject().GetComponents<SkinnedMeshRenderer>()) renderers.emplace_back(r);
    for (Transform* c : t->Children()) {
      if (c->GetGameObject().Name().rfind(names.back() + ".", 0) == 0) {
        for (SkinnedMeshRenderer* r : c->GetGameObject().GetComponents<SkinnedMeshRenderer>()) renderers.emplace_back(r);
      }
    }
    if (!renderers.empty()) morphs.push_back({names.back(), renderers, renderers.front()->blendShapeWeights});
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.emplace_back(*it, index);
  }
}

int Rig::Find(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? -1 : it->second;
}

// Entries follow the rig's own order, so a joint or slot index from a ClipBinding can index this
// pose directly.
Pose Rig::RestPose() const {
  Pose p;
  p.joints = rest;
  p.morphs.reserve(morphs.size());
  for (const MorphSlot& m : morphs) p.morphs.push_back(m.rest);
  return p;
}

// A target is a morph slot index for a weights channel and a joint index for the others, so check
// the channel's property before using it. The clip is kept by raw pointer and has to outlive the
// binding.
void ClipBinding::Bind(const AnimationClip& c, const Rig& rig) {
  clip = &c;
  targets.assign(c.channels.size(), -1);
  for (size_t i = 0; i < c.channels.size(); ++i) {
    const ClipChannel& ch = c.channels[i];
    if (ch.property == ClipProperty::Weights) {
      for (size_t m = 0; m < rig.morphs.size(); ++m) {
        if (rig.morphs[m].node == ch.target) targets[i] = static_cast<int>(m);
      }
    } else {
      targets[i] = rig.Find(ch.target);
    }
  }
}

// Joints and weights the clip does not key keep what `pose` held before, so the caller chooses the
// starting pose; Animator::SampleState passes in a copy of the rest pose.
void SampleClip(const ClipBinding& binding, float time, Pose& pose) {
  const AnimationClip& clip = *binding.clip;
  float value[64];
  for (size_t i = 0; i < clip.channels.size(); ++i) {
    const int target = binding.targets[i];
    if (target < 0) continue;
    const ClipChannel& ch = clip.channels[i];
    if (ch.property == ClipProperty::Weights) {
      if (static_cast<size_t>(target) >= pose.morphs.size()) continue;
      std::vector<float>& w = pose.morphs[static_cast<size_t>(target)];
      const int n = std::min(ch.components, 64);
      AnimationClip::Sample(ch, time, value);
      if (w.size() < static_cast<size_t>(n)) w.resize(static_cast<size_t>(n), 0);
      for (int k = 0; k < n; ++k) w[static_cast<size_t>(k)] = value[k];
      continue;
    }
    if (static_cast<size_t>(target) >= pose.joints.size()) continue;
    JointPose& j = pose.joints[static_cast<size_t>(target)];
    AnimationClip::Sample(ch, time, value);
    switch (ch.property) {
      case ClipProperty::Translation:
        j.translation = {value[0], value[1], value[2]};
        break;
      case ClipProperty::Rotation:
        // The channel stores x, y, z, w, while this constructor takes w first.
        j.rotation = Quaternion(value[3], value[0], value[1], value[2]);
        break;
      case ClipProperty::Scale:
        j.scale = {value[0], value[1], value[2]};
        break;
      case ClipProperty::Weights:
        break;
    }
  }
}

// Rotation sums start as zero vectors, not identity: the first pose added then meets a dot product
// of 0 and keeps its sign, and no identity is mixed into the result.
void PoseAccumulator::Begin(const Pose& shape) {
  const size_t n = shape.joints.size();
  t_.assign(n, Vector3(0));
  s_.assign(n, Vector3(0));
  r_.assign(n, Vector4(0));
  m_.resize(shape.morphs.size());
  for (size_t i = 0; i < shape.morphs.size(); ++i) m_[i].assign(shape.morphs[i].size(), 0.0f);
  total_ = 0;
}

// Weights need not add up to 1, because End divides by their sum. Translations x = 2 with weight 1
// and x = 6 with weight 3 sum to 20 over a total of 4, giving 5.
void PoseAccumulator::Add(const Pose& pose, float weight) {
  if (weight <= 0) return;
  total_ += weight;
  const size_t n = std::min(pose.joints.size(), t_.size());
  for (size_t i = 0; i < n; ++i) {
    const JointPose& j = pose.joints[i];
    t_[i] += j.translation * weight;
    s_[i] += j.scale * weight;
    Vector4 q(j.rotation.x, j.rotation.y, j.rotation.z, j.rotation.w);
    // Same hemisphere as what is summed so far, so opposite signs of one rotation do not cancel.
    if (glm::dot(q, r_[i]) < 0) q = -q;
    r_[i] += q * weight;
  }
  for (size_t m = 0; m < pose.morphs.size() && m < m_.size(); ++m) {
    if (m_[m].size() < pose.morphs[m].size()) m_[m].resize(pose.morphs[m].size(), 0.0f);
    for (size_t k = 0; k < pose.morphs[m].size(); ++k) m_[m][k] += pose.morphs[m][k] * weight;
  }
}

void PoseAccumulator::End(const Pose& fallback, Pose& out) const {
  if (total_ <= 0) {
    out = fallback;
    return;
  }
  const float inv = 1.0f / total_;
  out.joints.resize(t_.size());
  for (size_t i = 0; i < t_.size(); ++i) {
    out.joints[i].translation = t_[i] * inv;
    out.joints[i].scale = s_[i] * inv;
    // Normalising the summed quaternion replaces the division by the total. When rotations cancel
    // to almost zero there is no direction left to normalise, so the fallback's rotation is taken,
    // which needs `fallback` to have at least as many joints as the sums.
    const float len = glm::length(r_[i]);
    out.joints[i].rotation = len > 1e-8f ? Quaternion(r_[i].w / len, r_[i].x / len, r_[i].y / len, r_[i].z / len)
                                         : fallback.joints[i].rotation;
  }
  out.morphs.resize(m_.size());
  for (size_t m = 0; m < m_.size(); ++m) {
    out.morphs[m].resize(m_[m].size());
    for (size_t k = 0; k < m_[m].size(); ++k) out.morphs[m][k] = m_[m][k] * inv;
  }
}

// A joint past the end of a non-empty mask counts as masked out. With weight 0.25, a base x of 10
// and a layer x of 30 give 15.
void BlendLayer(const Pose& layer, float weight, const std::vector<uint8_t>& mask, Pose& base) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0) return;
  const size_t n = std::min(layer.joints.size(), base.joints.size());
  for (size_t i = 0; i < n; ++i) {
    if (!mask.empty() && (i >= mask.size() || !mask[i])) continue;
    JointPose& b = base.joints[i];
    const JointPose& l = layer.joints[i];
    b.translation = glm::mix(b.translation, l.translation, weight);
    b.scale = glm::mix(b.scale, l.scale, weight);
    b.rotation = glm::slerp(b.rotation, l.rotation, weight);
  }
  // The mask is indexed by joint and says nothing about morph slots, so a masked layer leaves the
  // morph weights of `base` as they are.
  if (mask.empty()) {
    for (size_t m = 0; m < layer.morphs.size() && m < base.morphs.size(); ++m) {
      for (size_t k = 0; k < layer.morphs[m].size() && k < base.morphs[m].size(); ++k)
        base.morphs[m][k] += (layer.morphs[m][k] - base.morphs[m][k]) * weight;
    }
  }
}

RootTrend ClipRootTrend(const ClipBinding& binding, int root) {
  RootTrend trend;
  if (root < 0 || !binding.clip) return trend;
  const AnimationClip& clip = *binding.clip;
  for (size_t i = 0; i < clip.channels.size(); ++i) {
    if (binding.targets[i] != root) continue;
    const ClipChannel& ch = clip.channels[i];
    if (ch.times.empty()) continue;
    float a[4], b[4];
    AnimationClip::Sample(ch, ch.times.front(), a);
    AnimationClip::Sample(ch, ch.times.back(), b);
    if (ch.property == ClipProperty::Translation) {
      // The y of this Vector2 holds the z travel. A root that goes from (1, 0) to (4, 2) in x and
      // z has a travel of (3, 2); its height change is left out.
      trend.travel = {b[0] - a[0], b[2] - a[2]};
      trend.any = true;
    } else if (ch.property == ClipProperty::Rotation) {
      const Quaternion qa(a[3], a[0], a[1], a[2]), qb(b[3], b[0], b[1], b[2]);
      // Heading of the forward axis before and after.
      const Vector3 fa = qa * math::Forward(), fb = qb * math::Forward();
      // Headings run from +z towards +x: 0 degrees along +z, 90 along +x. Just the two end
      // headings count, so a whole turn in between does not show.
      const float ha = std::atan2(fa.x, fa.z) * math::kRad2Deg, hb = std::atan2(fb.x, fb.z) * math::kRad2Deg;
      trend.yawDegrees = math::DeltaAngle(ha, hb);
      trend.any = true;
    }
  }
  return trend;
}

// Joints without a mark are left alone, so other code can move them without this pass overwriting
// them. A transform or renderer whose Ref gives null is skipped.
void WritePose(const Rig& rig, const Pose& pose, const std::vector<uint8_t>& written,
               const std::vector<uint8_t>& writtenMorphs) {
  for (size_t i = 0; i < rig.joints.size() && i < pose.joints.size(); ++i) {
    if (i >= written.size() || !written[i]) continue;
    Transform* t = rig.joints[i].Get();
    if (!t) continue;
    const JointPose& j = pose.joints[i];
    // Only what changed: every setter marks the subtree below as moved.
    if (t->LocalPosition() != j.translation) t->SetLocalPosition(j.translation);
    if (t->LocalRotation() != j.rotation) t->SetLocalRotation(j.rotation);
    if (t->LocalScale() != j.scale) t->SetLocalScale(j.scale);
  }
  for (size_t m = 0; m < rig.morphs.size() && m < pose.morphs.size(); ++m) {
    if (m >= writtenMorphs.size() || !writtenMorphs[m]) continue;
    for (const Ref<SkinnedMeshRenderer>& ref : rig.morphs[m].renderers) {
      SkinnedMeshRenderer* r = ref.Get();
      if (!r) continue;
      const auto& w = pose.morphs[m];
      if (r->blendShapeWeights.size() < w.size()) r->blendShapeWeights.resize(w.size(), 0);
      for (size_t k = 0; k < w.size(); ++k) {
        if (static_cast<int>(k) < r->BlendShapeCount()) r->blendShapeWeights[k] = std::clamp(w[k], 0.0f, 100.0f);
      }
    }
  }
}

}  // namespace engine

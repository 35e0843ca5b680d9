// Animator playback: requests, state machines and cross-fades per layer, blend trees, events, the
// pose, root motion and the IK hook.
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatorIK.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/model/ModelAsset.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// More passes of a loop than this in one frame (a stall) fire each event this many times only.
constexpr int kMaxEventPasses = 8;

float Frac(float v) { return v - std::floor(v); }

}  // namespace

void HumanBoneAssignment::Reflect(TypeBuilder<HumanBoneAssignment>& t) {
  t.Field("bone", &HumanBoneAssignment::bone).Field("node", &HumanBoneAssignment::node);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// --- binding ------------------------------------------------------------------------------------------

void Animator::Rebind() {
  // Clearing the flag makes EnsureBound read the tree again. Bindings and masks hold indices into
  // the old rig, so a running controller has to be restarted afterwards, which also puts
  // parameters and layer weights back to their defaults.
  bound_ = false;
  EnsureBound();
  if (active_) StartController();
}

const Rig& Animator::GetRig() {
  EnsureBound();
  return rig_;
}

// Builds what playback needs on first use: rig, rest pose, human bone map and root joint, then the
// controller. The order matters, because StartController resolves clips and masks against the rig
// and the bone map.
void Animator::EnsureBound() {
  if (bound_) return;
  // Set before the work, so a call that comes back here while binding is under way returns at once
  // instead of recursing.
  bound_ = true;
  rig_.Build(GetTransform());
  rest_ = rig_.RestPose();
  bindings_.clear();
  bindingOf_.clear();
  std::vector<std::pair<std::string, std::string>> pairs;
  if (model) pairs = model->humanoid;
  // The animator's own assignments are appended after the model's, and MapHumanBones receives them
  // in that order.
  for (const HumanBoneAssignment& a : humanBones) pairs.emplace_back(a.bone, a.node);
  humanBoneJoint_ = MapHumanBones(rig_.names, pairs);
  // With no node named, the hips carry root motion. If the chosen joint is not in the rig the
  // index is negative, and SampleState then leaves the clip's travel in the pose.
  rootJoint_ = rootMotionNode.empty() ? humanBoneJoint_[static_cast<size_t>(HumanBodyBones::Hips)]
                                      : rig_.Find(rootMotionNode);
  // Skipped when a controller is already active, so one set through SetRuntimeAnimatorController
  // survives a Rebind instead of being replaced by the `controller` field.
  if (!active_ && controller) {
    active_ = controller;
    StartController();
  }
}

// Binds a clip on first request and reuses the result for later states that play it. Callers get
// an index, not a pointer, because bindings_ may reallocate as it grows. A null clip gives -1.
int Animator::FindBinding(const std::shared_ptr<AnimationClip>& clip) {
  if (!clip) return -1;
  if (auto it = bindingOf_.find(clip.get()); it != bindingOf_.end()) return it->second;
  ClipBinding b;
  b.Bind(*clip, rig_);
  bindings_.push_back(std::move(b));
  const int index = static_cast<int>(bindings_.size()) - 1;
  bindingOf_[clip.get()] = index;
  return index;
}

// A motion is either a clip name in this animator's own model or "file#clip" for a clip of another
// model: "run.glb#Jog" loads "run.glb" and looks up "Jog". A motion that cannot be found gives
// null and a warning, and the state then plays the rest pose.
std::shared_ptr<AnimationClip> Animator::ResolveMotion(const std::string& motion) {
  if (motion.empty()) return nullptr;
  const size_t hash = motion.find('#');
  if (hash != std::string::npos) {
    std::string error;
    auto other = AssetDatabase::Load<ModelAsset>(motion.substr(0, hash), &error);
    auto clip = other ? other->FindClip(motion.substr(hash + 1)) : nullptr;
    if (!clip) Warn("motion " + motion, GetGameObject().Name() + ": no clip " + motion + (error.empty() ? "" : " (" + error + ")"));
    return clip;
  }
  auto clip = model ? model->FindClip(motion) : nullptr;
  if (!clip)
    Warn("motion " + motion, GetGameObject().Name() + ": the model " + (model ? model->file : std::string("(none)")) +
                                 " has no clip \"" + motion + "\"");
  return clip;
}

// Rebuilds all run-time state from the active controller, so playback restarts from the default
// states. It calls no OnStateEnter itself; clearing started_ leaves that to the next Advance.
void Animator::StartController() {
  layers_.clear();
  params_.clear();
  started_ = false;
  written_.assign(rig_.joints.size(), 0);
  writtenMorphs_.assign(rig_.morphs.size(), 0);
  if (!active_) return;
  // params_ keeps the order of the controller's parameter list, because conditions, speed
  // parameters and blend trees refer to parameters by that index.
  for (const AnimatorParameter& p : active_->parameters) {
    ParamValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  // Marks the joints and morph slots that a clip of any state keys. Marked joints are written on
  // each pass that plays layers, even when the current state does not key them, so they return to
  // rest instead of freezing where an earlier state left them.
  auto mark = [&](int binding) {
    if (binding < 0) return;
    const ClipBinding& b = bindings_[static_cast<size_t>(binding)];
    for (size_t c = 0; c < b.targets.size(); ++c) {
      if (b.targets[c] < 0) continue;
      if (b.clip->channels[c].property == ClipProperty::Weights) {
        writtenMorphs_[static_cast<size_t>(b.targets[c])] = 1;
      } else {
        written_[static_cast<size_t>(b.targets[c])] = 1;
      }
    }
  };
  for (const AnimatorLayer& layer : active_->layers) {
    LayerRuntime rt;
    rt.weight = layer.weight;
    for (const AnimatorState& s : layer.states) {
      StateRuntime st;
      if (s.hasTree) {
        for (const BlendChild& c : s.tree.children) {
          // A child whose clip was not found is still added, so that motions stay index for index
          // in step with the tree's children and with the weights from TreeWeights.
          Motion m{ResolveMotion(c.motion), -1, c.speed};
          m.binding = FindBinding(m.clip);
          mark(m.binding);
          st.motions.push_back(std::move(m));
        }
      } else if (!s.motion.empty()) {
        Motion m{ResolveMotion(s.motion), -1, 1};
        m.binding = FindBinding(m.clip);
        mark(m.binding);
        st.motions.push_back(std::move(m));
      }
      for (const BehaviourSpec& spec : s.behaviours) {
        std::vector<std::string> problems;
        auto b = StateMachineBehaviour::Create(spec.type, spec.fields, problems);
        for (const std::string& p : problems) Warn("behaviour " + p, GetGameObject().Name() + ": state " + s.name + ": " + p);
        if (b) st.behaviours.push_back(std::move(b));
      }
      rt.states.push_back(std::move(st));
    }
    if (!layer.mask.empty()) {
      // Once a mask is listed the array has one entry per joint, even if none of its names is
      // found. The layer then moves no joints, whereas an empty mask array would let it move them
      // all.
      rt.mask.assign(rig_.joints.size(), 0);
      std::vector<uint8_t> listed(rig_.joints.size(), 0);
      for (const std::string& name : layer.mask) {
        HumanBodyBones bone;
        int j = -1;
        // A human bone name is tried first; if it is not one, or that bone is unmapped, the text
        // is taken as a node name.
        if (HumanBoneFromName(name, bone)) j = humanBoneJoint_[static_cast<size_t>(bone)];
        if (j < 0) j = rig_.Find(name);
        if (j < 0) {
          Warn("mask " + name, GetGameObject().Name() + ": layer " + layer.name + " masks \"" + name +
                                   "\", which this rig does not have");
          continue;
        }
        listed[static_cast<size_t>(j)] = 1;
      }
      // Depth first: a parent is always met before its children.
      for (size_t j = 0; j < rig_.joints.size(); ++j) {
        const int p = rig_.parents[j];
        // Listing a joint includes its whole subtree. If joint 4 is listed, joint 5 with parent 4
        // gets 1 from it, while an unlisted joint 6 with parent 3 stays 0 unless joint 3 is set.
        rt.mask[j] = listed[j] || (p >= 0 && rt.mask[static_cast<size_t>(p)]);
      }
    }
    if (!layer.states.empty()) rt.current.state = std::clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1);
    layers_.push_back(std::move(rt));
  }
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> next) {
  // During a pass, StepLayer holds references into layers_ and may be inside a behaviour's
  // callback, so rebuilding now would destroy what is running. The swap waits for the end of
  // Advance; if several are asked for in one pass, the last one wins.
  if (inPass_) {
    swapPending_ = true;
    pendingSwap_ = std::move(next);
    return;
  }
  EnsureBound();
  active_ = std::move(next);
  StartController();
}

// --- lookups --------------------------------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& line) const {
  // The set remembers keys already reported, so a bad name used every frame is logged once per
  // animator.
  if (warned_.insert(key).second) Log::Warning(line);
}

// Finds a parameter by name and type. Bool and Trigger are accepted for each other because both
// live in the `b` flag; other mismatches warn and give -1, like an unknown name.
int Animator::ParameterIndex(const std::string& name, AnimatorParameterType type) const {
  const int p = active_ ? active_->FindParameter(name) : -1;
  const bool flagType = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  if (p >= 0) {
    const AnimatorParameterType has = active_->parameters[static_cast<size_t>(p)].type;
    const bool hasFlag = has == AnimatorParameterType::Bool || has == AnimatorParameterType::Trigger;
    if (has == type || (flagType && hasFlag)) return p;
  }
  Warn("parameter " + name, GetGameObject().Name() + ": Animator has no parameter \"" + name + "\" of that type");
  return -1;
}

// `layer` is both input and output: a negative value searches the layers in order, and on success
// it holds the layer found. On failure both outputs are left as they were.
bool Animator::ResolveState(const std::string& name, int& layer, int& state) const {
  if (!active_) return false;
  // "Layer.State" names the layer too.
  std::string stateName = name;
  int onlyLayer = layer;
  // The name is split just when the caller gave no layer. "Upper.Wave" becomes state "Wave" on
  // layer "Upper"; if no layer is called "Upper", the full text is looked up as a state name.
  if (const size_t dot = name.find('.'); dot != std::string::npos && onlyLayer < 0) {
    for (size_t l = 0; l < active_->layers.size(); ++l) {
      if (active_->layers[l].name == name.substr(0, dot)) {
        onlyLayer = static_cast<int>(l);
        stateName = name.substr(dot + 1);
      }
    }
  }
  for (size_t l = 0; l < active_->layers.size(); ++l) {
    if (onlyLayer >= 0 && static_cast<int>(l) != onlyLayer) continue;
    const int s = active_->FindState(static_cast<int>(l), stateName);
    if (s >= 0) {
      layer = static_cast<int>(l);
      state = s;
      return true;
    }
  }
  return false;
}

// --- requests and queries -----------------------------------------------------------------------------

void Animator::Play(const std::string& name, int layer, float normalizedTime) {
  // The offset is in clip lengths here, and the request replaces whatever plays without a fade.
  Request(name, layer, 0, normalizedTime, true);
}

void Animator::CrossFadeInFixedTime(const std::string& name, float seconds, int layer, float fixedTimeOffset) {
  // Both times are in seconds. StepLayer turns the offset into a fraction of the state's length
  // when it starts the fade.
  Request(name, layer, std::max(0.0f, seconds), fixedTimeOffset, false);
}

// Records the request without touching playback; StepLayer carries it out on the next pass of that
// layer. There is one slot per layer, so a second request before then replaces the first.
void Animator::Request(const std::string& name, int layer, float duration, float offset, bool normalized) {
  EnsureBound();
  int state = -1;
  if (!ResolveState(name, layer, state) || static_cast<size_t>(layer) >= layers_.size()) {
    Warn("state " + name, GetGameObject().Name() + ": Animator has no state \"" + name + "\"");
    return;
  }
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  l.hasRequest = true;
  l.requestState = state;
  l.requestDuration = duration;
  l.requestOffset = offset;
  l.requestNormalized = normalized;
}

// Takes a snapshot for callers and behaviours. With no active controller or no state it returns a
// default info.
AnimatorStateInfo Animator::Info(int layerIndex, const Playing& p) const {
  AnimatorStateInfo info;
  if (!active_ || p.state < 0) return info;
  info.name = active_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(p.state)].name;
  info.normalizedTime = p.normalizedTime;
  info.length = StateLength(layerIndex, p.state);
  info.speed = StateSpeed(layerIndex, p.state);
  info.loop = StateLoops(layerIndex, p.state);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() && layers_[static_cast<size_t>(layer)].next.state >= 0;
}

// The share of the incoming state; the outgoing one has the rest. A fade 0.1 s into a duration of
// 0.4 s gives 0.25, and without a transition the result is 0.
float Animator::TransitionWeight(int layer) const {
  if (!IsInTransition(layer)) return 0;
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  return l.fadeDuration > 0 ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
}

int Animator::LayerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(const std::string& name) const {
  if (!active_) return -1;
  for (size_t l = 0; l < active_->layers.size(); ++l) {
    if (active_->layers[l].name == name) return static_cast<int>(l);
  }
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() ? layers_[static_cast<size_t>(layer)].weight : 0;
}

// Layer 0 is the base pose, and Advance uses it in full whatever its weight, so this matters for
// the layers above it. Out-of-range layers are ignored.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && static_cast<size_t>(layer) < layers_.size())
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// --- parameters -------------------------------------------------------------------------------------

void Animator::SetBool(const std::string& name, bool value) {
  // Binding fills active_ and params_, so a value set before the first pass is kept. The getters
  // are const and cannot bind; before that they warn and return false or 0.
  EnsureBound();
  const int p = ParameterIndex(name, AnimatorParameterType::Bool);
  if (p >= 0) params_[static_cast<size_t>(p)].b = value;
}
bool Animator::GetBool(const std::string& name) const {
  const int p = ParameterIndex(name, AnimatorParameterType::Bool);
  return p >= 0 && params_[static_cast<size_t>(p)].b;
}
void Animator::SetInteger(const std::string& name, int value) {
  EnsureBound();
  const int p = ParameterIndex(name, AnimatorParameterType::Int);
  if (p >= 0) params_[static_cast<size_t>(p)].i = value;
}
int Animator::GetInteger(const std::string& name) const {
  const int p = ParameterIndex(name, AnimatorParameterType::Int);
  return p >= 0 ? params_[static_cast<size_t>(p)].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  EnsureBound();
  const int p = ParameterIndex(name, AnimatorParameterType::Float);
  if (p < 0) return;
  params_[static_cast<size_t>(p)].f = value;
  // Drops the speed left by a damped SetFloat, so a later damped call starts from rest at the new
  // value.
  params_[static_cast<size_t>(p)].velocity = 0;
}
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  EnsureBound();
  const int p = ParameterIndex(name, AnimatorParameterType::Float);
  if (p < 0) return;
  ParamValue& v = params_[static_cast<size_t>(p)];
  // Without a damp time the value jumps to its target. With a damp time but no elapsed time
  // nothing changes, so a paused frame keeps both value and velocity.
  if (dampTime <= 0 || deltaTime <= 0) {
    if (dampTime <= 0) {
      v.f = value;
      v.velocity = 0;
    }
    return;
  }
  // Critically damped spring (the usual smooth-damp approximation of e^-x).
  const float omega = 2.0f / dampTime;
  // From 0 towards 1 with dampTime 0.2 and deltaTime 0.1: omega is 10, x is 1 and decay is 1 /
  // 2.715, about 0.368. change and temp are both -1, so the value becomes 1 - 2 * 0.368, about
  // 0.263, and the velocity about 3.68.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = v.f - value;
  const float temp = (v.velocity + omega * change) * deltaTime;
  v.velocity = (v.velocity - omega * temp) * decay;
  float out = value + (change + temp) * decay;
  // Never past the target.
  if ((value - v.f > 0) == (out > value)) {
    // v.f still holds the old value here, which is what tells the direction of travel. The
    // velocity is cleared too, or the next call would carry on past the target.
    out = value;
    v.velocity = 0;
  }
  v.f = out;
}
float Animator::GetFloat(const std::string& name) const {
  const int p = ParameterIndex(name, AnimatorParameterType::Float);
  return p >= 0 ? params_[static_cast<size_t>(p)].f : 0;
}
void Animator::SetTrigger(const std::string& name) {
  EnsureBound();
  const int p = ParameterIndex(name, AnimatorParameterType::Trigger);
  // The flag stays up until a transition that tests it is taken or ResetTrigger clears it, so a
  // trigger may be set well before a transition can use it.
  if (p >= 0) params_[static_cast<size_t>(p)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  EnsureBound();
  const int p = ParameterIndex(name, AnimatorParameterType::Trigger);
  if (p >= 0) params_[static_cast<size_t>(p)].b = false;
}

// --- bones and events -----------------------------------------------------------------------------

bool Animator::IsHuman() {
  EnsureBound();
  return !humanBoneJoint_.empty() && humanBoneJoint_[static_cast<size_t>(HumanBodyBones::Hips)] >= 0;
}

// Gives null for a bone outside the enum's range, for one this rig does not map, and for one whose
// transform is gone.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  EnsureBound();
  const int b = static_cast<int>(bone);
  if (b < 0 || b >= kHumanBoneCount) return nullptr;
  const int j = humanBoneJoint_[static_cast<size_t>(b)];
  return j >= 0 ? rig_.joints[static_cast<size_t>(j)].Get() : nullptr;
}

int Animator::AddEventListener(std::function<void(const AnimationEvent&)> listener) {
  // Ids come from a counter that is not reset here, so removing one listener does not change the
  // ids of the others.
  eventListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Animator::RemoveEventListener(int id) {
  eventListeners_.erase(std::remove_if(eventListeners_.begin(), eventListeners_.end(),
                                       [id](const auto& e) { return e.first == id; }),
                        eventListeners_.end());
}

void Animator::FireEvent(const AnimationEvent& e) {
  // Operations and listeners run outside code that may destroy this animator. The Ref lets the
  // code below notice that and return before it touches a member again.
  Ref<Animator> self(this);
  // Components of this object that offer an operation of the event's name get it, in their order.
  std::vector<Ref<Component>> targets;
  // The list is copied as Refs before anything is called, since an operation may add or remove
  // components while the event is handed out.
  for (const auto& c : GetGameObject().Components()) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c || e.functionName.empty()) continue;
    const OperationInfo* op = c->Type().FindOperation(e.functionName);
    if (!op || !c->Type().self) continue;
    ArgValue arg;
    switch (op->arg) {
      case ArgKind::String:
        arg = e.stringParameter;
        break;
      case ArgKind::Float:
        arg = e.floatParameter;
        break;
      case ArgKind::Int:
        arg = e.intParameter;
        break;
      // Events carry no bool of their own, so a bool operation receives whether the int parameter
      // is non-zero.
      case ArgKind::Bool:
        arg = e.intParameter != 0;
        break;
      default:
        break;
    }
    op->call(c->Type().self(c), arg);
    if (!self) return;  // the event destroyed the animator
  }
  // Iterates over a copy, so a listener may add or remove listeners. One removed during this event
  // still receives it, and one added waits for the next.
  auto listeners = eventListeners_;
  for (auto& [id, fn] : listeners) {
    fn(e);
    if (!self) return;
  }
}

// --- states -------------------------------------------------------------------------------------------

float Animator::StateSpeed(int layerIndex, int state) const {
  // The parameter multiplies the state's own speed: 1.5 with a parameter of 2 gives 3. A negative
  // result plays the state backwards.
  const AnimatorState& s = active_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  float v = s.speed;
  if (s.speedParameter >= 0 && static_cast<size_t>(s.speedParameter) < params_.size())
    v *= params_[static_cast<size_t>(s.speedParameter)].f;
  return v;
}

bool Animator::StateLoops(int layerIndex, int state) const {
  const AnimatorState& s = active_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  // A non-negative setting on the state decides. Otherwise a blend tree loops, a single clip
  // follows its own flag, and a state without a clip loops.
  if (s.loop >= 0) return s.loop == 1;
  if (s.hasTree) return true;
  const StateRuntime& rt = layers_[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  return rt.motions.empty() || !rt.motions[0].clip || rt.motions[0].clip->loop;
}

// Computes each child's share of a blend tree from the current parameter values; w comes out with
// one entry per child. The single-parameter case expects children sorted by ascending threshold.
void Animator::TreeWeights(int layerIndex, int state, std::vector<float>& w) const {
  const AnimatorState& s = active_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  const auto& ch = s.tree.children;
  w.assign(ch.size(), 0.0f);
  if (ch.empty()) return;
  auto param = [&](int p) { return p >= 0 && static_cast<size_t>(p) < params_.size() ? params_[static_cast<size_t>(p)].f : 0.0f; };
  if (s.tree.dimensions == 1) {
    const float v = param(s.tree.parameterX);
    if (v <= ch.front().threshold) {
      w.front() = 1;
      return;
    }
    if (v >= ch.back().threshold) {
      w.back() = 1;
      return;
    }
    for (size_t i = 0; i + 1 < ch.size(); ++i) {
      const float a = ch[i].threshold, b = ch[i + 1].threshold;
      if (v >= a && v <= b) {
        // Thresholds 0, 2 and 6 with a value of 3 give u = (3 - 2) / (6 - 2) = 0.25, so the
        // weights are 0, 0.75 and 0.25. Equal thresholds take u = 0 to avoid dividing by zero.
        const float u = b > a ? (v - a) / (b - a) : 0;
        w[i] = 1 - u;
        w[i + 1] = u;
        return;
      }
    }
    return;
  }
  // Freeform cartesian: gradient bands between every pair of children.
  const Vector2 p(param(s.tree.parameterX), param(s.tree.parameterY));
  float total = 0;
  for (size_t i = 0; i < ch.size(); ++i) {
    // The influence is 1 at the child's own position and falls to 0 at another child's; the
    // smallest over all pairs counts. For children at (0,0), (1,0) and (0,1) and a point (0.25,
    // 0.5) the influences are 0.5, 0.25 and 0.5, which normalise to 0.4, 0.2 and 0.4.
    float wi = 1;
    for (size_t j = 0; j < ch.size(); ++j) {
      if (i == j) continue;
      const Vector2 d = ch[j].position - ch[i].position;
      const float len2 = glm::dot(d, d);
      // Children at the same position have no direction between them, and the division below would
      // be by zero.
      if (len2 < 1e-12f) continue;
      wi = std::min(wi, 1.0f - glm::dot(p - ch[i].position, d) / len2);
    }
    w[i] = std::max(wi, 0.0f);
    total += w[i];
  }
  // If no child has any influence there is nothing to normalise, so the nearest one takes the full
  // weight.
  if (total <= 0) {
    size_t best = 0;
    for (size_t i = 1; i < ch.size(); ++i) {
      if (glm::length(p - ch[i].position) < glm::length(p - ch[best].position)) best = i;
    }
    w.assign(ch.size(), 0.0f);
    w[best] = 1;
    return;
  }
  for (float& x : w) x /= total;
}

// Seconds that one unit of normalized time lasts at state speed 1. Missing or near-zero lengths
// count as 1, because Advance and StepLayer divide by the result.
float Animator::StateLength(int layerIndex, int state) const {
  const StateRuntime& rt = layers_[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  if (rt.motions.empty()) return 1;
  const AnimatorState& s = active_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
  if (!s.hasTree) {
    const float len = rt.motions[0].clip ? rt.motions[0].clip->length : 0;
    return len > 1e-4f ? len : 1;
  }
  std::vector<float> w;
  TreeWeights(layerIndex, state, w);
  float len = 0;
  for (size_t i = 0; i < rt.motions.size() && i < w.size(); ++i) {
    const Motion& m = rt.motions[i];
    const float l = m.clip ? m.clip->length : 0;
    // Tree children share one normalized time, so the length is the weighted mean of their
    // durations: 1.2 s and 0.8 s at half weight each give 1 s. A child speed of 2 halves that
    // child's duration; its sign is ignored.
    len += w[i] * (l > 1e-4f ? l : 1) / (std::abs(m.speed) > 1e-4f ? std::abs(m.speed) : 1);
  }
  return len > 1e-4f ? len : 1;
}

void Animator::EnterState(int layerIndex, Playing& p) {
  // Nothing has been played yet, so previous equals the start time. The fresh flag later tells
  // FireEvents to include events lying exactly at the start.
  p.previous = p.normalizedTime;
  p.fresh = true;
  StateRuntime& rt = layers_[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(p.state)];
  const AnimatorStateInfo info = Info(layerIndex, p);
  for (auto& b : rt.behaviours) b->OnStateEnter(*this, info, layerIndex);
}

void Animator::ExitState(int layerIndex, const Playing& p) {
  if (p.state < 0) return;
  StateRuntime& rt = layers_[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(p.state)];
  const AnimatorStateInfo info = Info(layerIndex, p);
  for (auto& b : rt.behaviours) b->OnStateExit(*this, info, layerIndex);
}

void Animator::UpdateBehaviours(int layerIndex, const Playing& p) {
  if (p.state < 0) return;
  StateRuntime& rt = layers_[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(p.state)];
  if (rt.behaviours.empty()) return;
  const AnimatorStateInfo info = Info(layerIndex, p);
  for (auto& b : rt.behaviours) b->OnStateUpdate(*this, info, layerIndex);
}

// Normalized time keeps growing past 1: its whole part counts loops and its fraction is the place
// in the clip. At speed 1 in a 2 s state, a step of 0.1 s adds 0.05.
void Animator::Advance(int layerIndex, Playing& p, float dt) {
  const float len = StateLength(layerIndex, p.state);
  p.previous = p.normalizedTime;
  // Hands the fresh mark over to the pass being played, so the start time is included in one event
  // interval and not in later ones.
  p.firstPass = p.fresh;
  p.fresh = false;
  p.normalizedTime += dt * StateSpeed(layerIndex, p.state) / len;
}

// Starts `to` either as a cut or as the incoming side of a fade. `offset` is normalized time. The
// new state's OnStateEnter runs before the old one's OnStateExit, which for a fade comes when
// StepLayer finishes it.
void Animator::BeginTransition(int layerIndex, int to, float duration, float offset) {
  LayerRuntime& l = layers_[static_cast<size_t>(layerIndex)];
  if (l.next.state >= 0) {
    // A fade interrupted by another: the state fading in becomes the one that fades out.
    ExitState(layerIndex, l.current);
    l.current = l.next;
    l.next = {};
  }
  Playing next;
  next.state = to;
  next.normalizedTime = offset;
  EnterState(layerIndex, next);
  if (duration <= 0) {
    ExitState(layerIndex, l.current);
    l.current = next;
    l.next = {};
    l.fadeElapsed = l.fadeDuration = 0;
    return;
  }
  l.next = next;
  l.fadeElapsed = 0;
  l.fadeDuration = duration;
}

// Conditions are joined by "and", so an empty list holds. A parameter index out of range fails the
// transition, which also lets ConsumeTriggers index without checking.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= params_.size()) return false;
    const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
    const AnimatorParameterType type = active_->parameters[static_cast<size_t>(c.parameter)].type;
    const float value = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Compares whole numbers, with the float threshold rounded to the nearest: 1.6 matches the
        // integer 2.
        ok = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Runs after ConditionsHold has passed for the same transition. Parameters are shared by the
// layers, so a trigger used up on layer 0 is already down when layer 1 is stepped.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    if (active_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      params_[static_cast<size_t>(c.parameter)].b = false;
  }
}

// Tries the transitions in list order and takes the first that qualifies, so order is priority.
// `before` and `after` are the current state's normalized time around this pass; exit times are
// ignored for any-state transitions.
bool Animator::CheckTransitions(int layerIndex, const std::vector<AnimatorTransition>& list, float before, float after,
                                bool anyState) {
  LayerRuntime& l = layers_[static_cast<size_t>(layerIndex)];
  const bool loops = StateLoops(layerIndex, l.current.state);
  for (const AnimatorTransition& t : list) {
    if (anyState && t.to == l.current.state) continue;  // never restarts itself from any state
    if (t.hasExitTime && !anyState) {
      bool reached;
      // With exit time 0.75, a step from 1.70 to 1.80 moves the floor from 0 to 1 and counts as
      // reached. The second test catches a state that starts exactly at its exit time, where the
      // floor does not change.
      if (loops && t.exitTime < 1) {
        // Once per loop, on the pass that crosses the exit time.
        reached = std::floor(after - t.exitTime) > std::floor(before - t.exitTime) ||
                  (before <= t.exitTime && after >= t.exitTime);
      } else if (loops) {
        // An exit time of 1 or more counts loops from the start, so it is crossed once: 2.5 is
        // halfway through the third loop.
        reached = before < t.exitTime && after >= t.exitTime;
      } else {
        // Stays true after the time has passed, so a condition that comes true later can still
        // take the transition.
        reached = after >= t.exitTime;
      }
      if (!reached) continue;
    }
    if (!ConditionsHold(t)) continue;
    // Triggers are lowered before the transition starts, because that calls behaviours; a trigger
    // raised in OnStateEnter would otherwise be wiped.
    ConsumeTriggers(t);
    BeginTransition(layerIndex, t.to, t.duration, t.offset);
    return true;
  }
  return false;
}

// One layer's step: carry out a pending request, move time on, fire events, then look for
// transitions and update behaviours. While a fade runs no transitions are checked, so it takes a
// request to interrupt it.
void Animator::StepLayer(int layerIndex, float dt) {
  LayerRuntime& l = layers_[static_cast<size_t>(layerIndex)];
  if (l.hasRequest) {
    // Cleared before the states change, so a request made from a callback is kept for the next
    // pass.
    l.hasRequest = false;
    if (l.requestNormalized) {
      ExitState(layerIndex, l.current);
      if (l.next.state >= 0) ExitState(layerIndex, l.next);
      l.next = {};
      l.current = {};
      l.current.state = l.requestState;
      l.current.normalizedTime = l.requestOffset;
      EnterState(layerIndex, l.current);
    } else {
      // Turns seconds into normalized time: 0.5 s into a 2 s state is 0.25.
      const float offset = l.requestOffset / StateLength(layerIndex, l.requestState);
      BeginTransition(layerIndex, l.requestState, l.requestDuration, offset);
    }
  }
  if (l.current.state < 0) return;
  const float before = l.current.normalizedTime;
  Advance(layerIndex, l.current, dt);
  if (l.next.state >= 0) {
    Advance(layerIndex, l.next, dt);
    l.fadeElapsed += dt;
    if (l.fadeElapsed >= l.fadeDuration) {
      // Events of the state fading out up to its last pass.
      FireEvents(layerIndex, l.current, 1);
      ExitState(layerIndex, l.current);
      // The incoming state keeps its times, so the FireEvents call below covers the stretch it has
      // just advanced through.
      l.current = l.next;
      l.next = {};
      l.fadeElapsed = l.fadeDuration = 0;
      FireEvents(layerIndex, l.current, 1);
      UpdateBehaviours(layerIndex, l.current);
      return;
    }
    // FireEvents uses the weight just to skip states that do not contribute, so both sides of a
    // fade send their events in full.
    FireEvents(layerIndex, l.current, 1 - TransitionWeight(layerIndex));
    FireEvents(layerIndex, l.next, TransitionWeight(layerIndex));
    UpdateBehaviours(layerIndex, l.current);
    UpdateBehaviours(layerIndex, l.next);
    return;
  }
  FireEvents(layerIndex, l.current, 1);
  // Taken before the transition checks, since a transition without duration replaces l.current.
  const float after = l.current.normalizedTime;
  const AnimatorLayer& def = active_->layers[static_cast<size_t>(layerIndex)];
  if (!CheckTransitions(layerIndex, def.anyStateTransitions, before, after, true))
    CheckTransitions(layerIndex, def.states[static_cast<size_t>(l.current.state)].transitions, before, after, false);
  UpdateBehaviours(layerIndex, l.current);
  if (l.next.state >= 0) UpdateBehaviours(layerIndex, l.next);
}

// Sends the events whose clip time lies between p.previous and p.normalizedTime. The start is
// excluded, as the pass before already covered it, except on a state's first pass.
void Animator::FireEvents(int layerIndex, const Playing& p, float weight) {
  if (p.state < 0 || weight <= 0) return;
  const StateRuntime& rt = layers_[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(p.state)];
  if (rt.motions.empty()) return;
  // The clip that leads: the state's own, or the tree child of most weight.
  size_t lead = 0;
  if (rt.motions.size() > 1) {
    std::vector<float> w;
    TreeWeights(layerIndex, p.state, w);
    lead = static_cast<size_t>(std::max_element(w.begin(), w.end()) - w.begin());
  }
  const AnimationClip* clip = rt.motions[lead].clip.get();
  if (!clip || clip->Events().empty()) return;
  const float len = clip->length > 1e-4f ? clip->length : 1;
  const bool loops = StateLoops(layerIndex, p.state);
  const bool fresh = p.firstPass;
  const float from = p.previous, to = p.normalizedTime;
  // Time that stands still or runs backwards sends nothing, apart from the first pass.
  if (!fresh && to <= from) return;
  Ref<Animator> self(this);
  auto fire = [&](float lo, float hi, bool includeLo) {
    for (const AnimationEvent& e : clip->Events()) {
      if ((includeLo ? e.time >= lo : e.time > lo) && e.time <= hi) {
        FireEvent(e);
        if (!self) return false;
      }
    }
    return true;
  };
  if (!loops) {
    // Clamping ends the events with the clip. In a 2 s clip a step from 0.9 to 1.2 covers 1.8 s to
    // 2 s; after that both ends are 2 s and nothing repeats.
    const float lo = std::clamp(from, 0.0f, 1.0f) * len, hi = std::clamp(to, 0.0f, 1.0f) * len;
    if (hi > lo || fresh) fire(lo, hi, fresh);
    return;
  }
  // Splits the step at loop boundaries. In a 2 s clip a step from 0.9 to 1.1 becomes two
  // intervals: after 1.8 s up to 2 s, then 0 s to 0.2 s with 0 included.
  const int firstPass = static_cast<int>(std::floor(from));
  const int lastPass = std::min(static_cast<int>(std::floor(to)), firstPass + kMaxEventPasses - 1);
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    const float lo = pass == firstPass ? Frac(from) * len : 0;
    const float hi = pass == static_cast<int>(std::floor(to)) ? Frac(to) * len : len;
    const bool includeLo = (pass == firstPass && fresh) || pass != firstPass;
    // An event exactly at the clip's end belongs to the pass that ends there; at 0, to the next.
    if (!fire(lo, hi, includeLo)) return;
  }
}

void Animator::SampleState(int layerIndex, const Playing& p, float weight, PoseAccumulator& acc, Vector2& travel,
                           float& yaw, float) {
  if (p.state < 0 || weight <= 0) return;
  const StateRuntime& rt = layers_[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(p.state)];
  const bool loops = StateLoops(layerIndex, p.state);
  std::vector<float> w;
  if (rt.motions.size() > 1) {
    TreeWeights(layerIndex, p.state, w);
  } else {
    w.assign(rt.motions.size(), 1.0f);
  }
  // A state without motions still adds the rest pose; otherwise a fade into it would keep showing
  // the other state at full weight.
  if (rt.motions.empty()) {
    acc.Add(rest_, weight);
    return;
  }
  const float nt = p.normalizedTime;
  const float u = loops ? Frac(nt) : std::clamp(nt, 0.0f, 1.0f);
  const float prev = p.previous;
  // The part of the clip covered by this pass, used to scale root motion. Without looping it is
  // clamped, so travel stops when the clip ends.
  const float progress = loops ? nt - prev : std::clamp(nt, 0.0f, 1.0f) - std::clamp(prev, 0.0f, 1.0f);
  for (size_t i = 0; i < rt.motions.size(); ++i) {
    if (w[i] <= 0) continue;
    const Motion& m = rt.motions[i];
    // Sampling fills in keyed joints alone, so the scratch pose starts from rest; otherwise values
    // of the motion sampled before would leak into this one.
    scratch_ = rest_;
    if (m.clip && m.binding >= 0) {
      const ClipBinding& b = bindings_[static_cast<size_t>(m.binding)];
      SampleClip(b, u * m.clip->length, scratch_);
      if (rootJoint_ >= 0 && layerIndex == 0) {
        // The clip's steady travel leaves the pose and becomes root motion.
        const RootTrend trend = ClipRootTrend(b, rootJoint_);
        if (trend.any) {
          // What leaves the pose here returns as root motion. For a travel of 3, the pose at u =
          // 0.5 is moved back by 1.5, and a pass with progress 0.05 adds 0.15 to `travel`, scaled
          // by the weights. Just layer 0 does this.
          JointPose& root = scratch_.joints[static_cast<size_t>(rootJoint_)];
          root.translation.x -= trend.travel.x * u;
          root.translation.z -= trend.travel.y * u;
          if (trend.yawDegrees != 0) root.rotation = math::AngleAxis(-trend.yawDegrees * u, math::Up()) * root.rotation;
          travel += trend.travel * progress * weight * w[i];
          yaw += trend.yawDegrees * progress * weight * w[i];
        }
      }
    }
    acc.Add(scratch_, weight * w[i]);
  }
}

// --- the pass -----------------------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
  // One animation pass: step the layers, blend their poses, write them to the transforms, apply
  // root motion, then solve IK. IK comes last so that it works on the posed and moved skeleton.
  EnsureBound();
  if (active_ && layers_.empty() && !active_->layers.empty()) StartController();
  deltaPosition_ = Vector3(0);
  deltaRotation_ = Quaternion(1, 0, 0, 0);
  Ref<Animator> self(this);
  inPass_ = true;
  // Ends the pass on whichever return path is taken, and then applies a controller swap that was
  // put off. It checks its own Ref first, because a callback may have destroyed the animator.
  struct EndPass {
    Animator* a;
    Ref<Animator> self;
    ~EndPass() {
      if (!self) return;
      a->inPass_ = false;
      if (a->swapPending_) {
        a->swapPending_ = false;
        a->SetRuntimeAnimatorController(std::move(a->pendingSwap_));
      }
    }
  } endPass{this, self};
  if (active_ && !layers_.empty()) {
    const float dt = deltaTime * speed;
    // The default states are entered on the first pass, not in StartController, so their
    // behaviours see the parameter values set in between.
    if (!started_) {
      started_ = true;
      for (size_t l = 0; l < layers_.size(); ++l) {
        if (layers_[l].current.state >= 0) EnterState(static_cast<int>(l), layers_[l].current);
      }
    }
    for (size_t l = 0; l < layers_.size() && self; ++l) {
      // A callback may have swapped the controller under us.
      if (!self || l >= layers_.size()) break;
      StepLayer(static_cast<int>(l), dt);
    }
    if (!self) return;
    Vector2 travel(0);
    float yaw = 0;
    for (size_t l = 0; l < layers_.size(); ++l) {
      LayerRuntime& layer = layers_[l];
      if (layer.current.state < 0) continue;
      // A layer without weight adds nothing to the pose, so sampling is skipped; its states,
      // events and transitions were still stepped above.
      if (l > 0 && layer.weight <= 0) continue;
      acc_.Begin(rest_);
      // The two sides get 1 - fade and fade, so the weights add up to 1 and root motion passes
      // smoothly from one state to the other.
      const float fade = TransitionWeight(static_cast<int>(l));
      SampleState(static_cast<int>(l), layer.current, 1 - fade, acc_, travel, yaw, dt);
      if (layer.next.state >= 0) SampleState(static_cast<int>(l), layer.next, fade, acc_, travel, yaw, dt);
      if (l == 0) {
        acc_.End(rest_, finalPose_);
      } else {
        acc_.End(rest_, layerPose_);
        // Later layers go over the result of the earlier ones, so layer order decides what ends up
        // on top.
        BlendLayer(layerPose_, layer.weight, layer.mask, finalPose_);
      }
    }
    WritePose(rig_, finalPose_, written_, writtenMorphs_);
    // Root motion, seen from the world.
    if (travel != Vector2(0) || yaw != 0) {
      const Transform& t = GetTransform();
      // With w = 0 the matrix applies rotation and scale but not position, which is what a
      // displacement needs.
      deltaPosition_ = Vector3(t.LocalToWorldMatrix() * Vector4(travel.x, 0, travel.y, 0));
      const Quaternion r = t.Rotation();
      // Turns the yaw about the object's own up axis into a world-space rotation. Multiplied from
      // the left onto the current rotation r, it gives r times the yaw.
      deltaRotation_ = glm::normalize(r * math::AngleAxis(yaw, math::Up()) * glm::inverse(r));
    }
    // A handler replaces the built-in movement whatever applyRootMotion says, and it is called
    // even when both deltas are zero.
    if (rootMotionHandler_) {
      rootMotionHandler_(*this, deltaPosition_, deltaRotation_);
      if (!self) return;
    } else if (applyRootMotion) {
      Transform& t = GetTransform();
      t.SetPositionAndRotation(t.Position() + deltaPosition_, glm::normalize(deltaRotation_ * t.Rotation()));
    }
  }
  SolveIK();
}

// Undoes last pass's IK where it is still in place, records the pose, runs the solvers and records
// the result for the next pass. Without the undo, joints that no clip writes would start from
// their own solved pose and drift further each time.
void Animator::SolveIK() {
  std::vector<AnimatorIK*> solvers;
  for (AnimatorIK* ik : GetGameObject().GetComponents<AnimatorIK>()) {
    if (ik->Enabled()) solvers.push_back(ik);
  }
  auto same = [](const JointPose& a, const JointPose& b) {
    return a.translation == b.translation && a.rotation == b.rotation && a.scale == b.scale;
  };
  auto read = [&](std::vector<JointPose>& out) {
    out.resize(rig_.joints.size());
    for (size_t j = 0; j < rig_.joints.size(); ++j) {
      if (const Transform* t = rig_.joints[j].Get()) out[j] = {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
  };
  // Joints still as last pass's IK left them (nothing animated or moved them since) go back first.
  if (afterIK_.size() == rig_.joints.size()) {
    for (size_t j = 0; j < rig_.joints.size(); ++j) {
      Transform* t = rig_.joints[j].Get();
      // A joint that IK did not change needs no undo. One that differs from its recorded result
      // was moved by something else since, and that newer pose is kept.
      if (!t || same(beforeIK_[j], afterIK_[j])) continue;
      if (same({t->LocalPosition(), t->LocalRotation(), t->LocalScale()}, afterIK_[j])) {
        t->SetLocalPosition(beforeIK_[j].translation);
        t->SetLocalRotation(beforeIK_[j].rotation);
        t->SetLocalScale(beforeIK_[j].scale);
      }
    }
  }
  if (solvers.empty()) {
    // The undo above has already run, so switching off the solvers returns the joints to their
    // unsolved pose. Clearing the record keeps a later pass from undoing twice.
    afterIK_.clear();
    return;
  }
  read(beforeIK_);
  Ref<Animator> self(this);
  for (AnimatorIK* ik : solvers) {
    ik->Solve(*this);
    if (!self) return;
  }
  read(afterIK_);
}

// The system is given this raw pointer, so OnDisable has to take it out again.
void Animator::OnEnable() { AnimatorSystem::Current().Add(this); }
void Animator::OnDisable() { AnimatorSystem::Current().Remove(this); }

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("model", &Animator::model)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("updateMode", &Animator::updateMode)
      .Field("speed", &Animator::speed)
      .Field("rootMotionNode", &Animator::rootMotionNode)
      .Field("humanBones", &Animator::humanBones)
      .Operation("Play", &Animator::PlayOperation)
      .Operation("SetTrigger", &Animator::SetTriggerOperation);
}

BC_REGISTER_ENUM(AnimatorUpdateMode, {{"Normal", AnimatorUpdateMode::Normal},
                                      {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
                                      {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}})
BC_REGISTER(Animator)

}  // namespace engine

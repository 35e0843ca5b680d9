// The animator: plays a controller's layers of states on the nodes below its object. Once per pass
// (each frame, or each physics step) it runs the state machines (transitions, cross-fades, state
// behaviours, events), samples and blends the clips, hands the root motion over, writes the pose
// and lets the IK components on its object adjust it. The controller is shared data; the playback
// (current states, times, parameters) is this animator's own.
#pragma once

#include "platform/anim/AnimationJobs.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanBodyBones.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class ModelAsset;
class Transform;

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

// One humanoid bone assigned to a node by hand (scene data), where the names do not say it.
struct HumanBoneAssignment {
  ENGINE_RECORD(HumanBoneAssignment)
  std::string bone;  // "Hips", "LeftHand" ...
  std::string node;
  static void Reflect(TypeBuilder<HumanBoneAssignment>& t);
};

class Animator : public Behaviour {
  ENGINE_TYPE(Animator, Behaviour)

 public:
  Animator();
  ~Animator() override;

  // --- scene data ----------------------------------------------------------------------------------
  // "controller": "Customer" (assets/controllers/Customer.controller); empty: no playback.
  std::shared_ptr<AnimatorController> controller;
  // The model whose clips the controller's motions name ("models/Humanoid.glb"; model templates set it).
  std::shared_ptr<ModelAsset> model;
  // Moves this object by the clips' root motion (when no root-motion handler takes it).
  bool applyRootMotion = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;
  // The node whose travel is root motion; empty: the Hips bone.
  std::string rootMotionNode;
  std::vector<HumanBoneAssignment> humanBones;

  // --- controller ---------------------------------------------------------------------------------
  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return active_; }
  // Swaps the controller at once: playback restarts in each layer's default state with the new
  // parameters at their defaults. Null stops playback; the pose stays where it was (a cut-scene
  // drives the body meanwhile).
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> next);

  // --- states ----------------------------------------------------------------------------------------
  // Both act at the start of the next pass. `layer` -1 means the first layer with such a state. An
  // unknown state logs one line (once per name) and changes nothing.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  void CrossFadeInFixedTime(const std::string& state, float seconds, int layer = -1, float fixedTimeOffset = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // The weight of the next state in the layer's cross-fade (0 when none runs).
  float TransitionWeight(int layer) const;
  int LayerCount() const;
  int GetLayerIndex(const std::string& name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- parameters -------------------------------------------------------------------------------------
  // An unknown name (or one of another type) logs one line, once per name, and changes nothing.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  // Moves the parameter toward `value` as a critically damped spring that takes about `dampTime`
  // seconds to get there, one step of `deltaTime`.
  void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // --- bones, root motion, events -------------------------------------------------------------------
  bool IsHuman();
  // The node playing that bone, or null.
  Transform* GetBoneTransform(HumanBodyBones bone);
  // Root motion of the last pass, in world space.
  Vector3 deltaPosition() const { return deltaPosition_; }
  Quaternion deltaRotation() const { return deltaRotation_; }
  // While set, each pass hands its root motion (world space) to the handler and applies none of it.
  using RootMotionHandler = std::function<void(Animator&, const Vector3& deltaPosition, const Quaternion& deltaRotation)>;
  void SetRootMotionHandler(RootMotionHandler handler) { rootMotionHandler_ = std::move(handler); }
  // Called for every event a pass passes, after the operation of the same name on this object's
  // components. Returns an id for RemoveEventListener.
  int AddEventListener(std::function<void(const AnimationEvent&)> listener);
  void RemoveEventListener(int id);

  // --- the pass -------------------------------------------------------------------------------------
  // One pass of `deltaTime` seconds (already scaled by the update mode; `speed` applies on top).
  // The animator system calls it; tests may too.
  void Advance(float deltaTime);
  // Reads the node tree again (after nodes were added or removed below the object).
  void Rebind();
  // The rig as bound (tests, IK).
  const Rig& GetRig();

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Animator>& t);

 private:
  struct Motion {
    std::shared_ptr<AnimationClip> clip;
    int binding = -1;
    float speed = 1;
  };
  struct StateRuntime {
    std::vector<Motion> motions;  // one clip, or the tree's children in order
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  };
  struct Playing {
    int state = -1;
    float normalizedTime = 0;
    float previous = 0;      // normalised time before the last pass
    bool fresh = true;       // entered, not advanced yet
    bool firstPass = false;  // the last pass was its first: events at its start time fire
  };
  struct LayerRuntime {
    Playing current, next;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
    std::vector<StateRuntime> states;
    std::vector<uint8_t> mask;
    // A Play or CrossFade asked for since the last pass.
    int requestState = -1;
    float requestDuration = 0, requestOffset = 0;
    bool requestNormalized = false;
    bool hasRequest = false;
  };
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of the damped float
  };

  void EnsureBound();
  void StartController();
  int FindBinding(const std::shared_ptr<AnimationClip>& clip);
  std::shared_ptr<AnimationClip> ResolveMotion(const std::string& motion);
  void Warn(const std::string& key, const std::string& line) const;
  int ParameterIndex(const std::string& name, AnimatorParameterType type) const;
  // Queues a switch to a state by name, applied at the layer's next step (Play and cross-fades).
  void Request(const std::string& name, int layer, float duration, float offset, bool normalized);
  bool ResolveState(const std::string& name, int& layer, int& state) const;

  void StepLayer(int layerIndex, float dt);
  bool CheckTransitions(int layerIndex, const std::vector<AnimatorTransition>& list, float before, float after,
                        bool anyState);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void BeginTransition(int layerIndex, int to, float duration, float offset);
  void EnterState(int layerIndex, Playing& p);
  void ExitState(int layerIndex, const Playing& p);
  void UpdateBehaviours(int layerIndex, const Playing& p);
  void Advance(int layerIndex, Playing& p, float dt);
  float StateLength(int layerIndex, int state) const;
  bool StateLoops(int layerIndex, int state) const;
  float StateSpeed(int layerIndex, int state) const;
  void TreeWeights(int layerIndex, int state, std::vector<float>& weights) const;
  AnimatorStateInfo Info(int layerIndex, const Playing& p) const;
  void FireEvents(int layerIndex, const Playing& p, float weight);
  void FireEvent(const AnimationEvent& e);
  void SampleState(int layerIndex, const Playing& p, float weight, PoseAccumulator& acc, Vector2& travel, float& yaw,
                   float dtSeconds);
  void SolveIK();
  // The local pose of every joint just before and just after last pass's IK: IK is laid over the
  // pose, never over its own earlier result, also on joints nothing else writes.
  std::vector<JointPose> beforeIK_, afterIK_;
  void PlayOperation(std::string state) { Play(state); }
  void SetTriggerOperation(std::string name) { SetTrigger(name); }

  std::shared_ptr<AnimatorController> active_;
  // A swap asked for from inside a pass (an event, a state behaviour) waits for the pass to end.
  bool inPass_ = false;
  bool swapPending_ = false;
  std::shared_ptr<AnimatorController> pendingSwap_;
  bool bound_ = false;
  bool started_ = false;
  Rig rig_;
  std::vector<ClipBinding> bindings_;
  std::map<const AnimationClip*, int> bindingOf_;
  std::vector<uint8_t> written_, writtenMorphs_;
  std::vector<LayerRuntime> layers_;
  std::vector<ParamValue> params_;
  std::vector<int> humanBoneJoint_;  // joint per humanoid bone, -1 when none
  int rootJoint_ = -1;
  Pose rest_, layerPose_, finalPose_, scratch_;
  PoseAccumulator acc_;
  Vector3 deltaPosition_{0, 0, 0};
  Quaternion deltaRotation_{1, 0, 0, 0};
  RootMotionHandler rootMotionHandler_;
  std::vector<std::pair<int, std::function<void(const AnimationEvent&)>>> eventListeners_;
  int nextListenerId_ = 1;
  mutable std::set<std::string> warned_;
  std::vector<std::string> loadProblems_;
};

}  // namespace engine

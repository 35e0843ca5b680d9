// Controller assets: the parameters, layers, states, blend trees and transitions an animator plays,
// as data (assets/controllers/NAME.controller, JSON; the format is in docs/animation.md). One
// controller serves every animator that names it; each animator keeps its own playback.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int to = -1;                 // state index in the layer
  float duration = 0.25f;      // seconds of cross-fade
  float offset = 0;            // normalised time the target starts at
  bool hasExitTime = false;
  float exitTime = 1;          // normalised time of the source state
  std::vector<AnimatorCondition> conditions;
};

// A clip named by the model the animator plays ("Walk"), or by a model file ("models/X.glb#Walk").
struct BlendChild {
  std::string motion;
  float threshold = 0;        // 1D trees
  Vector2 position{0, 0};     // 2D trees
  float speed = 1;
};

struct BlendTree {
  int dimensions = 1;  // 1: by one float over thresholds; 2: freeform over positions
  int parameterX = -1, parameterY = -1;
  std::vector<BlendChild> children;
};

// A state behaviour as the file writes it; the animator makes its own object from it.
struct BehaviourSpec {
  std::string type;
  nlohmann::json fields;
};

struct AnimatorState {
  std::string name;
  std::string motion;  // a single clip, or empty with a tree
  bool hasTree = false;
  BlendTree tree;
  float speed = 1;
  int speedParameter = -1;  // a float parameter multiplying the speed
  int loop = -1;            // -1: as the clip says; 0 / 1: as the state says
  std::vector<AnimatorTransition> transitions;
  std::vector<BehaviourSpec> behaviours;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  // Bones (humanoid names or node names) this layer drives, each with everything below it; empty:
  // the whole body. Layers above the first override the ones below where their mask lets them.
  std::vector<std::string> mask;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(const std::string& name) const;
  // -1 when the layer has no state of that name.
  int FindState(int layer, const std::string& name) const;

  // Reads a controller file's text. Problems are added to `problems` ("LABEL: where: what") and
  // skipped; null only when the text is not a controller at all.
  static std::shared_ptr<AnimatorController> FromJson(const std::string& text, const std::string& label,
                                                      std::vector<std::string>& problems);
  // The loader behind AssetDatabase::Load<AnimatorController>: assets/controllers/NAME.controller.
  static std::shared_ptr<AnimatorController> LoadNamed(const std::string& name, std::string* error);
};

}  // namespace engine

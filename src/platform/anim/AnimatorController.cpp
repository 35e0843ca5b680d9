// Reading controller files: parameters, layers, states, trees and transitions, with every problem
// named by layer and state and skipped, never fatal.
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/scene/SceneCatalog.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Turns controller JSON into an AnimatorController, replacing names by list indexes on the way.
// LoadNamed finds the file and passes its text to FromJson, which parses it and runs one Parser
// over the result. Parameters are read before layers, and a layer's states before its transitions,
// because trees, conditions and transitions look up indexes in what has been read so far. Checks
// that report a failure add a line to the caller's problem list, which LoadNamed logs, and reading
// usually goes on with the next entry.
class Parser {
 public:
  Parser(const std::string& label, std::vector<std::string>& problems) : label_(label), problems_(problems) {}

  // Returns null only when the top level is not an object. With other reported problems the caller
  // still gets a controller, so a non-null result does not mean the problem list is empty.
  std::shared_ptr<AnimatorController> Parse(const Json& doc) {
    if (!doc.is_object()) {
      Problem("", "expected an object with \"parameters\" and \"layers\"");
      return nullptr;
    }
    auto out = std::make_shared<AnimatorController>();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      // An unknown key is reported and otherwise ignored. "controller" is accepted here, but its
      // value is not read.
      if (it.key() != "controller" && it.key() != "parameters" && it.key() != "layers")
        Problem("", "unknown key \"" + it.key() + "\"");
    }
    if (auto p = doc.find("parameters"); p != doc.end()) ReadParameters(*p, *out);
    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array() || layers->empty()) {
      Problem("", "needs \"layers\": a list with at least one layer");
      // The controller returned here has its parameters but no layers, so callers cannot count on
      // layer 0 being there.
      return out;
    }
    for (size_t i = 0; i < layers->size(); ++i) ReadLayer((*layers)[i], i, *out);
    return out;
  }

 private:
  // Joins file, place and message with colons: label "controllers/A.controller", where "layer Base
  // Layer: state Idle" and what "defined twice" give "controllers/A.controller: layer Base Layer:
  // state Idle: defined twice". An empty `where` leaves out the middle part and its colon.
  void Problem(const std::string& where, const std::string& what) {
    problems_.push_back(label_ + (where.empty() ? "" : ": " + where) + ": " + what);
  }

  void ReadParameters(const Json& list, AnimatorController& c) {
    if (!list.is_array()) {
      Problem("parameters", "must be a list");
      return;
    }
    for (const Json& p : list) {
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
        Problem("parameters", "each parameter needs a \"name\"");
        continue;
      }
      AnimatorParameter param;
      param.name = p["name"].get<std::string>();
      const std::string type = p.value("type", "Float");
      if (type == "Float") {
        param.type = AnimatorParameterType::Float;
      } else if (type == "Int") {
        param.type = AnimatorParameterType::Int;
      } else if (type == "Bool") {
        param.type = AnimatorParameterType::Bool;
      } else if (type == "Trigger") {
        param.type = AnimatorParameterType::Trigger;
      } else {
        Problem("parameter " + param.name, "unknown type \"" + type + "\" (Float, Int, Bool, Trigger)");
        // The parameter is left out entirely, so each condition that names it is then reported as
        // using an unknown parameter.
        continue;
      }
      if (auto d = p.find("default"); d != p.end()) {
        // A boolean default sets only defaultBool; the float and int defaults keep their initial
        // values.
        if (d->is_boolean()) {
          param.defaultBool = d->get<bool>();
        } else if (d->is_number()) {
          // A number fills all three defaults, whatever the declared type. 2.7 gives float 2.7,
          // int 2 (the cast cuts toward zero) and bool true; 0 gives 0, 0 and false.
          param.defaultFloat = d->get<float>();
          param.defaultInt = static_cast<int>(d->get<double>());
          param.defaultBool = param.defaultFloat != 0;
        }
      }
      // The lookup sees only the parameters accepted so far, so the first valid definition wins
      // and a later one is dropped, even if its type differs.
      if (c.FindParameter(param.name) >= 0) {
        Problem("parameter " + param.name, "defined twice");
        continue;
      }
      // The position in this vector is the parameter's identity: conditions, trees and
      // speedParameter store it as an index. Reordering or removing entries after parsing would
      // make them point at other parameters.
      c.parameters.push_back(std::move(param));
    }
  }

  void ReadLayer(const Json& l, size_t index, AnimatorController& c) {
    const std::string where = "layer " + std::to_string(index);
    AnimatorLayer layer;
    if (!l.is_object()) {
      Problem(where, "must be an object");
      // An empty layer takes the broken one's place, so the layers after it keep the index they
      // have in the file. Skipping it would turn layer 2 into layer 1.
      c.layers.push_back(std::move(layer));
      return;
    }
    // A layer without a name gets one from its position: "Base Layer" for index 0, "Layer 2" for
    // index 2.
    layer.name = l.value("name", index == 0 ? std::string("Base Layer") : "Layer " + std::to_string(index));
    if (auto w = l.find("weight"); w != l.end() && w->is_number()) layer.weight = w->get<float>();
    if (auto m = l.find("mask"); m != l.end()) {
      if (m->is_array()) {
        for (const Json& b : *m) {
          if (b.is_string()) layer.mask.push_back(b.get<std::string>());
        }
      } else {
        Problem(where, "\"mask\" must be a list of bone names");
      }
    }
    auto states = l.find("states");
    if (states == l.end() || !states->is_array()) {
      Problem("layer " + layer.name, "needs \"states\": a list");
      // The layer is kept for its index here too, with its name, weight and mask but no states.
      c.layers.push_back(std::move(layer));
      return;
    }
    for (const Json& s : *states) {
      AnimatorState state;
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        Problem("layer " + layer.name, "each state needs a \"name\"");
        continue;
      }
      state.name = s["name"].get<std::string>();
      const std::string at = "layer " + layer.name + ": state " + state.name;
      for (const AnimatorState& other : layer.states) {
        // The duplicate is still stored, so it takes up an index. ReadTransitions and FindState
        // stop at the first match and so resolve the name to the earlier state.
        if (other.name == state.name) Problem(at, "defined twice; the first one is used");
      }
      ReadState(s, at, c, state);
      layer.states.push_back(std::move(state));
    }
    // Transitions once every state of the layer is known.
    for (size_t i = 0; i < states->size() && i < layer.states.size(); ++i) {
      const Json& s = (*states)[i];
      const std::string at = "layer " + layer.name + ": state " + layer.states[i].name;
      if (auto t = s.find("transitions"); t != s.end()) ReadTransitions(*t, at, c, layer, layer.states[i].transitions);
    }
    // Any-state transitions go through the same checks as a state's own, and their targets are
    // likewise looked up in this layer only.
    if (auto t = l.find("anyStateTransitions"); t != l.end())
      ReadTransitions(*t, "layer " + layer.name + ": any state", c, layer, layer.anyStateTransitions);
    if (auto d = l.find("defaultState"); d != l.end()) {
      int found = -1;
      if (d->is_string()) {
        for (size_t i = 0; i < layer.states.size(); ++i) {
          if (layer.states[i].name == d->get<std::string>()) found = static_cast<int>(i);
        }
      }
      if (found < 0) {
        // dump() prints any JSON value, so a default state of the wrong kind, such as 3, is named
        // in the message as well. The layer then keeps the defaultState it was constructed with.
        Problem("layer " + layer.name, "default state " + d->dump() + " is not one of its states");
      } else {
        layer.defaultState = found;
      }
    }
    c.layers.push_back(std::move(layer));
  }

  void ReadState(const Json& s, const std::string& at, const AnimatorController& c, AnimatorState& state) {
    // A key read below must also be listed here, or every state that uses it is reported. The
    // check only reports: a state with a misspelt key still loads, without that setting.
    static const char* const kKeys[] = {"name", "motion", "blendTree", "speed", "speedParameter",
                                        "loop", "transitions", "behaviours"};
    for (auto it = s.begin(); it != s.end(); ++it) {
      bool known = false;
      for (const char* k : kKeys) known = known || it.key() == k;
      if (!known) Problem(at, "unknown key \"" + it.key() + "\"");
    }
    if (auto m = s.find("motion"); m != s.end() && m->is_string()) state.motion = m->get<std::string>();
    if (auto t = s.find("blendTree"); t != s.end()) ReadTree(*t, at, c, state);
    // Asks whether the key is there as well as whether the motion is empty, so a state written
    // with "motion": "" holds still without a message. A state whose tree was rejected and that
    // has no "motion" gets this line after the tree's own.
    if (state.motion.empty() && !state.hasTree && !s.contains("motion"))
      Problem(at, "has neither \"motion\" nor \"blendTree\" (it holds the pose still)");
    if (auto v = s.find("speed"); v != s.end() && v->is_number()) state.speed = v->get<float>();
    if (auto v = s.find("speedParameter"); v != s.end() && v->is_string()) {
      // If the name does not fit, the state is kept and speedParameter becomes -1.
      state.speedParameter = FloatParameter(c, v->get<std::string>(), at);
    }
    // Written only for a boolean, so a missing key leaves the initial value of AnimatorState in
    // place instead of forcing 0.
    if (auto v = s.find("loop"); v != s.end() && v->is_boolean()) state.loop = v->get<bool>() ? 1 : 0;
    if (auto b = s.find("behaviours"); b != s.end()) {
      if (!b->is_array()) {
        Problem(at, "\"behaviours\" must be a list");
      } else {
        for (const Json& entry : *b) {
          if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Problem(at, "each behaviour needs a \"type\"");
            continue;
          }
          BehaviourSpec spec;
          spec.type = entry["type"].get<std::string>();
          // Copies the whole entry and then removes "type", leaving only the behaviour's own
          // settings: {"type": "T", "delay": 2} is stored as type "T" with fields {"delay": 2}.
          spec.fields = entry;
          spec.fields.erase("type");
          state.behaviours.push_back(std::move(spec));
        }
      }
    }
  }

  // Returns the parameter's index, or -1 after reporting a name that is unknown or of another
  // type. With parameters Speed (Float) and Jump (Trigger), "Speed" gives 0 and "Jump" gives -1.
  // Callers store the -1 and carry on, so code using such an index must test it first.
  int FloatParameter(const AnimatorController& c, const std::string& name, const std::string& at) {
    const int p = c.FindParameter(name);
    if (p < 0 || c.parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
      Problem(at, "\"" + name + "\" is not a float parameter");
      return -1;
    }
    return p;
  }

  // Builds the tree in a local and moves it into the state only at the end, so each early return
  // leaves hasTree and the state's tree untouched. A parameter that fails FloatParameter does not
  // reject the tree; its index is then -1.
  void ReadTree(const Json& t, const std::string& at, const AnimatorController& c, AnimatorState& state) {
    if (!t.is_object()) {
      Problem(at, "\"blendTree\" must be an object");
      return;
    }
    BlendTree tree;
    const std::string type = t.value("type", "1D");
    if (type == "2D") {
      tree.dimensions = 2;
      auto params = t.find("parameters");
      if (params == t.end() || !params->is_array() || params->size() != 2 || !(*params)[0].is_string() ||
          !(*params)[1].is_string()) {
        Problem(at, "a 2D tree needs \"parameters\": [X, Y]");
        return;
      }
      tree.parameterX = FloatParameter(c, (*params)[0].get<std::string>(), at);
      tree.parameterY = FloatParameter(c, (*params)[1].get<std::string>(), at);
    } else if (type == "1D") {
      if (!t.contains("parameter") || !t["parameter"].is_string()) {
        Problem(at, "a 1D tree needs \"parameter\"");
        return;
      }
      tree.parameterX = FloatParameter(c, t["parameter"].get<std::string>(), at);
    } else {
      Problem(at, "unknown tree type \"" + type + "\" (1D or 2D)");
      return;
    }
    auto children = t.find("children");
    if (children == t.end() || !children->is_array() || children->empty()) {
      Problem(at, "the tree needs \"children\"");
      return;
    }
    for (const Json& ch : *children) {
      if (!ch.is_object() || !ch.contains("motion") || !ch["motion"].is_string()) {
        Problem(at, "each tree child needs a \"motion\"");
        // Only this child is skipped, so a child's index in the tree can differ from its place in
        // the file.
        continue;
      }
      BlendChild child;
      child.motion = ch["motion"].get<std::string>();
      child.threshold = ch.value("threshold", 0.0f);
      if (auto p = ch.find("position"); p != ch.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() &&
                                        (*p)[1].is_number()) {
        child.position = {(*p)[0].get<float>(), (*p)[1].get<float>()};
      } else if (tree.dimensions == 2) {
        // The child is still added, at its initial position. A 1D tree needs no position, so
        // nothing is reported there.
        Problem(at, "2D tree child " + child.motion + " needs \"position\": [x, y]");
      }
      child.speed = ch.value("speed", 1.0f);
      tree.children.push_back(std::move(child));
    }
    // Compares neighbours and only reports; the children are not sorted. Equal thresholds pass,
    // and 0, 3, 1, 2 gives one message, for the step from 3 to 1.
    if (tree.dimensions == 1) {
      for (size_t i = 1; i < tree.children.size(); ++i) {
        if (tree.children[i].threshold < tree.children[i - 1].threshold)
          Problem(at, "tree thresholds must rise from child to child");
      }
    }
    state.hasTree = true;
    state.tree = std::move(tree);
  }

  void ReadTransitions(const Json& list, const std::string& at, const AnimatorController& c, const AnimatorLayer& layer,
                       std::vector<AnimatorTransition>& out) {
    if (!list.is_array()) {
      Problem(at, "\"transitions\" must be a list");
      return;
    }
    for (const Json& t : list) {
      if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
        Problem(at, "each transition needs \"to\": STATE");
        continue;
      }
      AnimatorTransition tr;
      const std::string to = t["to"].get<std::string>();
      // Testing tr.to in the loop condition ends the search at the first state of that name. It
      // relies on a new transition starting with a negative `to`, which also marks "not found"
      // below.
      for (size_t i = 0; i < layer.states.size() && tr.to < 0; ++i) {
        if (layer.states[i].name == to) tr.to = static_cast<int>(i);
      }
      if (tr.to < 0) {
        Problem(at, "transition to unknown state \"" + to + "\"");
        continue;
      }
      // A negative duration becomes 0 and a missing one 0.25. Offset and exitTime are taken as
      // written, with no range check.
      tr.duration = std::max(0.0f, t.value("duration", 0.25f));
      tr.offset = t.value("offset", 0.0f);
      tr.hasExitTime = t.value("hasExitTime", false);
      tr.exitTime = t.value("exitTime", 1.0f);
      // A transition with a broken condition is dropped whole: without it, it would fire at once.
      bool broken = false;
      if (auto conds = t.find("conditions"); conds != t.end() && conds->is_array()) {
        // ReadCondition stands left of the || so that it runs for every condition. With the
        // operands swapped, the first broken condition would short-circuit the rest and their
        // problems would go unreported.
        for (const Json& cond : *conds) broken = !ReadCondition(cond, at + " -> " + to, c, tr) || broken;
      }
      if (broken) continue;
      if (!tr.hasExitTime && tr.conditions.empty()) {
        Problem(at + " -> " + to, "a transition without conditions needs \"hasExitTime\": true; dropped");
        continue;
      }
      out.push_back(std::move(tr));
    }
  }

  // Appends to the transition only when every check has passed; false means a problem was reported
  // and tr is unchanged. The caller uses that to drop the transition.
  bool ReadCondition(const Json& cond, const std::string& at, const AnimatorController& c, AnimatorTransition& tr) {
    if (!cond.is_object() || !cond.contains("parameter") || !cond["parameter"].is_string()) {
      Problem(at, "each condition needs a \"parameter\"");
      return false;
    }
    AnimatorCondition out;
    const std::string name = cond["parameter"].get<std::string>();
    out.parameter = c.FindParameter(name);
    if (out.parameter < 0) {
      Problem(at, "condition on unknown parameter \"" + name + "\"");
      return false;
    }
    const AnimatorParameterType type = c.parameters[static_cast<size_t>(out.parameter)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // The default mode follows the parameter's type: a condition naming only a Trigger means If,
    // and one naming only a Float means Greater with threshold 0.
    const std::string mode = cond.value("mode", flag ? "If" : "Greater");
    if (mode == "If") {
      out.mode = AnimatorConditionMode::If;
    } else if (mode == "IfNot") {
      out.mode = AnimatorConditionMode::IfNot;
    } else if (mode == "Greater") {
      out.mode = AnimatorConditionMode::Greater;
    } else if (mode == "Less") {
      out.mode = AnimatorConditionMode::Less;
    } else if (mode == "Equals") {
      out.mode = AnimatorConditionMode::Equals;
    } else if (mode == "NotEqual") {
      out.mode = AnimatorConditionMode::NotEqual;
    } else {
      Problem(at, "unknown condition mode \"" + mode + "\" (If, IfNot, Greater, Less, Equals, NotEqual)");
      return false;
    }
    const bool flagMode = out.mode == AnimatorConditionMode::If || out.mode == AnimatorConditionMode::IfNot;
    // Rejects mismatches both ways: Greater on a Bool as well as If on a Float.
    if (flag != flagMode) {
      Problem(at, "mode " + mode + " does not suit parameter \"" + name + "\"");
      return false;
    }
    // Bool and Trigger were already turned away by the check above, so this one stops Float
    // parameters.
    if ((out.mode == AnimatorConditionMode::Equals || out.mode == AnimatorConditionMode::NotEqual) &&
        type != AnimatorParameterType::Int) {
      Problem(at, "Equals and NotEqual need an Int parameter");
      return false;
    }
    // Kept as a float for Int parameters too, without rounding, so 2.5 stays 2.5.
    out.threshold = cond.value("threshold", 0.0f);
    tr.conditions.push_back(out);
    return true;
  }

  std::string label_;
  // A reference to the caller's list, which must outlive the parser. FromJson keeps to this by
  // using a temporary Parser within one statement.
  std::vector<std::string>& problems_;
};

}  // namespace

// Exact, case-sensitive match that returns the first hit or -1. The parser also calls it while the
// list is still growing, which is how duplicates are found.
int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The index counts within that one layer and means nothing in another. A layer out of range gives
// -1, as does an unknown name; here layer -1 does not mean "search them all".
int AnimatorController::FindState(int layer, const std::string& name) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Returns null for text that does not parse and for a top level that is not an object, with one
// line added to `problems` in either case. The list is appended to, not cleared, so one list can
// gather the problems of several files.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text, const std::string& label,
                                                                 std::vector<std::string>& problems) {
  Json doc;
  try {
    doc = Json::parse(text, nullptr, true, true);
  } catch (const std::exception& e) {
    problems.push_back(label + ": invalid JSON: " + e.what());
    return nullptr;
  }
  return Parser(label, problems).Parse(doc);
}

std::shared_ptr<AnimatorController> AnimatorController::LoadNamed(const std::string& name, std::string* error) {
  std::string file = name;
  // rfind with position 0 tests for a prefix only. "Customer" becomes "controllers/Customer" here
  // and "controllers/Customer.controller" on the next line, while a name already in that full form
  // passes through both unchanged.
  if (file.rfind("controllers/", 0) != 0) file = "controllers/" + file;
  // 11 is the length of ".controller". The size test comes first so that the unsigned subtraction
  // cannot wrap.
  if (file.size() < 11 || file.compare(file.size() - 11, 11, ".controller") != 0) file += ".controller";
  std::ifstream in(SceneCatalog::AssetsRoot() / file);
  if (!in) {
    if (error) *error = "no controller \"" + name + "\" (" + file + ")";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  auto controller = FromJson(text.str(), file, problems);
  // Logged even when a controller comes back, because `error` is written only on failure and the
  // caller would otherwise not hear of entries that were skipped.
  for (const std::string& p : problems) Log::Error(p);
  if (!controller) {
    if (error) *error = problems.empty() ? file + ": not a controller" : problems.front();
    return nullptr;
  }
  return controller;
}

namespace {
// A namespace-scope object, so it is constructed during static initialisation, without an explicit
// call. The unary plus turns the captureless lambda into a plain function pointer.
const Registrar kControllerLoader(
    +[] { AssetDatabase::RegisterLoader<AnimatorController>(&AnimatorController::LoadNamed); });
}  // namespace

}  // namespace engine

// Humanoid bone names and the recognition of common rig naming.
#include "platform/anim/HumanBodyBones.h"

#include "platform/core/Registrar.h"

#include <cctype>

namespace engine {
namespace {

// Finds which node of a rig serves as each humanoid bone, and converts between bones and their
// names. MapHumanBones applies explicit pairs first, then compares normalised node names with the
// alias table for slots still at -1. This array is indexed by the enum's numeric value, so the two
// must keep the same order; both name lookups and the registered enum entries read it.
constexpr const char* kNames[kHumanBoneCount] = {
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot",
    "Spine", "Chest", "UpperChest", "Neck", "Head",
    "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
    "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw"};

// Lower case, letters and digits only, with a common side suffix ("l"/"r" after a separator) turned
// into a "left"/"right" prefix: "upper_arm.L" -> "leftupperarm", "mixamorig:LeftArm" -> "leftarm".
std::string Normalise(std::string_view raw) {
  // Cuts at the last colon, so nested namespaces go too: "a:b:Hips" leaves "Hips".
  if (auto colon = raw.rfind(':'); colon != std::string_view::npos) raw = raw.substr(colon + 1);
  std::string side;
  // More than two characters are needed so that something remains once the separator and side
  // letter are cut; "_L" alone stays as it is.
  if (raw.size() > 2) {
    const char sep = raw[raw.size() - 2];
    const char s = static_cast<char>(std::tolower(static_cast<unsigned char>(raw.back())));
    if ((sep == '.' || sep == '_' || sep == '-' || sep == ' ') && (s == 'l' || s == 'r')) {
      side = s == 'l' ? "left" : "right";
      raw = raw.substr(0, raw.size() - 2);
    }
  }
  std::string out = side;
  for (char c : raw) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Other names rigs use for each bone, already normalised; the side prefix is added for paired bones.
struct Alias {
  HumanBodyBones bone;
  std::vector<std::string> names;
};

// Built once, on the first call. The order of names within an entry is a ranking, because
// MapHumanBones stops at the first one that some node matches.
const std::vector<Alias>& Aliases() {
  static const std::vector<Alias> table = [] {
    std::vector<Alias> t = {
        {HumanBodyBones::Hips, {"hips", "pelvis", "hip"}},
        {HumanBodyBones::Spine, {"spine", "spine0", "spine00", "abdomen"}},
        {HumanBodyBones::Chest, {"chest", "spine1", "spine01"}},
        {HumanBodyBones::UpperChest, {"upperchest", "spine2", "spine02"}},
        {HumanBodyBones::Neck, {"neck"}},
        {HumanBodyBones::Head, {"head"}},
        {HumanBodyBones::Jaw, {"jaw"}},
    };
    const std::pair<HumanBodyBones, HumanBodyBones> pairs[] = {
        {HumanBodyBones::LeftUpperLeg, HumanBodyBones::RightUpperLeg},
        {HumanBodyBones::LeftLowerLeg, HumanBodyBones::RightLowerLeg},
        {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot},
        {HumanBodyBones::LeftShoulder, HumanBodyBones::RightShoulder},
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::RightUpperArm},
        {HumanBodyBones::LeftLowerArm, HumanBodyBones::RightLowerArm},
        {HumanBodyBones::LeftHand, HumanBodyBones::RightHand},
        {HumanBodyBones::LeftToes, HumanBodyBones::RightToes},
        {HumanBodyBones::LeftEye, HumanBodyBones::RightEye}};
    const std::vector<std::string> bases[] = {
        {"upperleg", "thigh", "upleg"}, {"lowerleg", "shin", "calf", "leg", "knee"}, {"foot", "ankle"},
        {"shoulder", "clavicle"},       {"upperarm", "arm"},                         {"lowerarm", "forearm"},
        {"hand", "wrist"},              {"toes", "toe", "toebase"},                  {"eye"}};
    // Row i of bases belongs to pair i, so a new pair needs its row at the same place.
    for (size_t i = 0; i < std::size(pairs); ++i) {
      Alias left{pairs[i].first, {}}, right{pairs[i].second, {}};
      for (const std::string& b : bases[i]) {
        left.names.push_back("left" + b);
        // Catches a leading side letter, which Normalise does not expand: "L_Thigh" becomes
        // "lthigh".
        left.names.push_back("l" + b);
        right.names.push_back("right" + b);
        right.names.push_back("r" + b);
      }
      t.push_back(std::move(left));
      t.push_back(std::move(right));
    }
    return t;
  }();
  return table;
}

}  // namespace

const char* HumanBoneName(HumanBodyBones bone) {
  const int i = static_cast<int>(bone);
  return i >= 0 && i < kHumanBoneCount ? kNames[i] : "";
}

// Matches exactly, case included, unlike the alias search; on false, bone is left untouched.
bool HumanBoneFromName(std::string_view name, HumanBodyBones& bone) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (name == kNames[i]) {
      bone = static_cast<HumanBodyBones>(i);
      return true;
    }
  }
  return false;
}

std::vector<int> MapHumanBones(const std::vector<std::string>& nodeNames,
                               const std::vector<std::pair<std::string, std::string>>& explicitPairs) {
  // One slot per bone, holding an index into nodeNames, or -1 while no node is found.
  std::vector<int> out(kHumanBoneCount, -1);
  auto indexOf = [&](const std::string& n) {
    for (size_t i = 0; i < nodeNames.size(); ++i) {
      if (nodeNames[i] == n) return static_cast<int>(i);
    }
    return -1;
  };
  for (const auto& [boneName, node] : explicitPairs) {
    HumanBodyBones bone;
    // An unknown bone name is skipped, and a later pair for the same bone replaces an earlier one.
    // A node that is not in the list gives -1, which leaves the bone open to the alias search
    // below.
    if (HumanBoneFromName(boneName, bone)) out[static_cast<size_t>(bone)] = indexOf(node);
  }
  std::vector<std::string> normalised;
  normalised.reserve(nodeNames.size());
  for (const std::string& n : nodeNames) normalised.push_back(Normalise(n));
  for (const Alias& a : Aliases()) {
    int& slot = out[static_cast<size_t>(a.bone)];
    // An explicit pair that found its node wins over any alias.
    if (slot >= 0) continue;
    // Earlier aliases are better names; the first node (nearest the root) with one wins.
    for (const std::string& alias : a.names) {
      // Scans all nodes for one alias before trying the next, so rank beats node order: with
      // "pelvis" at 0 and "hips" at 3, Hips gets 3. The slot test ends the scan at the first
      // match.
      for (size_t i = 0; i < normalised.size() && slot < 0; ++i) {
        if (normalised[i] == alias) slot = static_cast<int>(i);
      }
      if (slot >= 0) break;
    }
  }
  return out;
}

namespace {
// Scene data names bones as the enum does ("BoneToFollow": "RightHand").
const Registrar kHumanBoneNames(+[] {
  auto& e = EnumTable<HumanBodyBones>::Entries();
  // Cleared first so that the table holds just these names, each paired with its enum value.
  e.clear();
  for (int i = 0; i < kHumanBoneCount; ++i) e.emplace_back(kNames[i], i);
});
}  // namespace

}  // namespace engine

// The standard humanoid bone set, and how a rig's node names map onto it. Animators look bones up
// by these names so game code (IK, props held in hands, cameras on heads) works on any rig.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HumanBodyBones {
  Hips, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot,
  Spine, Chest, UpperChest, Neck, Head,
  LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm,
  LeftHand, RightHand, LeftToes, RightToes, LeftEye, RightEye, Jaw,
  LastBone
};

constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

// "Hips", "LeftUpperLeg" ... (the enum's own names).
const char* HumanBoneName(HumanBodyBones bone);
// The bone of that name (exactly as HumanBoneName writes it); false when there is none.
bool HumanBoneFromName(std::string_view name, HumanBodyBones& bone);

// Which node plays each bone: index into `nodeNames` per bone, -1 where the rig has none. Explicit
// pairs (bone name, node name) win; the rest are recognised from common naming ("Hips", "pelvis",
// "mixamorig:LeftArm", "upper_arm.L", "thigh_R" ...).
std::vector<int> MapHumanBones(const std::vector<std::string>& nodeNames,
                               const std::vector<std::pair<std::string, std::string>>& explicitPairs);

}  // namespace engine

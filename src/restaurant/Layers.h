// The physics layers the restaurant plays on. The scene's objects start on them; the aim ray acts
// only on the interactable layer, carried things sit on the held layer, and whatever is out of play
// (a filled slot, a box on its way into the bin) goes back to the default layer.
#pragma once

#include <cstdint>

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kInteractable = 6;
inline constexpr int kHeld = 7;
inline constexpr uint32_t Bit(int layer) { return 1u << layer; }
}  // namespace layers

// Generational slots behind every handle the engine hands out (Ref<T> to scene objects, Tween to
// tweens): a handle is a slot index and the slot's generation when it was filled. Freeing a slot
// bumps its generation, so an old handle reads as empty even after the slot is reused.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace slot_detail {
template <class T>
T* Raw(T* p) {
  return p;
}
template <class T>
T* Raw(const std::unique_ptr<T>& p) {
  return p.get();
}
}  // namespace slot_detail

// `V` is what a slot holds: a raw pointer (the pool does not own it) or a unique_ptr (it does).
// Slot 0 is never filled, so index 0 always means "nothing".
template <class V>
class SlotPool {
 public:
  using Pointer = decltype(slot_detail::Raw(std::declval<const V&>()));

  struct Key {
    uint32_t index = 0;
    uint32_t generation = 0;
  };

  SlotPool() { slots_.emplace_back(); }

  // Puts `value` into a free slot (the most recently freed first) and returns its key.
  Key Insert(V value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[index].value = std::move(value);
    return {index, slots_[index].generation};
  }

  // What the key's slot holds while the generation matches; null otherwise.
  Pointer Get(uint32_t index, uint32_t generation) const {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? slot_detail::Raw(s.value) : nullptr;
  }

  // Slot count, slot 0 included; At(i) is what slot i holds now (null when empty). For walks over
  // everything live, in slot order.
  size_t Size() const { return slots_.size(); }
  Pointer At(size_t index) const { return slot_detail::Raw(slots_[index].value); }

  // True when slot `index` holds exactly `item`.
  template <class P>
  bool Holds(uint32_t index, const P* item) const {
    return index != 0 && index < slots_.size() && slot_detail::Raw(slots_[index].value) == item;
  }

  // Empties the slot (destroying an owned value), moves its generation on and recycles it.
  void Release(uint32_t index) {
    if (index == 0 || index >= slots_.size()) return;
    Slot& s = slots_[index];
    s.value = V{};
    ++s.generation;
    free_.push_back(index);
  }

  // Empties every slot without moving generations on: for tearing a whole pool down.
  void ClearValues() {
    for (Slot& s : slots_) s.value = V{};
  }

 private:
  struct Slot {
    V value{};
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace engine

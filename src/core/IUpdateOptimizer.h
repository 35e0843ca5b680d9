// Objects whose per-frame (or per-physics-step) work the game manager drives from its tick lists.
#pragma once

class IUpdateOptimizer {
 public:
  virtual ~IUpdateOptimizer() = default;
  // Adds this object's TickUpdate to GameManager's tick list (twice added, twice ticked).
  virtual void AddUpdate() = 0;
  // Removes the last equal entry; nothing when there is none.
  virtual void RemoveUpdate() = 0;
  virtual void TickUpdate() = 0;
};

class IFixedUpdateOptimizer {
 public:
  virtual ~IFixedUpdateOptimizer() = default;
  virtual void AddFixedUpdate() = 0;
  virtual void RemoveFixedUpdate() = 0;
  virtual void FixedTickUpdate() = 0;
};

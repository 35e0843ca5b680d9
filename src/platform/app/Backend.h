// The presentation backend the runner drives: a window with GL, an offscreen surface, or nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/app/RunOptions.h"

namespace engine {

class World;

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the window or surface. False with a reason when it cannot.
  virtual bool Init(const RunOptions& options, std::string& error) = 0;
  // Turns platform events into queued input; false once the user closed the window.
  virtual bool PumpEvents() = 0;
  // Draws the current world and shows it.
  virtual void Render(World& world) = 0;
  // Writes the last rendered frame as PNG.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  // Whether frames follow the wall clock (a window) rather than a fixed step (headless, offscreen).
  virtual bool RealTime() const = 0;
};

// The backend for non-headless runs is provided by the rendering module.
using BackendFactory = std::function<std::unique_ptr<Backend>(const RunOptions&)>;
void SetBackendFactory(BackendFactory factory);
BackendFactory GetBackendFactory();

}  // namespace engine

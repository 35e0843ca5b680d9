// burgercorner: parses the command line, registers the game's types and runs the game.
#include <cstdio>

#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/device/Application.h"
#include "platform/app/RunOptions.h"
#include "platform/app/Runner.h"

int main(int argc, char** argv) {
  engine::RunOptions options;
  bool help = false;
  std::string error;
  if (!engine::ParseRunOptions(argc, argv, options, help, error)) {
    std::fprintf(stderr, "burgercorner: %s\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs(engine::RunOptionsHelp(), stdout);
    return 0;
  }
  bc::RegisterEverything();
  // Headless runs play into the recorder and never launch a browser.
  engine::Audio::Configure(options);
  engine::Application::Configure(options);
  return engine::RunGame(options, bc::GameHooks());
}

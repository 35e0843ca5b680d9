// burgercorner: parses the command line, registers the game's types and runs the game.
#include <cstdio>

#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/device/Application.h"
#include "platform/app/RunOptions.h"
#include "platform/app/Runner.h"
#include "platform/model/GltfImporter.h"
#include "platform/model/ModelViewer.h"
#include "platform/render/Mesh.h"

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
  engine::ApplyRunOptions(options);
  // The game makes one GL context for its whole run, so a mesh's upload is all it needs of its
  // normals, texture coordinates and colours.
  engine::Mesh::SetReleaseSurfaceAfterUpload(true);
  engine::RunHooks hooks = bc::GameHooks();
  if (!options.viewModel.empty()) {
    // The model viewer replaces the game's first scene; a file it cannot use ends the run here.
    std::string why;
    if (!engine::GltfImporter::ImportFile(options.viewModel, options.viewModel, &why) &&
        !engine::GltfImporter::LoadNamed(options.viewModel, &why)) {
      std::fprintf(stderr, "burgercorner: %s\n", why.c_str());
      return 1;
    }
    hooks.startScene = [file = options.viewModel, anim = options.viewAnim](engine::World& world, const std::string&) {
      std::string error;
      if (engine::ModelViewer::Open(world, file, anim, error)) return true;
      std::fprintf(stderr, "burgercorner: %s\n", error.c_str());
      return false;
    };
  }
  return engine::RunGame(options, hooks);
}

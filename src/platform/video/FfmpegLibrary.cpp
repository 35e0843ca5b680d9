// Opening FFmpeg's libraries by the names of the versions the headers describe.
#include "platform/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::ff {
namespace {

Library g_library;   // what the video code calls through
Library g_found;     // filled while loading, copied over once complete
bool g_loaded = false;
std::string g_error;

// The file names of the versions compiled against: what the linker would have asked for.
std::string Soname(const char* base, int major) { return std::string(base) + ".so." + std::to_string(major); }

void LoadOnce() {
  struct {
    const char* file;
    int major;
    void* handle = nullptr;
  } libs[] = {
      {"libavutil", LIBAVUTIL_VERSION_MAJOR},
      {"libswresample", LIBSWRESAMPLE_VERSION_MAJOR},
      {"libswscale", LIBSWSCALE_VERSION_MAJOR},
      {"libavcodec", LIBAVCODEC_VERSION_MAJOR},
      {"libavformat", LIBAVFORMAT_VERSION_MAJOR},
  };
  enum { Util, Resample, Scale, Codec, Format };
  for (auto& l : libs) {
    const std::string name = Soname(l.file, l.major);
    l.handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
      const char* why = dlerror();
      g_error = "cannot open " + name + (why ? std::string(": ") + why : std::string());
      return;
    }
  }
#define BC_FF_RESOLVE(lib, name)                                                      \
  g_found.name = reinterpret_cast<decltype(g_found.name)>(dlsym(libs[lib].handle, #name)); \
  if (!g_found.name) {                                                                \
    g_error = std::string("no ") + #name + " in " + libs[lib].file;                  \
    return;                                                                           \
  }
  BC_FF_FUNCTIONS(BC_FF_RESOLVE)
#undef BC_FF_RESOLVE
  // The libraries stay open for the rest of the run.
  g_library = g_found;
  g_loaded = true;
}

}  // namespace

bool Load(std::string* error) {
  static std::once_flag once;
  std::call_once(once, LoadOnce);
  if (!g_loaded && error) *error = g_error;
  return g_loaded;
}

const Library& Loaded() { return g_library; }

}  // namespace engine::ff

// SDL window, GL context, event pump, presentation and screenshots.
#include "platform/window/SdlBackend.h"

#include "platform/app/ResidentMemory.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/GpuResources.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/SdlInput.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {
// Opens an SDL window with an OpenGL 3.3 core context and draws the world into a framebuffer of
// its own, from which the frame is copied to the window or read back as pixels. Init builds
// window, context, renderer and framebuffers in that order, and the destructor takes down as much
// of it as exists. PumpEvents passes on focus, pause and quit, and carries a new window size to
// the framebuffers and to Screen. Render draws at that size, through a multisampled buffer when
// there is one. Offscreen runs take the same path but stop short of the copy to the window.
SDL_Window* g_window = nullptr;  // for the orientation hook, which is a plain function

void ResizeWindow(int width, int height) {
  if (g_window && width > 0 && height > 0) SDL_SetWindowSize(g_window, width, height);
}

// Screen is told of the new state only when SDL made the switch, so a refusal leaves its record as
// it was. The desktop kind of full screen keeps the display's own resolution.
void SetWindowFullScreen(bool on) {
  if (!g_window) return;
  if (SDL_SetWindowFullscreen(g_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    Screen::NoteFullScreen(on);
  } else {
    Log::Warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
  }
}
}  // namespace

// Holds the SDL and GL handles. Zero or null means not created, and the two `Started` flags tell
// which subsystems were brought up; the destructor relies on both to clean up after an Init that
// failed partway.
struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<gl::GlRenderer> renderer;
  SdlInput input;
  // The frame: a colour texture (blue, green, red, alpha in memory, the layout the software
  // rasteriser's fast paths write) and a depth and stencil buffer.
  GLuint framebuffer = 0, colorTexture = 0, depthBuffer = 0;
  // At the high quality level the frame is drawn multisampled here and resolved into `framebuffer`.
  GLuint msFramebuffer = 0, msColor = 0, msDepth = 0;
  int samples = 0;
  int framebufferWidth = 0, framebufferHeight = 0;
  bool minimised = false;
  bool videoStarted = false;
  bool padsStarted = false;
  RenderQuality quality = RenderQuality::High;  // the level the framebuffers are made for
  int maxSamples = 0;

  bool MakeFramebuffer(int w, int h) {
    // An unchanged size keeps both framebuffers, so a change of sample count alone has to go
    // through MakeMultisampled directly.
    if (framebuffer && w == framebufferWidth && h == framebufferHeight) return true;
    if (framebuffer) {
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteTextures(1, &colorTexture);
      glDeleteRenderbuffers(1, &depthBuffer);
    }
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // The unsized format takes the layout of the data given.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    framebufferWidth = w;
    framebufferHeight = h;
    // Asked before the multisampled buffer is made, because the check looks at whichever
    // framebuffer is bound at that moment.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    MakeMultisampled(w, h);
    return complete;
  }

  // `msFramebuffer` stands for all three objects. The names go back to 0, which makes a second
  // call harmless and tells Render to draw straight into `framebuffer`.
  void DropMultisampled() {
    if (!msFramebuffer) return;
    glDeleteFramebuffers(1, &msFramebuffer);
    const GLuint rbs[] = {msColor, msDepth};
    glDeleteRenderbuffers(2, rbs);
    msFramebuffer = msColor = msDepth = 0;
  }

  // A driver that refuses the samples leaves the frame single-sampled.
  void MakeMultisampled(int w, int h) {
    DropMultisampled();
    // Neither 0 nor 1 sample would smooth anything, so no second buffer is made and the old one
    // stays dropped.
    if (samples < 2) return;
    glGenRenderbuffers(1, &msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &msFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (!complete) {
      Log::Warning("renderer: no " + std::to_string(samples) + "x multisampled framebuffer; drawing without");
      DropMultisampled();
      // Keeps later resizes from trying again and repeating the warning; the count is set anew
      // when the quality level changes.
      samples = 0;
    }
  }

  // Reports the size in pixels, which on a high-density display differs from the window's: a
  // 1280x720 window at double scale has 2560x1440 pixels. The input gets both sizes. If SDL gives
  // no drawable size, the window's is used.
  void Sizes(int& w, int& h) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) {
      w = ww;
      h = wh;
    }
    input.SetSizes(ww, wh, w, h);
  }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

SdlBackend::~SdlBackend() {
  if (impl_->context) {
    // Deleting GL objects acts on the current context, so this one is made current first, and
    // everything that owns such objects goes before the context does.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    impl_->renderer.reset();
    impl_->DropMultisampled();
    if (impl_->framebuffer) {
      glDeleteFramebuffers(1, &impl_->framebuffer);
      glDeleteTextures(1, &impl_->colorTexture);
      glDeleteRenderbuffers(1, &impl_->depthBuffer);
    }
    GpuResources::EndContext();
    SDL_GL_DeleteContext(impl_->context);
  }
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  // The hooks are plain functions that reach the window through this pointer, so they are unhooked
  // together with it.
  if (g_window == impl_->window) {
    g_window = nullptr;
    Screen::SetResizeHandler(nullptr);
    Screen::SetFullScreenHandler(nullptr);
  }
  impl_->input.ClosePads();  // before their subsystem goes
  if (impl_->padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Brings everything up and returns false with a reason in `error` at the first step that fails. It
// undoes nothing itself; the destructor does, so a backend whose Init failed only has to be
// destroyed.
bool SdlBackend::Init(const RunOptions& options, std::string& error) {
  offscreen_ = options.offscreen;
  if (offscreen_) {
    // Must be chosen before SDL starts its video: no X server or Wayland needed at all.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  impl_->videoStarted = true;
  // Game controllers are welcome but never required.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    impl_->padsStarted = true;
    impl_->input.OpenPresentPads();
  } else {
    Log::Debug(std::string("input: no game controllers: ") + SDL_GetError());
  }
  // SDL reads these attributes when the window and the context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Drawing goes to our own framebuffer; the window's needs no depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen && !offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int w = options.windowWidth > 0 ? options.windowWidth : 1280;
  const int h = options.windowHeight > 0 ? options.windowHeight : 720;
  impl_->window =
      SDL_CreateWindow("Burger Corner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!impl_->window) {
    error = std::string("SDL window: ") + SDL_GetError();
    return false;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  // The version comes as major times ten plus minor: 3.3 is 33, and a driver with 3.1 gives 31,
  // which the message splits into "3.1".
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  // An interval of -1 asks for adaptive sync, where a late frame is shown at once instead of
  // waiting for the next refresh. Drivers without it refuse, and plain sync is used. Offscreen
  // runs do not wait at all.
  if (!offscreen_ && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (offscreen_) SDL_GL_SetSwapInterval(0);
  GpuResources::BeginContext();

  impl_->renderer = std::make_unique<gl::GlRenderer>();
  if (!impl_->renderer->Init(error)) return false;
  const std::string glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const RenderQuality quality = ChooseRenderQuality(options.quality, glRenderer);
  SetRenderQuality(quality);
  SetAutomaticRenderQuality(quality);
  impl_->quality = quality;
  {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    impl_->maxSamples = static_cast<int>(maxSamples);
  }
  // At most four samples, or fewer if the driver's limit is lower: a limit of 8 gives 4, a limit
  // of 2 gives 2. At other levels the count stays 0 and no multisampled buffer is made.
  if (quality == RenderQuality::High) impl_->samples = std::min(4, impl_->maxSamples);
  Log::Debug(std::string("renderer: quality ") + RenderQualityName(quality) +
             (impl_->samples > 1 ? ", " + std::to_string(impl_->samples) + "x multisampling" : ""));
  impl_->Sizes(width_, height_);
  if (!impl_->MakeFramebuffer(width_, height_)) {
    error = "cannot make a framebuffer of " + std::to_string(width_) + "x" + std::to_string(height_);
    return false;
  }
  Screen::SetSize(width_, height_);
  // The software driver's shader compiler is a library of some 100 MB whose start (its own set-up,
  // the context's, the first programs) runs through half of its code once. Those pages go back
  // now; what compiling later runs is read back in from the file as it is needed.
  if (const size_t released = ResidentMemory::ReleaseCleanPagesOf("libLLVM"); released > 0) {
    Log::Debug("memory: " + std::to_string(released / (1024 * 1024)) +
               " MB of the shader compiler's start-up code let go");
  }
  // The window is published only now that every step that can fail is past, so the hooks are not
  // installed for a backend whose Init failed.
  g_window = impl_->window;
  Screen::SetResizeHandler(&ResizeWindow);
  Screen::NoteFullScreen(options.fullscreen && !offscreen_);
  if (!offscreen_) Screen::SetFullScreenHandler(&SetWindowFullScreen);
  Log::Debug(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
             reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return true;
}

bool SdlBackend::PumpEvents() {
  // The splash asks the device never to dim; on a desktop that is the screen saver.
  const bool wantAwake = Screen::NeverSleep();
  // The two values are opposites when all is well, so equal ones mean a change is due: wanting to
  // stay awake while the saver is enabled disables it. SDL is thus called only on a change, not
  // each frame.
  if (wantAwake == static_cast<bool>(SDL_IsScreenSaverEnabled())) {
    if (wantAwake) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
  SDL_Event e;
  bool running = true;
  bool resized = false;
  // A quit is only remembered here, and the rest of the queue is still handled. A negative `focus`
  // or `pause` means the event says nothing about it.
  while (SDL_PollEvent(&e)) {
    const SdlEventOutcome out = impl_->input.Apply(e);
    if (out.quit) running = false;
    if (out.resized) resized = true;
    World* world = World::CurrentOrNull();
    if (out.focus >= 0 && world) world->SendApplicationFocus(out.focus == 1);
    // The pause is sent only when the state really changes, so several events for one minimising
    // reach the world once.
    if (out.pause >= 0 && world && impl_->minimised != (out.pause == 1)) {
      impl_->minimised = out.pause == 1;
      world->SendApplicationPause(impl_->minimised);
    }
  }
  // Done once after the loop, so a drag that queues many size events rebuilds the framebuffers
  // once per call, at the latest size. A size of zero or one equal to the present one changes
  // nothing.
  if (resized) {
    int w = 0, h = 0;
    impl_->Sizes(w, h);
    if (w > 0 && h > 0 && (w != width_ || h != height_)) {
      width_ = w;
      height_ = h;
      impl_->MakeFramebuffer(width_, height_);
      Screen::SetSize(width_, height_);
    }
  }
  return running;
}

void SdlBackend::Render(World& world) {
  // The quality level can change in play (the settings): multisampling follows it.
  if (CurrentRenderQuality() != impl_->quality) {
    impl_->quality = CurrentRenderQuality();
    impl_->samples = impl_->quality == RenderQuality::High ? std::min(4, impl_->maxSamples) : 0;
    // MakeFramebuffer would return early here, as the size is the same. With a count of 0 this
    // just drops the multisampled buffer.
    impl_->MakeMultisampled(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
  }
  if (impl_->msFramebuffer) {
    impl_->renderer->RenderFrame(world, impl_->msFramebuffer, width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, impl_->framebuffer);
    // This copy resolves the samples of each pixel into one colour. GL requires both rectangles to
    // be of equal size for that, which holds because the two buffers are made together. Only
    // colour is copied, so the depth of a multisampled frame does not reach `framebuffer`.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
  } else {
    impl_->renderer->RenderFrame(world, impl_->framebuffer, width_, height_);
  }
  if (offscreen_) {
    // Nothing is shown, so nothing would make the driver finish the frame; finishing here keeps
    // offscreen runs honest about what a frame costs.
    glFinish();
    return;
  }
  // Binding 0 as the target means the window's back buffer, which the swap then shows.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(impl_->window);
}

// Reads the last frame from `framebuffer` and not from the window, so it works offscreen and after
// a swap, and gets the resolved picture when multisampling is on. It returns false, with the
// arguments untouched, before a framebuffer exists. Rows come in GL's order, the bottom one first.
bool SdlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!impl_->framebuffer) return false;
  width = width_;
  height = height_;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->framebuffer);
  // Rows of four-byte pixels are always a multiple of four long, so this alignment adds no padding
  // and the buffer size above is exact.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

bool SdlBackend::Screenshot(const std::string& path, std::string& error) {
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!ReadPixels(pixels, w, h)) {
    error = "cannot read the frame back";
    return false;
  }
  return ImageCodec::WritePng(path, w, h, pixels.data(), true, &error);
}

// This and the three switches below go straight to the renderer, so they may be called only once
// Init has created it.
const gl::FrameStats& SdlBackend::LastStats() const { return impl_->renderer->LastStats(); }
void SdlBackend::SetVeilMixing(bool on) { impl_->renderer->SetVeilMixing(on); }
void SdlBackend::SetHiddenMasking(bool on) { impl_->renderer->SetHiddenMasking(on); }
void SdlBackend::SetStillSceneReuse(bool on) { impl_->renderer->SetStillSceneReuse(on); }

// Only stores a factory. No window is opened until Init is called on the backend it makes, and
// that is also where the run options are used.
void RegisterWindowBackend() {
  SetBackendFactory([](const RunOptions&) { return std::make_unique<SdlBackend>(); });
}

}  // namespace engine

/*
 * Opens the SDL window and its GL context, turns SDL events into engine input and runs the drawing
 * passes, all through one State object that the Front methods share. Open builds that State as a
 * local and hands it to the Front only once every step has worked, so a non-null state_ means a
 * complete window. A frame goes PollInput, Render, then Present, with SaveScreenshot between the
 * last two because it reads the back buffer. Two coordinate systems meet here: window points from
 * the top left and drawable pixels from the lower left.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/window/Gl.h"
#include "engine/window/ScenePass.h"
#include "engine/window/TextCache.h"
#include "engine/window/UiPass.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace Engine::Window {
namespace {

// The GL driver and the display libraries that SDL loads are unloaded again (at SDL_Quit, at exit)
// before the leak check of a sanitized build runs, which then finds what they still held with no
// name to tell it by. Kept loaded until the process ends, what they hold stays reachable.
int KeepLoaded(struct dl_phdr_info* info, size_t, void*) {
  // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads nothing new:
  // the call only adds RTLD_NODELETE to a library that is already in the process.
  if (info->dlpi_name && *info->dlpi_name) (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  // Zero tells dl_iterate_phdr to go on to the next library.
  return 0;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

std::string DefaultFontPath() {
#ifdef SWERVIX_DEFAULT_FONT
  // A build can replace the path with this macro, which must expand to a string. Neither branch
  // checks that the file exists.
  return SWERVIX_DEFAULT_FONT;
#else
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
}

struct Front::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdl = false, ttf = false;
  bool vsync = false;
  bool closed = false;
  // Window sizes are in points and drawable sizes in pixels. They differ on high-density displays,
  // so input has to be scaled from one to the other.
  int windowWidth = 0, windowHeight = 0;
  int drawableWidth = 0, drawableHeight = 0;

  GLuint vao = 0;  // core profile: a bound vertex array for every draw
  GLuint white = 0;
  FlatBatch flat;
  ScenePass scene;
  UiPass ui;
  std::unique_ptr<TextCache> text;
  std::unique_ptr<TextureCache> textures = std::make_unique<TextureCache>();
  int draws = 0;

  // The mouse holds the primary pointer while its left button is down; space holds it too.
  bool mouseHeld = false, spaceHeld = false;
  Vector2 mouse;
  SDL_FingerID fingers[Input::MAX_POINTERS] = {};
  // An entry of fingers means something only while the matching flag here is true, as released
  // slots keep their old ID.
  bool fingerUsed[Input::MAX_POINTERS] = {};

  // Also runs for a State that Open gave up on halfway, so each step is guarded by the handle or
  // flag that its setup left behind. The order is the reverse of setup: GL objects, context,
  // window, then the libraries.
  ~State() {
    if (context) {
      // GL objects go while their context is current.
      text.reset();
      textures.reset();
      flat.Destroy();
      if (white) glDeleteTextures(1, &white);
      if (vao) glDeleteVertexArrays(1, &vao);
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    dl_iterate_phdr(&KeepLoaded, nullptr);  // also what was loaded since the window opened
    if (ttf) TTF_Quit();
    if (sdl) SDL_Quit();
  }

  // Must run whenever the window or the engine's idea of the screen changes: ToScreen, the finger
  // positions, Render and SaveScreenshot all rely on the sizes kept here.
  void MeasureSize() {
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // The engine's screen is the drawable surface; the whole window is safe to draw in.
    Application::SetScreenSize(drawableWidth, drawableHeight);
    Application::SetSafeArea({0, 0, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)});
  }

  // Window points (top-left origin) to engine pixels (lower-left origin), at the point's centre.
  Vector2 ToScreen(float x, float y) const {
    // With a 540x960 window on a 1080x1920 drawable both scales are 2, so point (0, 0) becomes
    // pixel (1, 1919): half a point in from the left and half a point down from the top. A zero
    // window size falls back to a scale of 1 instead of dividing by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1;
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1;
    return {(x + 0.5f) * sx, (static_cast<float>(windowHeight) - y - 0.5f) * sy};
  }

  void HoldPrimary() {
    if (mouseHeld && spaceHeld) return;  // already held by the other
    Input::PressPointer(0, mouse.x, mouse.y);
  }
  // The caller clears its own flag first. Otherwise that flag would look like the other holder and
  // the pointer would stay pressed.
  void LetGoPrimary() {
    if (mouseHeld || spaceHeld) return;  // still held by the other
    Input::ReleasePointer(0);
  }

  // Finds the pointer index of a finger, and with claim set gives a new finger the lowest free
  // one. While the mouse or space is held the search starts at 1, so a first finger then becomes
  // pointer 1. Returns -1 when no index is free, or when an unknown finger moves or lifts.
  int FingerSlot(SDL_FingerID id, bool claim) {
    for (int i = 0; i < Input::MAX_POINTERS; ++i) {
      if (fingerUsed[i] && fingers[i] == id) return i;
    }
    if (!claim) return -1;
    // The primary pointer is the mouse's while it holds it.
    for (int i = (mouseHeld || spaceHeld) ? 1 : 0; i < Input::MAX_POINTERS; ++i) {
      if (!fingerUsed[i]) {
        fingerUsed[i] = true;
        fingers[i] = id;
        return i;
      }
    }
    return -1;
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MeasureSize();
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // touch arrives as fingers
        mouse = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        // Without a hold only the stored position changes. It is still needed, since a later press
        // of space puts the pointer there.
        if (mouseHeld || spaceHeld) Input::MovePointer(0, mouse.x, mouse.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        mouse = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (!mouseHeld) {
          HoldPrimary();
          mouseHeld = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        mouse = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (mouseHeld) {
          // The pointer is moved before it is released, so the release happens where the button
          // came up and not at the last motion event.
          Input::MovePointer(0, mouse.x, mouse.y);
          mouseHeld = false;
          LetGoPrimary();
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window from the top left, so they scale
        // straight to drawable pixels with y flipped: y 0.25 on a height of 1920 becomes 1440.
        const Vector2 at{event.tfinger.x * static_cast<float>(drawableWidth),
                         (1 - event.tfinger.y) * static_cast<float>(drawableHeight)};
        // Only a finger going down may claim a slot. One that found none is ignored until it
        // lifts, because its later events find no slot either.
        const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        if (event.type == SDL_FINGERDOWN) Input::PressPointer(slot, at.x, at.y);
        if (event.type == SDL_FINGERMOTION) Input::MovePointer(slot, at.x, at.y);
        if (event.type == SDL_FINGERUP) {
          Input::MovePointer(slot, at.x, at.y);
          Input::ReleasePointer(slot);
          // The slot is freed only after the release has been sent, and can then go to another
          // finger.
          fingerUsed[slot] = false;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat would otherwise send Escape presses over and over while the key is held.
        if (event.key.repeat) break;
        const bool down = event.type == SDL_KEYDOWN;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
          if (down) {
            Input::PressKey(Input::KeyCode::Escape);
          } else {
            Input::ReleaseKey(Input::KeyCode::Escape);
          }
        } else if (event.key.keysym.sym == SDLK_SPACE && down != spaceHeld) {
          if (down) {
            HoldPrimary();
            spaceHeld = true;
          } else {
            // Cleared before the call, as LetGoPrimary does nothing while either flag is set.
            spaceHeld = false;
            LetGoPrimary();
          }
        }
        break;
      }
      default:
        break;
    }
  }
};

// Defined here and not in the header because the unique_ptr member needs the complete State type
// to destroy it.
Front::Front() = default;
Front::~Front() = default;

std::string Front::Open(const FrontOptions& options) {
  if (state_) return "the window is already open";
  if (!HasDisplay()) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (play headless without --window)";
  // Every early return below destroys this local and with it whatever was already set up. The
  // error text is built before that happens, so the cleanup cannot overwrite it.
  auto state = std::make_unique<State>();
  // Touches come as fingers only; the mouse is the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The game saves when it closes; the window must not take the process down with a signal first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
  state->sdl = true;
  if (TTF_Init() != 0) return std::string("cannot start the font renderer: ") + TTF_GetError();
  state->ttf = true;

  // The attributes must be set before the window is created, since SDL uses them to choose its
  // pixel format and then the context version.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!state->window) return std::string("cannot open a window: ") + SDL_GetError();
  state->context = SDL_GL_CreateContext(state->window);
  if (!state->context) return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
  // Creating the context has loaded the GL driver by now, so this pass catches it.
  dl_iterate_phdr(&KeepLoaded, nullptr);
  // True only when vsync was asked for and the driver accepted it. A refusal is not an error;
  // Front::vsync() reports it.
  state->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  glGenVertexArrays(1, &state->vao);
  glBindVertexArray(state->vao);
  const uint8_t white[4] = {255, 255, 255, 255};
  state->white = UploadTexture(1, 1, white);
  std::string error;
  if (!state->flat.Create(error)) return "cannot build the window's shaders: " + error;
  state->text = std::make_unique<TextCache>(options.fontPath.empty() ? DefaultFontPath() : options.fontPath);
  // Gives the engine its screen size before Open returns, so code that runs before the first
  // PollInput sees the real one.
  state->MeasureSize();
  state_ = std::move(state);
  return {};
}

bool Front::isOpen() const { return state_ != nullptr; }

bool Front::PollInput() {
  if (!state_) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) state_->Handle(event);
  // Also after a reset of the engine's facts between runs.
  if (Application::screenWidth() != state_->drawableWidth || Application::screenHeight() != state_->drawableHeight) {
    state_->MeasureSize();
  }
  // Nothing sets closed back to false, so once the window was closed each later call returns false
  // as well.
  return !state_->closed;
}

void Front::Render() {
  if (!state_) return;
  State& s = *state_;
  // The scene goes first because the UI is drawn over it, and because its result is the
  // view-projection that world-space canvases need.
  const auto camera = s.scene.Draw(s.drawableWidth, s.drawableHeight, s.flat, s.white, *s.text);
  s.ui.Draw(s.drawableWidth, s.drawableHeight, camera, s.flat, s.white, *s.text, *s.textures);
  s.draws = s.scene.draws() + s.ui.draws();
  // The caches end their frame after both passes, as the scene and the UI share the text cache.
  s.text->EndFrame();
  s.textures->EndFrame();
}

std::string Front::SaveScreenshot(const std::string& path) {
  if (!state_) return "no window";
  const int w = state_->drawableWidth, h = state_->drawableHeight;
  // The width is widened to size_t first, so the product is not computed in int.
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  // The back buffer holds the frame only until Present: its content is undefined after a swap.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Opaque, and rows from the top as PNG keeps them.
  std::vector<uint8_t> rows(pixels.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // GL returns the bottom row first. With a height of 3, output row 0 comes from row 2 and row 2
    // from row 0.
    std::memcpy(rows.data() + static_cast<size_t>(y) * stride, pixels.data() + static_cast<size_t>(h - 1 - y) * stride, stride);
  }
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  // The PNG is encoded into memory through the callback, as the writer is built without file
  // access.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, rows.data(), static_cast<int>(stride))) {
    return "cannot encode the screenshot";
  }
  const std::filesystem::path target(path);
  std::filesystem::path temp = target;
  // The temporary file sits beside the target, so the rename stays on one file system and readers
  // never see a half-written image. The process ID keeps two processes from sharing a name.
  temp += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closed before the check, so that an error while flushing the last bytes is noticed too.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return "cannot write the screenshot " + path + ": " + std::strerror(errno);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return "cannot write the screenshot " + path + ": " + ec.message();
  }
  return {};
}

void Front::Present() {
  if (state_) SDL_GL_SwapWindow(state_->window);
}

bool Front::vsync() const { return state_ && state_->vsync; }
int Front::drawableWidth() const { return state_ ? state_->drawableWidth : 0; }
int Front::drawableHeight() const { return state_ ? state_->drawableHeight : 0; }
int Front::draws() const { return state_ ? state_->draws : 0; }

// Undoes the scaling and flip of ToScreen: with a 540x960 window on a 1080x1920 drawable, pixel
// (1, 1919) gives (0.5, 0.5), which lies inside point (0, 0). Without a window or a drawable size
// the input comes back unchanged.
Vector2 Front::ScreenToWindow(Vector2 screen) const {
  if (!state_ || state_->drawableWidth <= 0 || state_->drawableHeight <= 0) return screen;
  const State& s = *state_;
  const float sx = static_cast<float>(s.windowWidth) / static_cast<float>(s.drawableWidth);
  const float sy = static_cast<float>(s.windowHeight) / static_cast<float>(s.drawableHeight);
  return {screen.x * sx, static_cast<float>(s.windowHeight) - screen.y * sy};
}

}  // namespace Engine::Window

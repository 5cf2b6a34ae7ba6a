#pragma once
// The window front: an SDL2 window with an OpenGL 3.3 core context that draws what the engine's
// render and UI models hold, and feeds the mouse, touch and keys into the engine's input. It only
// reads the models: the frame loop is the game's own, and the front runs around each of its frames
// (input before, drawing after). Main thread.
#include <memory>
#include <string>

#include "engine/Math.h"

namespace Engine::Window {

struct FrontOptions {
  int width = 540;  // the window's size in screen points
  int height = 960;
  std::string title = "Swervix";
  std::string fontPath;  // empty: the default font
  bool vsync = true;     // asked for; the driver may refuse
};

// The default font's file (DejaVu Sans, from Debian's fonts-dejavu-core).
std::string DefaultFontPath();

class Front {
 public:
  Front();
  ~Front();
  Front(const Front&) = delete;
  Front& operator=(const Front&) = delete;

  // Empty on success, else one line: "no display: ..." when there is none to open a window on.
  std::string Open(const FrontOptions& options);
  bool isOpen() const;

  // Takes the queued window events: pointer and key changes go to the engine's input, and the
  // engine's screen size and safe area follow the window. False once the window was closed.
  bool PollInput();
  // Draws the frame (the 3D pass, then the UI pass) into the back buffer.
  void Render();
  // The frame just rendered as a PNG (written through a temporary file); empty or why not.
  std::string SaveScreenshot(const std::string& path);
  // Shows what Render drew.
  void Present();

  // Whether presenting waits for the display (swap control granted).
  bool vsync() const;
  int drawableWidth() const;
  int drawableHeight() const;
  // Draw calls of the last Render.
  int draws() const;
  // The window position (screen points from the top left) of an engine screen point (pixels from
  // the lower left): where a synthesized mouse event must land to reach that point.
  Vector2 ScreenToWindow(Vector2 screen) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Engine::Window

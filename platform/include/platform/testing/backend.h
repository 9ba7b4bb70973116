// The seams between the platform core and what it runs on. The core owns the
// drawing state, key state, pacing and lists; a backend only carries out
// finished primitives and reports events. The programs never see this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/testing/plot_point.h"

namespace plat {

// The drawing state as set (unclamped); backends clamp when they draw.
struct DrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1.0f;
  int blend = 1;  // 1 mask, 3 alpha blending
  float rotation = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Opens the window (or offscreen target) with a client area of width x height.
  virtual bool Open(const std::string& title, int width, int height) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Clear(int r, int g, int b) = 0;
  // Corner (x, y); negative sizes extend left / up; rotated and scaled about the corner.
  virtual void DrawRect(float x, float y, float w, float h, const DrawState& st) = 0;
  // Plots, each in its own colour and alpha, drawn in order one over another;
  // rotation and scale do not apply, the blend mode is st's.
  virtual void DrawPoints(const PlotPoint* points, size_t count, const DrawState& st) = 0;
  // 8x16 font, top left at (x, y), rotated and scaled about it.
  virtual void DrawText(const std::string& utf8, float x, float y, const DrawState& st) = 0;
  // The frame's handle at (x, y), rotated and scaled about the handle, tinted.
  virtual void DrawImage(const TImage& image, int frame, float x, float y,
                         const DrawState& st) = 0;
  virtual void Present() = 0;
  // A new caption for the open window.
  virtual void SetTitle(const std::string& title) { (void)title; }
  // The back buffer as 0xAARRGGBB, row by row; false if this backend keeps no pixels.
  virtual bool ReadPixels(std::vector<uint32_t>& out) {
    (void)out;
    return false;
  }
};

// Reports window and key events into the core (plat::input below).
class EventSource {
 public:
  virtual ~EventSource() = default;
  virtual void Pump() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the system started, wrapping at 2^32.
  virtual uint32_t Now() = 0;
  virtual void Sleep(uint32_t ms) = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Modal box captioned `title`. confirm: OK and Cancel, else OK only.
  // serious: warning icon, else information. Returns 1 for OK, else 0.
  virtual int Show(const std::string& title, const std::string& text, bool confirm,
                   bool serious) = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(int32_t seed) = 0;
  virtual int Int(int lo, int hi) = 0;              // lo..hi inclusive
  virtual double Double(double lo, double hi) = 0;  // [lo, hi)
};

// What ends the process (SDL: exit) or records it (headless).
class Process {
 public:
  virtual ~Process() = default;
  virtual void Terminate(int exitCode) = 0;
  // A fatal error: by default the message goes to stderr and into a warning
  // box, then Terminate(exitCode). The headless process records it instead.
  virtual void Fatal(const std::string& message, int exitCode);
};

struct Backends {
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<EventSource> events;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Dialogs> dialogs;
  std::unique_ptr<RandomSource> random;
  std::unique_ptr<Process> process;
};

// Replaces all backends and resets the core (drawing state, keys, pacing,
// title, auto-centre flag) to the state of a freshly started platform.
void InstallBackends(Backends backends);
Backends& ActiveBackends();

// The seeded generator every run uses unless a test plans its values.
std::unique_ptr<RandomSource> MakeDefaultRandom();

// Event entry points for backends (and scripted input).
namespace input {
void KeyDown(int vk, bool repeat);
void KeyUp(int vk);
void FocusLost();  // every held key is released
void CloseRequested();
}  // namespace input

}  // namespace plat

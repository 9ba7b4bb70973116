// Headless backends for tests: a manual clock, scripted keys and dialog
// answers, a random source that can play back planned values, and either a
// renderer that records every primitive or an offscreen pixel renderer.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/backend.h"

namespace plat::headless {

enum class Pixels {
  Record,     // RecordingRenderer: every primitive with its state, no pixels
  Offscreen,  // SDL software renderer on a surface: real pixels, no display
};

struct Options {
  Pixels pixels = Pixels::Record;
  uint32_t startMs = 100000;  // the manual clock's first reading
};

// Installs fresh headless backends and resets the platform core. Call at the
// start of every test (a fixture's SetUp) before the program's start-up.
void Install(const Options& options = {});

// ---- clock ----
class ManualClock : public Clock {
 public:
  uint32_t Now() override { return now; }
  void Sleep(uint32_t ms) override { now += ms; }  // sleeping advances time
  void Set(uint32_t ms) { now = ms; }
  void Advance(uint32_t ms) { now += ms; }
  uint32_t now = 100000;
};
ManualClock& TheClock();

// ---- keys and close requests (delivered into the core at once) ----
void PressKey(int vk);    // a press: down, and one hit
void ReleaseKey(int vk);
void TapKey(int vk);      // press and release
void RequestClose();
// Called at each Flip, after the present, with the count of Flips so far
// (1 for the first). Use it to script keys per frame.
void SetFrameHook(std::function<void(int64_t flipIndex)> hook);
int64_t FlipCount();

// ---- dialogs ----
struct DialogRecord {
  std::string title, text;
  bool confirm = false;
  bool serious = false;
  int answer = 0;
};
class ScriptedDialogs : public Dialogs {
 public:
  int Show(const std::string& title, const std::string& text, bool confirm,
           bool serious) override;
  std::deque<int> answers;  // next answers; when empty, OK (1) is given
  std::vector<DialogRecord> shown;
  // Called while the box is "open" (e.g. to advance the clock or press keys).
  std::function<void(const DialogRecord&)> onShow;
};
ScriptedDialogs& TheDialogs();

// ---- random numbers ----
struct RandomCall {
  bool isInt;
  double lo, hi;
  double result;
};
class PlannedRandom : public RandomSource {
 public:
  void Seed(int32_t seed) override;
  int Int(int lo, int hi) override;
  double Double(double lo, double hi) override;
  // Values handed out in order before falling back to the seeded generator.
  // A planned value is returned as it is (no range check), so tests can
  // choose exact results.
  std::deque<double> planned;
  std::vector<RandomCall> calls;
  std::vector<int32_t> seeds;
  bool record = true;

 private:
  std::unique_ptr<RandomSource> fallback_ = MakeDefaultRandom();
};
PlannedRandom& TheRandom();

// ---- rendering ----
enum class Prim { Clear, Rect, Points, Text, Image, Present };
struct DrawCall {
  Prim kind;
  DrawState state;
  float x = 0, y = 0, w = 0, h = 0;    // rect size in w/h
  std::string text;                    // Text
  const TImage* image = nullptr;       // Image
  uint64_t imageId = 0;
  int frame = 0;
  std::vector<PlotPoint> points;       // Points
  int clearR = 0, clearG = 0, clearB = 0;
};
class RecordingRenderer : public Renderer {
 public:
  bool Open(const std::string& title, int width, int height) override;
  int Width() const override { return width; }
  int Height() const override { return height; }
  void Clear(int r, int g, int b) override;
  void DrawRect(float x, float y, float w, float h, const DrawState& st) override;
  void DrawPoints(const PlotPoint* points, size_t count, const DrawState& st) override;
  void DrawText(const std::string& utf8, float x, float y, const DrawState& st) override;
  void DrawImage(const TImage& image, int frame, float x, float y,
                 const DrawState& st) override;
  void Present() override;
  void SetTitle(const std::string& t) override { title = t; }

  std::vector<DrawCall> calls;  // since the last Present (cleared by it unless keepAll)
  std::vector<DrawCall> lastFrame;  // the calls of the frame last presented
  bool keepAll = false;
  bool recordPoints = true;  // off: Points calls keep only their count in w
  int width = 0, height = 0;
  std::string title;
  int64_t presents = 0;

 private:
  size_t frameStart_ = 0;  // with keepAll: where the current frame's calls begin
};
// Drops the plots gathered and not yet drawn (a benchmark of an update alone).
void DropPlots();
// Null unless Options::pixels was Record.
RecordingRenderer* TheRecorder();
// The offscreen back buffer (0xAARRGGBB, row by row); empty when recording.
std::vector<uint32_t> ReadBackBuffer();
// The offscreen pixels as they were presented by the last Flip (a frame loop
// clears the back buffer right after it); empty when recording or before a Flip.
std::vector<uint32_t> ReadPresentedFrame();

// ---- process ----
bool TerminateCalled();
int TerminateExitCode();
// Messages passed to plat::FatalError.
const std::vector<std::string>& FatalErrors();

}  // namespace plat::headless

// The operations both programs call, under the names the programs use.
// Everything nondeterministic (clock, keys, dialogs, random numbers) and every
// pixel goes through a backend (backend.h), so tests can run any frame headless.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/list.h"

// ---- start-up -------------------------------------------------------------

namespace plat {
// Starts the platform for a real run: makes the program's own folder the
// working directory and installs the SDL backends. Returns the exit code of
// `body` (which normally never returns: programs end via TerminateProgram).
int RunProgram(int argc, char** argv, void (*body)());

// "Data\Bilder\x.png" -> "Data/Bilder/x.png" on this OS.
std::string NativePath(const std::string& path);
// The absolute path a program's file is looked for at: NativePath, resolved
// against the working directory (the program's own folder in a real run).
std::string ResolvePath(const std::string& path);

// Stops the program in order after a fatal start-up error: the message goes to
// stderr and into a warning box, then the process ends with `exitCode`.
// Headless: recorded (see headless.h) and the call returns.
// A line longer than kFatalLineChars characters is folded: after its first
// ": " (a file, then what is wrong with it), at spaces, a long path after a
// '/', the lines after the first indented; no character is left out.
void FatalError(const std::string& message, int exitCode = 1);
// SDL's X11 box measured 7 pixels a character plus 30 of margins: 100
// characters fit a 1024-pixel-wide screen even at 9 pixels a character.
constexpr size_t kFatalLineChars = 100;
}  // namespace plat

// ---- window ---------------------------------------------------------------

void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();
int OpenGraphicsWindow(int width, int height, int depth = 0, int hertz = 60, int flags = 0);
int CurrentGraphicsWidth();
int CurrentGraphicsHeight();
// Waits for the next frame slot (16, 17, 17 ms; a late frame restarts the
// pacing from its present) and presents. sync -1 is the only value used.
void Flip(int sync = -1);
void Cls();
void SetClsColor(int r, int g, int b);

// ---- drawing state (reads back exactly as set; drawing clamps) -----------

void SetColor(int r, int g, int b);
void GetCurrentColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetCurrentAlpha();
constexpr int MASKBLEND = 1;
constexpr int ALPHABLEND = 3;
void SetBlend(int mode);
int GetBlend();
void SetDrawRotation(float degrees);
float GetDrawRotation();
void SetDrawScale(float sx, float sy);
void GetDrawScale(float& sx, float& sy);

// ---- drawing --------------------------------------------------------------

void DrawImageAt(const std::shared_ptr<TImage>& image, float x, float y, int frame = 0);
void DrawRect(float x, float y, float width, float height);
void Plot(float x, float y);
// text is UTF-8; the font is 8x16 pixels, widths count characters.
void DrawTextAt(const std::string& text, float x, float y);
int TextPixelWidth(const std::string& text);
int TextPixelHeight(const std::string& text);

// ---- images (see image.h for TImage / TPixmap) ----------------------------

void SetAutoCentreHandle(int enable);
// flags -1: masked with black and filtered. Null on any failure; the reason
// (naming the file) is in plat::LastImageError().
std::shared_ptr<TImage> LoadCellImage(const std::string& path, int cellWidth, int cellHeight,
                                      int firstCell, int cellCount, int flags = -1);
std::shared_ptr<TImage> LoadImageFile(const std::string& path, int flags = -1);
TPixmap LockImageFrame(const std::shared_ptr<TImage>& image, int frame = 0, int read = 1,
                       int write = 0);
void UnlockImageFrame(const std::shared_ptr<TImage>& image, int frame = 0);
// 0xAARRGGBB; no bounds check: the caller stays inside the pixmap.
inline uint32_t ReadPixel(const TPixmap& pixmap, int x, int y) {
  return pixmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(pixmap.pitch) +
                       static_cast<size_t>(x)];
}
int ImagesOverlapTransformed(const std::shared_ptr<TImage>& image1, float x1, float y1,
                             int frame1, float rotation1, float scaleX1, float scaleY1,
                             const std::shared_ptr<TImage>& image2, float x2, float y2,
                             int frame2, float rotation2, float scaleX2, float scaleY2);
namespace plat {
const std::string& LastImageError();
}

// ---- input (Windows virtual-key codes) ------------------------------------

int IsKeyDown(int code);
int KeyHitCount(int code);
void ClearKeyState();
int TerminateRequested();

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
              Space = 32, Left = 37, Up = 38, Right = 39, Down = 40, F1 = 112, F2 = 113,
              LShift = 160, RShift = 161, LControl = 162, RControl = 163, LMenu = 164,
              RMenu = 165;
}

// ---- dialogs --------------------------------------------------------------

void Notify(const std::string& text, int serious = 0);
int Confirm(const std::string& text, int serious = 0);

// ---- process, clock, random numbers ---------------------------------------

void TerminateProgram();
int32_t ElapsedMillis();
void SeedRandom(int32_t seed);
int RandomInt(int lo, int hi);
double RandomDouble(double lo, double hi);

// ---- maths ----------------------------------------------------------------

double SinDeg(double degrees);
double CosDeg(double degrees);
double ATan2Deg(double a, double b);
double FloatMod(double a, double b);
// Toward zero; out-of-range values saturate instead of being undefined
// behaviour, NaN gives 0.
inline int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

// ---- memory ---------------------------------------------------------------

// Bytes currently held through operator new / malloc-backed allocations.
int64_t AllocatedBytes();

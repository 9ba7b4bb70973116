#include "demo.h"

#include <string>

#include "partikel.h"
#include "platform/platform.h"

int ColR, ColG, ColB;
int BgR, BgG, BgB;
int RandomColor = 1;
int32_t LastColorChange;
std::shared_ptr<TImage> Picture;

const char* const kPictureFile = "bild.png";
const char* const kHelpLine = "Random Color(Partikel): aus/an = Space";

namespace {

constexpr int kCentreX = kDemoWidth / 2;
constexpr int kCentreY = kDemoHeight / 2;

// The scan reads a fixed 400x300 area without looking at the picture's
// size, so anything smaller must stop the demo before it reads.
bool PictureUsable(const std::shared_ptr<TImage>& picture, const TPixmap& pixmap) {
  if (!picture) {
    // The loader's reason already names the file.
    const std::string& reason = plat::LastImageError();
    plat::FatalError(reason.empty() ? plat::ResolvePath(kPictureFile) + ": the picture cannot be loaded"
                                    : reason);
    return false;
  }
  if (!pixmap.pixels || pixmap.width < kDemoWidth || pixmap.height < kDemoHeight) {
    plat::FatalError(plat::ResolvePath(kPictureFile) + ": the picture is " +
                     std::to_string(pixmap.width) + "x" + std::to_string(pixmap.height) +
                     " pixels; at least " + std::to_string(kDemoWidth) + "x" +
                     std::to_string(kDemoHeight) + " are needed");
    return false;
  }
  return true;
}

int RandomChannel() { return TruncToInt(RandomDouble(50, 230)); }

}  // namespace

// One particle for every pixel that reads 0, column by column, each column
// top to bottom; the speed is the only random number drawn per particle.
void ScanPicture(const TPixmap& pixmap) {
  for (int i = 0; i < kDemoWidth; ++i) {
    for (int j = 0; j < kDemoHeight; ++j) {
      if (ReadPixel(pixmap, i, j) != 0) continue;
      Part = std::make_shared<partikel>();
      Part->x = kCentreX;
      Part->y = kCentreY;
      Part->zx = i;
      Part->zy = j;
      Part->speed = static_cast<float>(RandomDouble(4, 6));
      Part->winkel = static_cast<float>(ATan2Deg(Part->zx - Part->x, Part->zy - Part->y));
      ListAppend(ParticleList, Part);
    }
  }
}

bool ColorDecisionDue(int32_t now, int32_t last) {
  // Elapsed time as an unsigned difference: "now - 1000 >= last" in signed
  // 32-bit arithmetic overflows once the clock passes 2^31 ms.
  return static_cast<uint32_t>(now) - static_cast<uint32_t>(last) >= 1000u;
}

bool DemoStart() {
  ParticleList.reset();
  Part.reset();
  Picture.reset();
  RandomColor = 1;

  SetApplicationTitle("Jvq26# - Partikel Pellar");
  OpenGraphicsWindow(kDemoWidth, kDemoHeight, 0, 60, 0);
  SeedRandom(ElapsedMillis());

  Picture = LoadImageFile(kPictureFile, -1);
  ParticleList = MakeList<partikel>();
  const TPixmap pixmap = Picture ? LockImageFrame(Picture, 0, 1, 1) : TPixmap{};
  if (!PictureUsable(Picture, pixmap)) return false;
  ScanPicture(pixmap);
  UnlockImageFrame(Picture, 0);

  ColR = RandomChannel();
  ColG = RandomChannel();
  ColB = RandomChannel();
  BgR = RandomChannel();
  BgG = RandomChannel();
  BgB = RandomChannel();
  LastColorChange = ElapsedMillis();
  SetClsColor(BgR, BgG, BgB);
  return true;
}

bool DemoFrame() {
  Cls();
  SetColor(255, 255, 255);
  DrawTextAt(kHelpLine, 0, 0);

  // However many presses came since the last frame, the switch flips once.
  if (KeyHitCount(vk::Space) != 0) RandomColor = -RandomColor;

  if (ColorDecisionDue(ElapsedMillis(), LastColorChange)) {
    if (RandomColor > 0) {
      ColR = RandomInt(50, 230);
      ColG = RandomInt(50, 230);
      ColB = RandomInt(50, 230);
    }
    LastColorChange = ElapsedMillis();
  }

  UpdateParticles();
  Flip(-1);
  return !IsKeyDown(vk::Escape);
}

void DemoMain() {
  if (!DemoStart()) return;
  while (DemoFrame()) {
  }
}

// Loads started ahead decode on a worker thread but are handed out as a load
// made at the moment of taking: auto-centre setting, id order, last reason.
#include <thread>
#include <vector>

#include "image_test_base.h"
#include "platform/pending_image.h"
#include "platform/platform.h"

namespace {

using PendingTest = ImageFileTest;

// 6x4 in 3x2 cells, black masked out, one cell left empty.
std::vector<uint8_t> Strip() {
  std::vector<uint32_t> rgb(24, 0);
  for (int i = 0; i < 18; ++i) rgb[size_t(i)] = uint32_t(i * 0x0B0D11 + 1);
  return fixture::EncodeRgb(6, 4, rgb);
}

void ExpectSameImage(const TImage& a, const TImage& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.frameCount, b.frameCount);
  EXPECT_EQ(a.handleX, b.handleX);
  EXPECT_EQ(a.handleY, b.handleY);
  EXPECT_EQ(a.masked, b.masked);
  EXPECT_EQ(a.filtered, b.filtered);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.solid, b.solid);
  ASSERT_EQ(a.solidBox.size(), b.solidBox.size());
  for (size_t f = 0; f < a.solidBox.size(); ++f)
    EXPECT_EQ(Ends(a.solidBox[f]), Ends(b.solidBox[f])) << "frame " << f;
}

TEST_F(PendingTest, TakingGivesWhatALoadWouldGiveThen) {
  const std::string path = Write("strip.png", Strip());
  const struct {
    const char* what;
    bool whole;
    int flags;
  } cases[] = {{"cells", false, -1}, {"cells unmasked", false, 2}, {"whole file", true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::ResetImageState();
    plat::PendingImage ahead = c.whole ? plat::StartImageFileLoad(path, c.flags)
                                       : plat::StartCellImageLoad(path, 3, 2, 0, 4, c.flags);
    // Set after the start: what counts is the setting when taken.
    SetAutoCentreHandle(1);
    auto direct = c.whole ? LoadImageFile(path, c.flags) : LoadCellImage(path, 3, 2, 0, 4, c.flags);
    auto taken = ahead.Take();
    ASSERT_TRUE(direct && taken) << plat::LastImageError();
    EXPECT_EQ(plat::LastImageError(), "");
    ExpectSameImage(*taken, *direct);
    EXPECT_GT(taken->id, direct->id);
  }
}

// Loads of one batch share a thread, one after another; each, taken in any
// order, gives what its own load would give then, a failure's reason too.
// Loads left untaken are waited for and dropped.
TEST_F(PendingTest, EachLoadOfABatchGivesWhatItsOwnLoadWouldGive) {
  const std::string path = Write("strip.png", Strip());
  const std::vector<plat::CellLoad> loads = {
      {path, 3, 2, 0, 4, -1}, {dir_ + "/missing.png", 3, 2, 0, 4, -1}, {path, 6, 4, 0, 1, 2}};
  std::vector<plat::PendingImage> batch = plat::StartCellImageLoads(loads);
  ASSERT_EQ(batch.size(), loads.size());
  SetAutoCentreHandle(1);
  for (size_t i = loads.size(); i-- > 0;) {
    SCOPED_TRACE(i);
    const plat::CellLoad& l = loads[i];
    auto direct =
        LoadCellImage(l.path, l.cellWidth, l.cellHeight, l.firstCell, l.cellCount, l.flags);
    const std::string reason = plat::LastImageError();
    auto taken = batch[i].Take();
    EXPECT_EQ(plat::LastImageError(), reason);
    ASSERT_EQ(!taken, !direct);
    if (direct) ExpectSameImage(*taken, *direct);
  }
  EXPECT_EQ(plat::StartCellImageLoads(loads).size(), loads.size());  // dropped untaken
}

TEST_F(PendingTest, IdsFollowTheOrderOfTaking) {
  const std::string path = Write("strip.png", Strip());
  plat::PendingImage first = plat::StartImageFileLoad(path);
  plat::PendingImage second = plat::StartImageFileLoad(path);
  auto b = second.Take();
  auto a = first.Take();
  ASSERT_TRUE(a && b);
  EXPECT_LT(b->id, a->id);
}

TEST_F(PendingTest, ASecondTakeFails) {
  plat::PendingImage ahead = plat::StartImageFileLoad(Write("strip.png", Strip()));
  EXPECT_TRUE(ahead.Take());
  EXPECT_FALSE(ahead.Take());
  EXPECT_FALSE(plat::LastImageError().empty());
}

// Loads on several threads at once: each thread sees its own reasons.
TEST_F(PendingTest, ConcurrentLoadsKeepTheirOwnReasons) {
  const std::string good = Write("strip.png", Strip());
  std::vector<std::thread> threads;
  std::vector<int> mixedUp(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const std::string missing = dir_ + "/absent" + std::to_string(t) + ".png";
      for (int i = 0; i < 50; ++i) {
        LoadImageFile(missing);
        if (plat::LastImageError() != missing + ": file not found") ++mixedUp[size_t(t)];
        LoadImageFile(good);
        if (!plat::LastImageError().empty()) ++mixedUp[size_t(t)];
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(mixedUp, std::vector<int>(4, 0));
}

}  // namespace

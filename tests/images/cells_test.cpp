// Strips are cut row by row from the top left, handles follow the auto-centre
// switch, and each frame gets its overlap mask and the image a unique id.
#include <unistd.h>

#include <filesystem>

#include "image_test_base.h"
#include "platform/platform.h"
#include "platform/testing/image_data.h"

namespace {

// A 7x5 strip of 2x2 cells: 3 per row, 2 rows (the last column and row are
// spare). Every pixel tells its cell: 0xFF000000 | cell << 16 | x << 8 | y.
std::vector<uint8_t> NumberedCells() {
  // The strip is 7 wide and 5 high, stored row by row, so pixel (x, y) sits at index y * 7 + x.
  std::vector<uint32_t> rgb(7 * 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      // Cells are numbered across each row of three, then down: (4, 3) gives (3 / 2) * 3 + 4 / 2 =
      // 5. The spare column x = 6 and spare row y = 4 get 0xEE, which no cell uses.
      const int cell = (x < 6 && y < 4) ? (y / 2) * 3 + x / 2 : 0xEE;
      // The low byte always has 0x80 set, so even the top-left texel of cell 0 is not pure black;
      // cell 4 at (1, 1) gives 0x040181. No alpha is packed here, yet reads come back opaque.
      rgb[size_t(y) * 7 + x] = uint32_t(cell << 16 | (x % 2) << 8 | (y % 2) | 0x80);
    }
  return fixture::EncodeRgb(7, 5, rgb);
}

using CellsTest = ImageFileTest;

TEST_F(CellsTest, CellsRunRowByRowFromTheFirstAsked) {
  // The arguments are a 2x2 cell, first cell 2 and 4 frames. Cell 2 ends row 0, so frame 1 wraps
  // to cell 3 at the start of the second row.
  auto image = LoadCellImage(Write("cells.png", NumberedCells()), 2, 2, 2, 4, -1);
  ASSERT_TRUE(image) << plat::LastImageError();
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 2);
  ASSERT_EQ(image->frameCount, 4);
  for (int frame = 0; frame < 4; ++frame) {
    const TPixmap pixmap = LockImageFrame(image, frame);
    EXPECT_EQ(pixmap.width, 2);
    EXPECT_EQ(pixmap.height, 2);
    // Frame f holds cell f + 2. For example, frame 1 at (1, 0) reads 0xFF030180.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(ReadPixel(pixmap, x, y),
                  0xFF000000u | uint32_t((frame + 2) << 16 | x << 8 | y | 0x80))
            << "frame " << frame << " at " << x << "," << y;
  }
}

TEST_F(CellsTest, AllCellsThatFitCanBeTaken) {
  const std::string path = Write("cells.png", NumberedCells());
  // 7x5 fits only 3 whole 2x2 cells across and 2 down, so 6 is the most a strip can hold.
  EXPECT_TRUE(LoadCellImage(path, 2, 2, 0, 6, -1));
  EXPECT_FALSE(LoadCellImage(path, 2, 2, 0, 7, -1));
  // The message names the file, its size, how many cells of that size fit and how many the request
  // needed.
  EXPECT_EQ(plat::LastImageError(), path + ": 7x5 holds 6 cells of 2x2, 7 needed");
}

TEST_F(CellsTest, FramesOutsideTheStripLockToNothing) {
  auto image = LoadCellImage(Write("cells.png", NumberedCells()), 2, 2, 0, 3, -1);
  ASSERT_TRUE(image);
  // An index equal to frameCount, a negative index and a null image all lock to a null pixel
  // pointer instead of failing.
  EXPECT_EQ(LockImageFrame(image, 3).pixels, nullptr);
  EXPECT_EQ(LockImageFrame(image, -1).pixels, nullptr);
  EXPECT_EQ(LockImageFrame(nullptr, 0).pixels, nullptr);
}

TEST_F(CellsTest, AWholeFileIsOneFrame) {
  // Without cell sizes the whole file is one frame, spare column and row included.
  auto image = LoadImageFile(Write("cells.png", NumberedCells()), -1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 7);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(image->frameCount, 1);
  // (6, 4) is in the spare corner: cell 0xEE with x % 2 = 0 and y % 2 = 0, giving 0xFFEE0080.
  EXPECT_EQ(ReadPixel(LockImageFrame(image), 6, 4), 0xFFEE0080u);
}

// One load with the auto-centre switch set to autoCentre, and the handle it should get.
struct HandleCase {
  int autoCentre;
  int cellW, cellH;
  float handleX, handleY;
};
// Names each case in gtest's output by its switch and cell size.
void PrintTo(const HandleCase& c, std::ostream* os) {
  *os << "auto " << c.autoCentre << ", cell " << c.cellW << "x" << c.cellH;
}

class HandleTest : public ImageFileTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleTest, HandleSitsAtTheCellCentreOnlyWhenAutoCentred) {
  const HandleCase& c = GetParam();
  // A uniform 8x6 file is used because only the handle is checked, not the texels.
  const std::string path = Write("cells.png", fixture::EncodeRgb(8, 6, std::vector<uint32_t>(48, 1)));
  // The switch is set before the load because the handle is fixed when the image is made.
  SetAutoCentreHandle(c.autoCentre);
  auto image = LoadCellImage(path, c.cellW, c.cellH, 0, 1, -1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->handleX, c.handleX);
  EXPECT_EQ(image->handleY, c.handleY);
}

// Off leaves the handle at 0, 0. On, it is half the cell with no rounding: 7x5 gives 3.5, 2.5 and
// 1x1 gives 0.5, 0.5. A switch value of 5 counts as on too.
INSTANTIATE_TEST_SUITE_P(Cases, HandleTest,
                         ::testing::Values(HandleCase{0, 4, 6, 0, 0}, HandleCase{1, 4, 6, 2, 3},
                                           HandleCase{1, 7, 5, 3.5f, 2.5f},
                                           HandleCase{1, 1, 1, 0.5f, 0.5f},
                                           HandleCase{5, 8, 6, 4, 3}));

TEST_F(CellsTest, AutoCentreAppliesToLaterLoadsAndResetsWithThePlatform) {
  const std::string path = Write("cells.png", NumberedCells());
  auto before = LoadCellImage(path, 2, 2, 0, 1, -1);
  SetAutoCentreHandle(1);
  auto after = LoadCellImage(path, 2, 2, 0, 1, -1);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(before->handleX, 0.0f);
  // A 2x2 cell centred gives a handle of 1. The image loaded before the switch keeps its 0.
  EXPECT_EQ(after->handleX, 1.0f);
  plat::ResetImageState();
  // Resetting the platform's image state turns auto-centre off again for later loads.
  EXPECT_EQ(LoadCellImage(path, 2, 2, 0, 1, -1)->handleX, 0.0f);
}

TEST_F(CellsTest, FlagBitsSelectMaskingAndFiltering) {
  const std::string path = Write("cells.png", NumberedCells());
  const struct {
    int flags;
    bool masked, filtered;
  } cases[] = {{-1, true, true}, {0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const auto& c : cases) {
    auto image = LoadImageFile(path, c.flags);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->data->masked, c.masked) << "flags " << c.flags;
    EXPECT_EQ(image->data->filtered, c.filtered) << "flags " << c.flags;
  }
}

TEST_F(CellsTest, OverlapMaskMarksAlphaFrom128PerFrame) {
  // The alphas 0x7F and 0x80 lie either side of the solid threshold, and 0xFF and 0x00 are the
  // extremes.
  const std::vector<uint32_t> argb = {0x7F123456, 0x80123456, 0xFF000000, 0x00FFFFFF};
  // Two 2x1 frames: frame 0 takes texels 0 and 1, frame 1 takes texels 2 and 3.
  auto image = LoadCellImage(Write("a.png", fixture::EncodeArgb(4, 1, argb)), 2, 1, 0, 2, -1);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->data->solid.size(), 2u);
  EXPECT_EQ(image->data->solid[0], (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(image->data->solid[1], (std::vector<uint8_t>{1, 0}));
}

// The box is the smallest rectangle around a frame's solid texels, however
// they lie across rows.
TEST_F(CellsTest, SolidBoxBoundsEachFramesSolidTexels) {
  const struct {
    const char* rows[3];
    // x0, y0 are the first solid column and row, and x1, y1 are one past the last. A frame with no
    // solid texel gets all zeros.
    plat::ImageData::SolidBox box;
  } cases[] = {
      {{"...", "...", "..."}, {0, 0, 0, 0}},
      {{"..#", "...", "..."}, {2, 0, 3, 1}},
      {{"...", ".#.", "#.."}, {0, 1, 2, 3}},
      {{"..#", "...", "#.."}, {0, 0, 3, 3}},
      {{"...", "###", "..."}, {0, 1, 3, 2}},
  };
  // Frames are stacked one after another, each a 3x3 block in row order. Solid and clear texels
  // differ only in alpha, 0x80 against 0x7F.
  std::vector<uint32_t> pixels;
  for (const auto& c : cases)
    for (const char* row : c.rows)
      for (int x = 0; x < 3; ++x) pixels.push_back(row[x] == '#' ? 0x80FFFFFFu : 0x7FFFFFFFu);
  // The arguments are width, height, frame count and pixels. Every case becomes one frame of a
  // single image.
  auto image = plat::MakeImage(3, 3, int(std::size(cases)), pixels);
  ASSERT_TRUE(image);
  for (size_t f = 0; f < std::size(cases); ++f)
    EXPECT_EQ(Ends(image->data->solidBox[f]), Ends(cases[f].box)) << "frame " << f;
}

TEST_F(CellsTest, EveryImageGetsItsOwnId) {
  const std::string path = Write("cells.png", NumberedCells());
  // Both are loaded from the same file with default flags, so only the id may tell them apart.
  auto a = LoadImageFile(path), b = LoadImageFile(path);
  ASSERT_TRUE(a && b);
  // An id of 0 is never handed out.
  EXPECT_NE(a->data->id, 0u);
  EXPECT_NE(a->data->id, b->data->id);
}

// Programs name their files with backslashes, relative to their own folder;
// a failure names the absolute path that was tried.
TEST_F(CellsTest, ProgramPathsResolveAgainstTheWorkingDirectory) {
  // Files must resolve against the working directory, so the test moves into dir_ and lays out the
  // folders there.
  std::filesystem::create_directories(dir_ + "/Data/Bilder");
  Write("Data/Bilder/Cells6x2.png", NumberedCells());
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  // The expected path is read back from the process rather than taken from dir_, since the error
  // message names the path as the process resolved it.
  const std::string here = std::filesystem::current_path().string();
  // The backslashes become path separators, and a 2x2 cell fits 6 times into this file.
  auto image = LoadCellImage("Data\\Bilder\\Cells6x2.png", 2, 2, 0, 6, -1);
  auto missing = LoadCellImage("Data\\Bilder\\Gone.png", 2, 2, 0, 1, -1);
  // The previous directory is restored before any expectation runs, so later tests start where
  // they did before.
  std::filesystem::current_path(previous);
  EXPECT_TRUE(image) << plat::LastImageError();
  EXPECT_FALSE(missing);
  // The failure names the absolute path with forward slashes and the reason.
  EXPECT_EQ(plat::LastImageError(), here + "/Data/Bilder/Gone.png: file not found");
}

}  // namespace

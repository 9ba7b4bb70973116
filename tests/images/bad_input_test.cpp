// Whatever is wrong with a file, loading gives null and a reason that names
// the file and the fault: never a crash, a hang or a huge allocation.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "image_test_base.h"
#include "platform/platform.h"

namespace {

// A valid 8x8 RGBA file: four cells of 4x4.
std::vector<uint8_t> ValidPng() {
  std::vector<uint32_t> argb(64);
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | uint32_t(i * 0x030507);
  return fixture::EncodeArgb(8, 8, argb);
}

std::vector<uint8_t> Cut(size_t length) {
  auto png = ValidPng();
  png.resize(length);
  return png;
}

std::vector<uint8_t> CutInIdat() {
  auto png = ValidPng();
  const size_t idat = fixture::FindChunk(png, "IDAT");
  png.resize(idat + 8 + 5);
  return png;
}

std::vector<uint8_t> CutBeforeEnd(size_t bytesLost) {
  auto png = ValidPng();
  png.resize(png.size() - bytesLost);
  return png;
}

std::vector<uint8_t> FlipByte(const char chunk[4], size_t intoData, bool fixCrc) {
  auto png = ValidPng();
  const size_t at = fixture::FindChunk(png, chunk);
  png[at + 8 + intoData] ^= 0x5A;
  if (fixCrc) fixture::FixCrc(png, at);
  return png;
}

std::vector<uint8_t> BadCrc(const char chunk[4]) {
  auto png = ValidPng();
  const size_t at = fixture::FindChunk(png, chunk);
  png[at + 8 + (png[at + 3] | png[at + 2] << 8)] ^= 0xFF;  // first CRC byte
  return png;
}

// The deflate data past the zlib header replaced by bytes no valid stream starts with.
std::vector<uint8_t> GarbledDeflate() {
  auto png = ValidPng();
  const size_t at = fixture::FindChunk(png, "IDAT");
  png[at + 8 + 2] = 0xFF;  // block type 3 does not exist
  png[at + 8 + 3] = 0xFF;
  fixture::FixCrc(png, at);
  return png;
}

std::vector<uint8_t> ClaimedSize(uint32_t width, uint32_t height) {
  auto png = ValidPng();
  const size_t at = fixture::FindChunk(png, "IHDR");
  for (int i = 0; i < 4; ++i) {
    png[at + 8 + i] = uint8_t(width >> (24 - 8 * i));
    png[at + 12 + i] = uint8_t(height >> (24 - 8 * i));
  }
  fixture::FixCrc(png, at);
  return png;
}

constexpr uint32_t kClaim2G = 0x7FFFFFF0;
constexpr uint32_t kClaim9M = 9000000;

// The first data bytes a writer would put into a chunk of `type`, so libpng
// gets past its own first checks of the content.
std::vector<uint8_t> ChunkStart(const std::string& type) {
  std::string s = type == "eXIf" ? std::string("MM\0*\0\0\0\x08", 8) : std::string("Comment\0", 8);
  s += "made by hand, no more than this";
  return {s.begin(), s.end()};
}

// A chunk right after IHDR that claims `length` bytes but brings only its
// first few: the file ends inside it, some 150 bytes in all.
std::vector<uint8_t> ChunkClaim(const char type[4], uint32_t length = kClaim2G) {
  std::vector<uint8_t> png = Cut(33);
  for (int i = 0; i < 4; ++i) png.push_back(uint8_t(length >> (24 - 8 * i)));
  png.insert(png.end(), type, type + 4);
  const auto start = ChunkStart(type);
  for (int i = 0; i < 3; ++i) png.insert(png.end(), start.begin(), start.end());
  return png;
}

// A chunk of `type` before IHDR, complete and with its CRC.
std::vector<uint8_t> ChunkBeforeHeader(const char type[4]) {
  auto png = ValidPng();
  const uint8_t chunk[] = {0, 0, 0, 1, uint8_t(type[0]), uint8_t(type[1]), uint8_t(type[2]),
                           uint8_t(type[3]), 'x', 0, 0, 0, 0};
  png.insert(png.begin() + 8, std::begin(chunk), std::end(chunk));
  fixture::FixCrc(png, 8);
  return png;
}

std::vector<uint8_t> Text() {
  const std::string s = "this is not an image, just some text that is long enough";
  return {s.begin(), s.end()};
}

struct BadCase {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;  // empty function: no file at all
  const char* reason;
  int cellW = 4, cellH = 4, first = 0, count = 1;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const BadCase kCases[] = {
    {"missing", nullptr, "file not found"},
    {"empty", [] { return std::vector<uint8_t>{}; }, "empty file"},
    {"text", Text, "not a PNG file"},
    {"cut_in_signature", [] { return Cut(5); }, "truncated"},
    {"cut_after_signature", [] { return Cut(8); }, "truncated"},
    {"cut_in_header", [] { return Cut(20); }, "truncated"},
    {"cut_after_header", [] { return Cut(33); }, "truncated"},
    {"cut_in_pixel_data", CutInIdat, "truncated"},
    {"cut_before_end_chunk", [] { return CutBeforeEnd(12); }, "truncated"},
    {"cut_in_last_crc", [] { return CutBeforeEnd(1); }, "truncated"},
    {"bad_header_crc", [] { return BadCrc("IHDR"); }, "IHDR: CRC error"},
    {"bad_data_crc", [] { return BadCrc("IDAT"); }, "IDAT: CRC error"},
    {"bad_end_crc", [] { return BadCrc("IEND"); }, "IEND: CRC error"},
    {"damaged_data", [] { return FlipByte("IDAT", 6, false); }, "IDAT"},
    {"bad_zlib_header", [] { return FlipByte("IDAT", 0, true); }, "IDAT"},
    {"garbled_deflate", GarbledDeflate, "IDAT"},
    {"huge_sides", [] { return ClaimedSize(100000, 100000); }, "100000x100000 pixels is too large"},
    {"huge_area", [] { return ClaimedSize(10000, 10000); }, "10000x10000 pixels is too large"},
    {"huge_text_chunk", [] { return ChunkClaim("tEXt"); }, "truncated"},
    {"huge_compressed_text_chunk", [] { return ChunkClaim("zTXt"); }, "truncated"},
    {"huge_international_text_chunk", [] { return ChunkClaim("iTXt"); }, "truncated"},
    {"huge_suggested_palette_chunk", [] { return ChunkClaim("sPLT"); }, "truncated"},
    {"huge_exif_chunk", [] { return ChunkClaim("eXIf"); }, "truncated"},
    {"huge_profile_chunk", [] { return ChunkClaim("iCCP"); }, "truncated"},
    {"huge_unknown_chunk", [] { return ChunkClaim("zzZz"); }, "truncated"},
    {"text_chunk_of_9mb", [] { return ChunkClaim("tEXt", kClaim9M); }, "truncated"},
    {"text_chunk_before_header", [] { return ChunkBeforeHeader("tEXt"); }, "missing IHDR"},
    {"unknown_chunk_before_header", [] { return ChunkBeforeHeader("zzZz"); }, "missing IHDR"},
    {"one_side_too_long", [] { return ClaimedSize(16385, 1); }, "too large"},
    {"too_few_cells", ValidPng, "8x8 holds 4 cells of 4x4, 5 needed", 4, 4, 1, 4},
    {"cell_wider_than_image", ValidPng, "8x8 holds 0 cells of 9x4, 1 needed", 9, 4, 0, 1},
    {"zero_cell_size", ValidPng, "invalid cell size 0x4", 0, 4, 0, 1},
    {"negative_first_cell", ValidPng, "invalid cells", 4, 4, -1, 1},
    {"no_cells_asked", ValidPng, "invalid cells", 4, 4, 0, 0},
};

class BadInputTest : public ImageFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInputTest, GivesNullAndAReasonNamingTheFile) {
  const BadCase& c = GetParam();
  const std::string path = c.bytes ? Write("bad.png", c.bytes()) : dir_ + "/absent.png";
  EXPECT_FALSE(LoadCellImage(path, c.cellW, c.cellH, c.first, c.count, -1));
  const std::string& error = plat::LastImageError();
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Resident memory of this process: its peak since Start, over what it was then.
class PeakMemory {
 public:
  // False where the kernel does not let the peak be reset.
  bool Start() {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak drops to the current size
    atKb_ = Field("VmRSS:");
    return Field("VmHWM:") <= atKb_ + 64;
  }
  int64_t GrowthKb() const { return Field("VmHWM:") - atKb_; }

 private:
  static int64_t Field(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string word;
    int64_t kb = -1;
    while (status >> word)
      if (word == name && status >> kb) break;
    return kb;
  }
  int64_t atKb_ = 0;
};

// A chunk we do not use is read past in small pieces: a lying length costs
// nothing, and a real chunk of 9 MB is not held either. Before, libpng
// allocated and cleared each claim (2 GB, seconds).
TEST_F(BadInputTest, ChunksWeDoNotUseAreNeverHeldInMemory) {
  constexpr int64_t kBoundKb = 4 * 1024;
  PeakMemory peak;
  if (!peak.Start()) GTEST_SKIP() << "the peak resident size cannot be reset here";
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "iCCP", "zzZz"}) {
    for (const uint32_t claim : {kClaim2G, kClaim9M}) {
      SCOPED_TRACE(std::string(type) + " claiming " + std::to_string(claim));
      const std::string path = Write("claim.png", ChunkClaim(type, claim));
      ASSERT_TRUE(peak.Start());
      EXPECT_FALSE(LoadImageFile(path));
      EXPECT_LT(peak.GrowthKb(), kBoundKb);
      EXPECT_EQ(plat::LastImageError(), path + ": truncated");
    }
  }
  // A valid picture carrying 9 MB of text.
  auto png = ValidPng();
  const std::string text = "Comment\0" + std::string(kClaim9M, 'x');
  std::vector<uint8_t> chunk = {uint8_t(text.size() >> 24), uint8_t(text.size() >> 16),
                                uint8_t(text.size() >> 8), uint8_t(text.size()), 't', 'E', 'X', 't'};
  chunk.insert(chunk.end(), text.begin(), text.end());
  chunk.resize(chunk.size() + 4);
  const size_t at = fixture::FindChunk(png, "IDAT");
  png.insert(png.begin() + ptrdiff_t(at), chunk.begin(), chunk.end());
  fixture::FixCrc(png, at);
  const std::string path = Write("text.png", png);
  png = {};
  ASSERT_TRUE(peak.Start());
  EXPECT_TRUE(LoadImageFile(path)) << plat::LastImageError();
  EXPECT_LT(peak.GrowthKb(), kBoundKb);
}

// Text chunks whose data are holes of a sparse file: gigabytes, or a
// terabyte, on 20 KB of disk. Read past, they kept a strip's load busy for
// 20 s (40 minutes); refused now before any of them is read. The same chunks
// of a megabyte each are read past and the picture loads. (Their CRCs stay 0:
// libpng only warns about a chunk it does not need.)
TEST_F(BadInputTest, AFileFarLargerThanItsPictureIsRefusedUnread) {
  const struct {
    const char* what;
    int chunks;
    uint32_t length;
    bool loads;
  } cases[] = {
      {"four text chunks of 1 MB", 4, 1u << 20, true},
      {"four of 2 GB", 4, kClaim2G, false},
      {"a terabyte of them", 512, kClaim2G, false},
  };
  const auto png = ValidPng();
  const auto idat = std::streamsize(fixture::FindChunk(png, "IDAT"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file of its own: ext4 takes a second to remove a rewritten terabyte.
    const std::string path =
        dir_ + "/" + std::to_string(c.chunks) + "x" + std::to_string(c.length) + ".png";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      const auto* bytes = reinterpret_cast<const char*>(png.data());
      out.write(bytes, idat);
      for (int i = 0; i < c.chunks; ++i) {
        const char length[] = {char(c.length >> 24), char(c.length >> 16), char(c.length >> 8),
                               char(c.length)};
        out.write(length, 4);
        out.write("tEXtComment", 12);  // the type, then the keyword and its 0
        out.seekp(std::streamoff(c.length) - 8 + 4, std::ios::cur);  // the rest, the CRC
      }
      out.write(bytes + idat, std::streamsize(png.size()) - idat);
      ASSERT_TRUE(out.good());
    }
    const auto image = LoadCellImage(path, 4, 4, 0, 4, -1);
    if (c.loads) {
      EXPECT_TRUE(image) << plat::LastImageError();
      continue;
    }
    EXPECT_FALSE(image);
    const std::string& error = plat::LastImageError();
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(" bytes is more than a 8x8 picture can use"), std::string::npos) << error;
  }
}

TEST_F(BadInputTest, DirectoryIsRefused) {
  const std::string path = dir_ + "/folder.png";
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_FALSE(LoadImageFile(path));
  EXPECT_EQ(plat::LastImageError(), path + ": is a directory, not a file");
}

// A pipe would block the loader for good and a device reads as endless or
// empty data: both are refused before they are read, named or linked to.
TEST_F(BadInputTest, OnlyRegularFilesAreOpened) {
  const std::string fifo = dir_ + "/pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string fifoLink = dir_ + "/pipe_link.png";
  const std::string nullLink = dir_ + "/null.png";
  const std::string zeroLink = dir_ + "/zero.png";
  ASSERT_EQ(symlink(fifo.c_str(), fifoLink.c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", nullLink.c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", zeroLink.c_str()), 0);
  const std::function<std::shared_ptr<TImage>(const std::string&)> loads[] = {
      [](const std::string& p) { return LoadCellImage(p, 4, 4, 0, 1, -1); },
      [](const std::string& p) { return LoadImageFile(p); },
  };
  for (const std::string& path : {fifo, fifoLink, nullLink, zeroLink}) {
    for (size_t i = 0; i < std::size(loads); ++i) {
      SCOPED_TRACE(path + ", load " + std::to_string(i));
      EXPECT_FALSE(loads[i](path));
      EXPECT_EQ(plat::LastImageError(), path + ": not a regular file");
    }
  }
  const std::string link = dir_ + "/link.png";
  ASSERT_EQ(symlink(Write("good.png", ValidPng()).c_str(), link.c_str()), 0);
  EXPECT_TRUE(LoadImageFile(link)) << plat::LastImageError();
}

TEST_F(BadInputTest, ASuccessfulLoadClearsTheLastReason) {
  EXPECT_FALSE(LoadImageFile(dir_ + "/absent.png"));
  EXPECT_FALSE(plat::LastImageError().empty());
  EXPECT_TRUE(LoadImageFile(Write("good.png", ValidPng())));
  EXPECT_EQ(plat::LastImageError(), "");
}

// Damage everywhere: every cut length, and every byte changed with its
// chunk's CRC made to match, so the content itself is wrong. Run under the
// sanitizers this also shows no read out of bounds and no leak.
TEST_F(BadInputTest, DamageAnywhereFailsCleanly) {
  const auto valid = ValidPng();
  const std::string path = dir_ + "/damaged.png";
  for (size_t length = 0; length < valid.size(); ++length) {
    fixture::WriteFile(path, {valid.begin(), valid.begin() + ptrdiff_t(length)});
    ASSERT_FALSE(LoadImageFile(path)) << "cut at " << length;
    ASSERT_EQ(plat::LastImageError().rfind(path + ": ", 0), 0u);
  }
  for (const char* chunk : {"IHDR", "IDAT"}) {
    const size_t at = fixture::FindChunk(valid, chunk);
    const size_t length = size_t(valid[at + 2]) << 8 | valid[at + 3];
    for (size_t i = 0; i < length; ++i) {
      auto png = valid;
      png[at + 8 + i] ^= 0xA5;
      fixture::FixCrc(png, at);
      fixture::WriteFile(path, png);
      if (!LoadImageFile(path)) {
        ASSERT_EQ(plat::LastImageError().rfind(path + ": ", 0), 0u) << chunk << " byte " << i;
      }
    }
  }
}

}  // namespace

#include "png_decode.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace plat::png {
namespace {

constexpr size_t kMessageSize = 256;
constexpr size_t kPeekSize = 26;  // signature, IHDR length and type, sides, depth, colour type
// Room besides the pixel data for the signature and all other chunks: text,
// profiles or Exif of a few megabytes are no reason to refuse a picture.
constexpr uint64_t kOtherChunkBytes = 32ull << 20;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

struct ErrorSink {
  char message[kMessageSize];
};

// libpng's error path longjmps out of here: nothing with a destructor may live
// between its setjmp and this call, so the message goes into a plain array.
void OnError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, kMessageSize, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromFile(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<FILE*>(png_get_io_ptr(png));
  if (std::fread(data, 1, length, file) != length) png_error(png, "truncated");
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Null when the size is acceptable, else the reason, written into `buffer`.
const char* SizeProblem(uint32_t width, uint32_t height, char* buffer) {
  if (width <= kMaxSide && height <= kMaxSide &&
      uint64_t{width} * uint64_t{height} <= kMaxPixels)
    return nullptr;
  std::snprintf(buffer, kMessageSize,
                "%ux%u pixels is too large (at most %u a side, %llu Mi in all)", width,
                height, kMaxSide, static_cast<unsigned long long>(kMaxPixels >> 20));
  return buffer;
}

// The largest file a picture of this header can make use of: its rows, a
// filter byte each (Adam7's passes add a few bytes a row), and a quarter
// more, room for any encoder's deflate (data it cannot shrink goes into
// stored blocks at 5 bytes in 64 KiB) and the IDAT framing.
uint64_t UsableFileSize(const unsigned char* ihdrData) {
  // Samples per pixel of colour types 0 to 6; libpng refuses the others.
  constexpr unsigned kChannels[] = {1, 4, 3, 1, 2, 4, 4};
  const uint64_t width = BigEndian32(ihdrData), height = BigEndian32(ihdrData + 4);
  const uint64_t depth = ihdrData[8] <= 16 ? ihdrData[8] : 16;
  const uint64_t channels = ihdrData[9] < 7 ? kChannels[ihdrData[9]] : 4;
  const uint64_t rows = ((width * channels * depth + 7) / 8 + 1) * height;
  return rows + rows / 4 + kOtherChunkBytes;
}

struct RawImage {
  uint32_t width = 0, height = 0;
  bool hasAlpha = false;
};

// The only frame libpng may longjmp into. It owns raw buffers only and frees
// them itself on the error path; the pixels go into the caller's `pixels`,
// whose destructor no longjmp skips. On failure `message` holds the reason.
bool DecodeRaw(FILE* file, RawImage* out, std::unique_ptr<uint32_t[]>* pixels, char* message) {
  ErrorSink sink{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(message, kMessageSize, "out of memory");
    return false;
  }
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::snprintf(message, kMessageSize, "%s", sink.message);
    return false;
  }
  png_set_read_fn(png, file, ReadFromFile);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_cache_max(png, 1000);
  png_set_chunk_malloc_max(png, 8u << 20);
  // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND is read past in small
  // pieces and dropped. Without this libpng allocates and clears whatever a
  // text, palette or Exif chunk claims (its chunk limit only warns), up to
  // 2 GB for a file of a hundred bytes. None of them changes our pixels.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  const uint32_t width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  char sizeBuffer[kMessageSize];
  if (const char* problem = SizeProblem(width, height, sizeBuffer)) png_error(png, problem);
  const int colourType = png_get_color_type(png, info);
  const bool hasAlpha =
      (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  // Everything becomes 8-bit channels, read straight into 0xAARRGGBB values:
  // palettes and low depths expand, tRNS turns into alpha, 16 bits round to 8,
  // opaque formats get alpha 0xFF.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  // (B, G, R, A on little-endian machines; elsewhere R, G, B, A, turned below).
  if constexpr (kLittleEndian) png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8 ||
      png_get_rowbytes(png, info) != size_t{width} * 4)
    png_error(png, "unsupported pixel format");

  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  pixels->reset(new (std::nothrow) uint32_t[size_t{width} * height]);
  if (!rows || !*pixels) png_error(png, "out of memory");
  auto* base = reinterpret_cast<png_bytep>(pixels->get());
  for (uint32_t y = 0; y < height; ++y) rows[y] = base + size_t{y} * width * 4;
  png_read_image(png, rows);
  // Reads on to IEND, so a file cut off after its pixel data is caught too.
  png_read_end(png, nullptr);

  png_destroy_read_struct(&png, &info, nullptr);
  std::free(rows);
  out->width = width;
  out->height = height;
  out->hasAlpha = hasAlpha;
  return true;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// What the first bytes already tell: not a PNG, cut short, no IHDR first, a
// header that claims more pixels than we accept, or a file far larger than
// its picture can use (a sparse file of gigabytes would take minutes to read
// past). Empty when decoding may go on.
std::string CheckStart(FILE* file, uint64_t fileSize) {
  unsigned char start[kPeekSize];
  const size_t got = std::fread(start, 1, kPeekSize, file);
  const size_t signatureBytes = got < 8 ? got : 8;
  if (png_sig_cmp(start, 0, signatureBytes) != 0) return "not a PNG file";
  if (got < 8) return "truncated";
  if (got == kPeekSize) {
    // libpng would read past any chunk before IHDR now that it skips them.
    if (std::memcmp(start + 12, "IHDR", 4) != 0) return "missing IHDR";
    const uint32_t width = BigEndian32(start + 16), height = BigEndian32(start + 20);
    char buffer[kMessageSize];
    if (const char* problem = SizeProblem(width, height, buffer)) return problem;
    const uint64_t usable = UsableFileSize(start + 16);
    if (fileSize > usable) {
      std::snprintf(buffer, kMessageSize,
                    "%llu bytes is more than a %ux%u picture can use (at most %llu)",
                    static_cast<unsigned long long>(fileSize), width, height,
                    static_cast<unsigned long long>(usable));
      return buffer;
    }
  }
  return {};
}

// Why `info` is no file to decode, or null.
const char* NotAFile(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return "is a directory, not a file";
  // A pipe would block the open or the first read for good; a device reads
  // as endless or empty data.
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  return nullptr;
}

std::string CannotRead() { return std::string("cannot read: ") + std::strerror(errno); }

}  // namespace

bool DecodeFile(const std::string& path, Decoded& out, std::string& reason) {
  // Looked at before it is opened, so nothing but a regular file is opened at
  // all; opened without blocking and looked at again, in case it was swapped.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    reason = errno == ENOENT ? "file not found" : CannotRead();
    return false;
  }
  if (const char* problem = NotAFile(info)) {
    reason = problem;
    return false;
  }
  // O_NONBLOCK changes nothing for a regular file's reads.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = CannotRead();
    return false;
  }
  std::unique_ptr<FILE, FileCloser> file(fdopen(fd, "rb"));
  if (!file) {
    reason = CannotRead();
    close(fd);
    return false;
  }
  if (fstat(fd, &info) != 0) {
    reason = CannotRead();
    return false;
  }
  if (const char* problem = NotAFile(info)) {
    reason = problem;
    return false;
  }
  if (info.st_size == 0) {
    reason = "empty file";
    return false;
  }
  reason = CheckStart(file.get(), static_cast<uint64_t>(info.st_size));
  if (!reason.empty()) return false;
  std::rewind(file.get());

  RawImage raw;
  char message[kMessageSize];
  if (!DecodeRaw(file.get(), &raw, &out.argb, message)) {
    out.argb.reset();
    reason = message;
    return false;
  }
  out.width = static_cast<int>(raw.width);
  out.height = static_cast<int>(raw.height);
  out.hasAlpha = raw.hasAlpha;
  if constexpr (!kLittleEndian) {
    for (size_t i = 0; i < out.Count(); ++i) {
      uint32_t& v = out.argb[i];
      const auto* p = reinterpret_cast<const unsigned char*>(&v);
      v = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  return true;
}

}  // namespace plat::png

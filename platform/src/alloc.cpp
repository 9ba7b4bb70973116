// Counts the bytes held through operator new, for AllocatedBytes. The usable
// size of each block is counted, so new and delete agree without a header.
// Under AddressSanitizer malloc and malloc_usable_size are its own: the count
// stays exact and its checks keep working (only new/delete mismatch goes).
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/platform.h"

namespace {
// Sum of the usable sizes of every live block; relaxed ordering suffices since only the total is
// read, never used to order other memory.
std::atomic<int64_t> g_held{0};

// Retries as operator new must: on failure the installed new handler runs (it may free memory or
// throw) and the allocation is tried again; with no handler null comes back, which the throwing
// forms turn into bad_alloc. A size of 0 becomes 1 so each call still gets its own block.
void* Take(std::size_t size, std::size_t align) {
  if (size == 0) size = 1;
  for (;;) {
    void* p = nullptr;
    // malloc only guarantees max_align_t alignment, so larger alignments go through
    // posix_memalign.
    if (align <= alignof(std::max_align_t)) {
      p = std::malloc(size);
    } else if (posix_memalign(&p, align, size) != 0) {
      p = nullptr;
    }
    if (p) {
      // The usable size, not the request, is counted so Give subtracts exactly what was added: if
      // a 10-byte request gets 24 usable bytes, 24 is added here and 24 taken off there.
      g_held.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
      return p;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) return nullptr;
    handler();
  }
}

void* TakeOrThrow(std::size_t size, std::size_t align) {
  void* p = Take(size, align);
  if (!p) throw std::bad_alloc();
  return p;
}

void Give(void* p) noexcept {
  if (!p) return;
  g_held.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

constexpr std::size_t kPlain = alignof(std::max_align_t);
std::size_t A(std::align_val_t a) { return static_cast<std::size_t>(a); }
}  // namespace

int64_t AllocatedBytes() { return g_held.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) { return TakeOrThrow(n, kPlain); }
void* operator new[](std::size_t n) { return TakeOrThrow(n, kPlain); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) { return TakeOrThrow(n, A(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return TakeOrThrow(n, A(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Take(n, A(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Take(n, A(a));
}

// Every form, sized or aligned, ends in Give: the size and alignment arguments are not needed,
// since the count reads the block's own usable size and free releases both malloc and
// posix_memalign blocks.
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }

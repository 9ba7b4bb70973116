/*
 * Checks that AllocatedBytes follows heap use through plain, array, over-aligned and nothrow forms
 * of new and their deletes, and comes back to its starting value once everything is freed, also
 * when four threads allocate and free at the same time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

struct alignas(64) Wide {
  char bytes[256];
};

// Keeps the compiler from leaving out an allocation it can see is unused.
template <class T>
T* Keep(T* p) {
  // The empty asm takes the pointer as an input and clobbers memory, so the compiler must treat
  // the allocation as used and cannot drop the new and delete pair.
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

TEST(AllocatedBytes, FollowsEveryFormOfNewAndDelete) {
  const int64_t before = AllocatedBytes();
  auto* plain = Keep(new std::vector<char>(100000));
  EXPECT_GE(AllocatedBytes() - before, 100000);
  delete plain;
  auto* array = Keep(new char[5000]);
  auto* wide = Keep(new Wide[10]);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
  auto* nothrow = Keep(new (std::nothrow) int[100]);
  // Adds 5000 chars, 10 Wide of 256 bytes (2560) and 100 ints counted at four bytes (400); GE
  // leaves room for any extra bytes the allocator adds.
  EXPECT_GE(AllocatedBytes() - before, 5000 + 2560 + 400);
  delete[] array;
  delete[] wide;
  delete[] nothrow;
  EXPECT_EQ(AllocatedBytes(), before);
}

TEST(AllocatedBytes, StaysExactUnderThreads) {
  const int64_t before = AllocatedBytes();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 20000; ++i) Keep(std::make_shared<std::string>(100, 'x').get());
    });
  }
  for (auto& t : threads) t.join();
  // The thread vector was allocated after `before` was taken, so its buffer must be freed too or
  // the count would not return to `before`.
  threads.clear();
  threads.shrink_to_fit();
  EXPECT_EQ(AllocatedBytes(), before);
}

}  // namespace

// The worker pool behind the demo's per-frame update.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "chunks.h"

namespace {

// Every element of every job is handled exactly once, by a call whose range
// lies inside the job and is no longer than a block, with jobs following
// one another at once, as the demo's frames do.
TEST(ForEachBlock, HandlesEveryElementOnceInJobsBackToBack) {
  struct Job {
    size_t count, block, minParallel;
  };
  const std::vector<Job> jobs = {
      {0, 8, 0},         // nothing
      {5, 8, 0},         // a single block
      {1000, 1, 0},      // one element a block
      {100000, 2048, 16384},
      {100000, 2048, 200000},  // below the parallel minimum: one block on the caller
      {7, 3, 0},         // a short last block
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.count);
    std::unique_ptr<std::atomic<int>[]> seen(new std::atomic<int>[job.count]());
    std::atomic<bool> outside{false};
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
      ForEachBlock(job.count, job.block, job.minParallel, [&](size_t begin, size_t end) {
        const bool single = job.count < job.minParallel || job.count <= job.block;
        if (begin >= end || end > job.count || (!single && end - begin > job.block))
          outside = true;
        for (size_t i = begin; i < end && i < job.count; ++i)
          seen[i].fetch_add(1, std::memory_order_relaxed);
      });
    }
    EXPECT_FALSE(outside);
    size_t wrong = 0;
    for (size_t i = 0; i < job.count; ++i) wrong += seen[i].load() != kRounds;
    EXPECT_EQ(wrong, 0u);
  }
}

}  // namespace

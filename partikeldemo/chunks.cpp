#include "chunks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {

// A moment's wait in a spin loop.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Workers sleep between jobs. A job is a range cut into blocks that every
// thread, the caller included, claims one by one from a shared counter.
//
// Workers wait on one atomic word, not behind a mutex: each one woken starts
// at once, where a condition variable's broadcast has them take its mutex in
// turn. On a virtual machine, whose idle processors wake slowly, that cut
// the demo's 120,000-particle update by a quarter.
class WorkerPool {
 public:
  WorkerPool() {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::min(hw, 8u) - 1;
    for (unsigned k = 0; k < workers; ++k) threads_.emplace_back([this] { Serve(); });
  }
  ~WorkerPool() {
    stopping_.store(true, std::memory_order_release);
    state_.fetch_add(kGeneration, std::memory_order_acq_rel);
    state_.notify_all();
    for (auto& t : threads_) t.join();
  }

  bool HasWorkers() const { return !threads_.empty(); }

  void Run(size_t count, size_t block, const std::function<void(size_t, size_t)>& work) {
    // A worker still inside the last job (it came too late to find a block)
    // must be out before the job is replaced; none may join while it is.
    uint32_t s = state_.load(std::memory_order_acquire);
    for (;;) {
      if ((s & kInside) == 0) {
        if (state_.compare_exchange_weak(s, s | kWriting, std::memory_order_acq_rel)) break;
        continue;
      }
      state_.wait(s, std::memory_order_acquire);
      s = state_.load(std::memory_order_acquire);
    }
    work_ = &work;
    count_ = count;
    block_ = block;
    next_.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    state_.store((s & ~(kWriting | kInside)) + kGeneration, std::memory_order_release);
    state_.notify_all();
    Take(work, count, block);
    // The others' last blocks are short: spin a little before sleeping.
    for (int spins = 0; done_.load(std::memory_order_acquire) < count; ++spins) {
      if (spins < 2000) {
        Pause();
        continue;
      }
      const size_t seen = done_.load(std::memory_order_acquire);
      if (seen < count) done_.wait(seen, std::memory_order_acquire);
    }
  }

 private:
  // The pool's state word: the job's generation above, a flag while the job
  // is being replaced, and the number of workers inside the job below.
  static constexpr uint32_t kInside = 0x7FFF, kWriting = 0x8000, kGeneration = 0x10000,
                            kGenerations = ~(kGeneration - 1);

  // Claims and runs blocks until none is left.
  void Take(const std::function<void(size_t, size_t)>& work, size_t count, size_t block) {
    size_t did = 0;
    for (;;) {
      const size_t begin = next_.fetch_add(block, std::memory_order_relaxed);
      if (begin >= count) break;
      const size_t end = std::min(count, begin + block);
      work(begin, end);
      did += end - begin;
    }
    if (did != 0 && done_.fetch_add(did, std::memory_order_acq_rel) + did == count)
      done_.notify_all();
  }

  void Serve() {
    uint32_t seen = 0;  // the generation of the last job joined
    for (;;) {
      // Joins a job it has not joined yet, unless the job is being replaced.
      uint32_t s = state_.load(std::memory_order_acquire);
      for (;;) {
        if (stopping_.load(std::memory_order_acquire)) return;
        if ((s & kWriting) == 0 && (s & kGenerations) != seen) {
          if (state_.compare_exchange_weak(s, s + 1, std::memory_order_acq_rel)) break;
          continue;
        }
        state_.wait(s, std::memory_order_acquire);
        s = state_.load(std::memory_order_acquire);
      }
      seen = s & kGenerations;
      // The job stays as it is while this worker is counted inside.
      Take(*work_, count_, block_);
      const uint32_t left = state_.fetch_sub(1, std::memory_order_acq_rel) - 1;
      if ((left & kInside) == 0) state_.notify_all();
    }
  }

  std::vector<std::thread> threads_;
  const std::function<void(size_t, size_t)>* work_ = nullptr;
  size_t count_ = 0, block_ = 1;
  std::atomic<uint32_t> state_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> next_{0}, done_{0};
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

}  // namespace

void ForEachBlock(size_t count, size_t block, size_t minParallel,
                  const std::function<void(size_t begin, size_t end)>& work) {
  if (count == 0) return;
  if (count < minParallel || count <= block) {
    work(0, count);
    return;
  }
  WorkerPool& pool = Pool();
  if (!pool.HasWorkers()) {
    work(0, count);
    return;
  }
  pool.Run(count, std::max<size_t>(1, block), work);
}

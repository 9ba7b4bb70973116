#include "chunks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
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
class WorkerPool {
 public:
  WorkerPool() {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::min(hw, 8u) - 1;
    for (unsigned k = 0; k < workers; ++k) threads_.emplace_back([this] { Serve(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  bool HasWorkers() const { return !threads_.empty(); }

  void Run(size_t count, size_t block, const std::function<void(size_t, size_t)>& work) {
    {
      std::unique_lock lock(mutex_);
      // A worker still inside the last job (it came too late to find a block)
      // must be out before the counters start over.
      idle_.wait(lock, [this] { return inside_ == 0; });
      work_ = &work;
      count_ = count;
      block_ = block;
      next_.store(0, std::memory_order_relaxed);
      done_.store(0, std::memory_order_relaxed);
      ++generation_;
    }
    wake_.notify_all();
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
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      ++inside_;
      const auto* work = work_;
      const size_t count = count_, block = block_;
      lock.unlock();
      Take(*work, count, block);
      lock.lock();
      if (--inside_ == 0) idle_.notify_all();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  const std::function<void(size_t, size_t)>* work_ = nullptr;
  size_t count_ = 0, block_ = 1;
  int inside_ = 0;  // workers between taking a job and leaving it
  uint64_t generation_ = 0;
  bool stopping_ = false;
  std::atomic<size_t> next_{0}, done_{0};
};

}  // namespace

void ForEachBlock(size_t count, size_t block, size_t minParallel,
                  const std::function<void(size_t begin, size_t end)>& work) {
  if (count == 0) return;
  if (count < minParallel || count <= block) {
    work(0, count);
    return;
  }
  static WorkerPool pool;
  if (!pool.HasWorkers()) {
    work(0, count);
    return;
  }
  pool.Run(count, std::max<size_t>(1, block), work);
}

#include "chunks.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Workers sleep between jobs; the caller takes chunk 0 itself.
class WorkerPool {
 public:
  WorkerPool() {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::min(hw, 8u) - 1;
    for (unsigned k = 0; k < workers; ++k) threads_.emplace_back([this, k] { Serve(k + 1); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  size_t Threads() const { return threads_.size() + 1; }

  void Run(size_t count, size_t chunks, const std::function<void(size_t, size_t)>& work) {
    {
      std::lock_guard lock(mutex_);
      work_ = &work;
      count_ = count;
      chunks_ = chunks;
      pending_ = chunks - 1;
      ++generation_;
    }
    wake_.notify_all();
    work(0, count / chunks);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
  }

 private:
  void Serve(size_t index) {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      if (index >= chunks_) continue;
      const auto* work = work_;
      const size_t begin = count_ * index / chunks_, end = count_ * (index + 1) / chunks_;
      lock.unlock();
      (*work)(begin, end);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(size_t, size_t)>* work_ = nullptr;
  size_t count_ = 0, chunks_ = 0, pending_ = 0;
  uint64_t generation_ = 0;
  bool stopping_ = false;
};

}  // namespace

void ForEachChunk(size_t count, size_t minPerThread,
                  const std::function<void(size_t begin, size_t end)>& work) {
  static WorkerPool pool;
  const size_t chunks =
      std::min(pool.Threads(), std::max<size_t>(1, count / std::max<size_t>(1, minPerThread)));
  if (chunks <= 1) {
    work(0, count);
    return;
  }
  pool.Run(count, chunks, work);
}

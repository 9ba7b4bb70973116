// Splits independent per-element work across a few worker threads in fixed
// chunks. Every element is handled exactly once and by the same function as
// on one thread, so results do not depend on the thread count or timing.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(begin, end) over consecutive chunks covering [0, count) and
// returns when all are done. Small counts (below minPerThread per extra
// thread) run on the calling thread alone.
void ForEachChunk(size_t count, size_t minPerThread,
                  const std::function<void(size_t begin, size_t end)>& work);

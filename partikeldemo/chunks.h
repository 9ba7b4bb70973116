// Splits independent per-element work across a few worker threads. Every
// element is handled exactly once and by the same function as on one thread,
// so results do not depend on the thread count or timing.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(begin, end) over consecutive blocks of at most `block` elements
// covering [0, count) and returns when all are done. The calling thread takes
// blocks too; the workers take the rest as they come free, so one that is
// late (a busy machine) delays the whole by one block at most. Counts below
// minParallel run on the calling thread alone, as one block.
void ForEachBlock(size_t count, size_t block, size_t minParallel,
                  const std::function<void(size_t begin, size_t end)>& work);

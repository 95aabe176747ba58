// Runs a job over rows 0..rows-1 split into contiguous ranges, one per
// thread, so that large batches use the machine's cores.
#pragma once

#include <functional>

namespace nevra {

// How many threads `threads` asks for: 0 means one per hardware thread.
int resolve_threads(int threads);

// Calls job(first, last) for disjoint ranges covering 0..rows-1. With
// threads == 1, or when rows would give a thread fewer than min_rows, the
// calling thread runs job(0, rows) itself and nothing is allocated.
// Otherwise the ranges run on up to resolve_threads(threads) threads (the
// caller's among them) and the call returns when all are done.
void parallel_rows(int rows, int threads, int min_rows,
                   const std::function<void(int first, int last)>& job);

}  // namespace nevra

/*
 * Checks that parallel_rows splits a range of rows into non-empty pieces, runs the job on them
 * from several threads and returns once all are done. Most checks go through rows_visited, which
 * counts visits per row. The jobs capture locals by reference, so they depend on no piece still
 * running after the call returns.
 */
#include "inference/parallel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace nevra {
namespace {

// Counts how often each row was handed to the job.
std::vector<int> rows_visited(int rows, int threads, int min_rows) {
  // The counters are atomic because pieces run concurrently. The bounds are asserted before
  // indexing, and a failed assertion leaves just the lambda, not rows_visited.
  std::vector<std::atomic<int>> visits(static_cast<std::size_t>(std::max(rows, 0)));
  parallel_rows(rows, threads, min_rows, [&](int first, int last) {
    ASSERT_LE(0, first);
    ASSERT_LT(first, last);
    ASSERT_LE(last, rows);
    for (int r = first; r < last; ++r) ++visits[r];
  });
  std::vector<int> counts;
  for (const auto& v : visits) counts.push_back(v.load());
  return counts;
}

TEST(ParallelRows, HandsEveryRowOutExactlyOnce) {
  struct Case {
    int rows, threads, min_rows;
  };
  // Covers no rows, fewer rows than threads, a thread count of 0, and batches smaller than
  // min_rows.
  for (const Case c :
       {Case{0, 4, 1}, Case{1, 8, 1}, Case{7, 3, 1}, Case{255, 8, 1}, Case{255, 1, 1},
        Case{1000, 0, 1}, Case{5000, 3, 2048}, Case{100, 8, 2048}, Case{65025, 16, 1}}) {
    const std::vector<int> counts = rows_visited(c.rows, c.threads, c.min_rows);
    for (int r = 0; r < c.rows; ++r)
      ASSERT_EQ(counts[r], 1) << c.rows << " rows on " << c.threads << " threads, row " << r;
  }
}

TEST(ParallelRows, UsesOtherThreadsForALargeBatch) {
  std::mutex mutex;
  std::vector<std::thread::id> ids;
  parallel_rows(256, 4, 1, [&](int, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // long enough for all to join in
    const std::lock_guard lock(mutex);
    if (std::find(ids.begin(), ids.end(), std::this_thread::get_id()) == ids.end())
      ids.push_back(std::this_thread::get_id());
  });
  // How many threads join depends on scheduling, so more than one is enough.
  EXPECT_GT(ids.size(), 1u);
}

TEST(ParallelRows, ThrowsTheJobsExceptionAfterEveryThreadStopped) {
  std::atomic<int> running{0};
  EXPECT_THROW(parallel_rows(64, 4, 1,
                             [&](int first, int) {
                               ++running;
                               std::this_thread::sleep_for(std::chrono::microseconds(200));
                               --running;
                               // One piece starts at row 0 however the rows are split, so one job
                               // throws. It lowers the counter first, so a nonzero count
                               // afterwards means a piece was still running.
                               if (first == 0) throw std::runtime_error("row 0");
                             }),
               std::runtime_error);
  EXPECT_EQ(running.load(), 0);
  // The pool is usable again afterwards.
  const std::vector<int> counts = rows_visited(300, 4, 1);
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), 300);
}

TEST(ParallelRows, BatchesInsideBatchesAndFromSeveralCallersComplete) {
  std::atomic<int> inner_rows{0};
  // Pieces here wait for inner batches, which must not deadlock when the threads are all busy: 16
  // * 10 = 160 rows.
  parallel_rows(16, 4, 1, [&](int first, int last) {
    for (int r = first; r < last; ++r)
      parallel_rows(10, 4, 1, [&](int a, int b) { inner_rows += b - a; });
  });
  EXPECT_EQ(inner_rows.load(), 160);

  std::vector<std::thread> callers;
  std::atomic<int> complete{0};
  for (int k = 0; k < 4; ++k)
    callers.emplace_back([&] {
      for (int n = 0; n < 50; ++n) {
        const std::vector<int> counts = rows_visited(255, 4, 1);
        if (std::count(counts.begin(), counts.end(), 1) == 255) ++complete;
      }
    });
  for (std::thread& t : callers) t.join();
  // 4 callers with 50 batches apiece.
  EXPECT_EQ(complete.load(), 200);
}

}  // namespace
}  // namespace nevra

#include "inference/parallel_rows.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace nevra {

int resolve_threads(int threads) {
  if (threads > 0) return threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

void parallel_rows(int rows, int threads, int min_rows,
                   const std::function<void(int first, int last)>& job) {
  if (rows <= 0) return;
  const int count = std::min(resolve_threads(threads), std::max(1, rows / std::max(1, min_rows)));
  if (count <= 1) return job(0, rows);
  std::vector<std::thread> workers;
  workers.reserve(count - 1);
  auto range_start = [&](int k) {
    return static_cast<int>(static_cast<long long>(rows) * k / count);
  };
  for (int k = 1; k < count; ++k) {
    try {
      workers.emplace_back(job, range_start(k), range_start(k + 1));
    } catch (const std::system_error&) {
      job(range_start(k), range_start(k + 1));  // no thread to spare: run this range here
    }
  }
  job(0, range_start(1));
  for (std::thread& worker : workers) worker.join();
}

}  // namespace nevra

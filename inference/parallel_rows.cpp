#include "inference/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace nevra {

namespace {

// Rows are handed out in chunks from a shared counter rather than split
// into one range per thread up front: rows differ in cost (a row where many
// rules fire takes longer), and with fixed ranges the slowest range sets the
// time. Several chunks per thread keep the threads busy to the end.
constexpr int kChunksPerThread = 32;

// Set on a thread while it works for a batch: a batch started from inside
// one runs on that thread alone instead of waiting for the pool it holds.
thread_local bool in_batch = false;

// Threads kept from one batch to the next. Starting a thread costs tens of
// microseconds or more (over half a millisecond for seven on a virtual
// machine), as much as a whole 255 x 255 surface takes on eight threads, so
// batches reuse threads instead. Waking a sleeping thread is slow too (a
// hundred microseconds and more where an idle processor has to be woken),
// so a thread that finished a batch, and a caller waiting for its helpers,
// watch for the next step for a short while before they sleep, as OpenMP
// runtimes do. One batch runs at a time; a second caller meanwhile runs its
// rows on its own thread.
class RowPool {
 public:
  static RowPool& shared() {
    static RowPool pool;
    return pool;
  }

  ~RowPool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Runs work() on the calling thread and on up to `helpers` pool threads,
  // and returns when every call has returned; the first exception thrown
  // is thrown again here. False (and nothing run) when the pool is busy.
  bool run(int helpers, const std::function<void()>& work) {
    if (in_batch) return false;
    const std::unique_lock batch(batch_mutex_, std::try_to_lock);
    if (!batch.owns_lock()) return false;
    std::unique_lock lock(mutex_);
    while (static_cast<int>(threads_.size()) < helpers) {
      try {
        // The generation before this batch's, so that a thread that starts
        // late still takes part in it.
        threads_.emplace_back(&RowPool::serve, this, static_cast<int>(threads_.size()),
                              generation_.load());
      } catch (const std::system_error&) {
        break;  // no thread to spare: the others take the rows
      }
    }
    const int taking_part = std::min(helpers, static_cast<int>(threads_.size()));
    work_ = &work;
    wanted_ = taking_part;
    running_.store(taking_part);
    failure_ = nullptr;
    generation_.fetch_add(1, std::memory_order_release);
    lock.unlock();
    wake_.notify_all();
    do_work(work);
    if (!spin_until([&] { return running_.load(std::memory_order_acquire) == 0; })) {
      lock.lock();
      done_.wait(lock, [&] { return running_.load(std::memory_order_acquire) == 0; });
      lock.unlock();
    }
    work_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return true;
  }

 private:
  static constexpr auto kSpin = std::chrono::microseconds(2000);

  RowPool() = default;

  // Polls done() for up to kSpin; true as soon as it holds.
  template <class Done>
  static bool spin_until(Done done) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int n = 0; !done(); ++n) {
      if (n % 64 == 0 && std::chrono::steady_clock::now() > until) return done();
      std::this_thread::yield();
    }
    return true;
  }

  void serve(int index, std::uint64_t seen) {
    for (;;) {
      auto next_batch = [&] { return generation_.load(std::memory_order_acquire) != seen; };
      if (!spin_until([&] { return next_batch() || stopping_.load(); })) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return next_batch() || stopping_.load(); });
      }
      if (stopping_.load()) return;
      seen = generation_.load(std::memory_order_acquire);
      if (index >= wanted_) continue;
      do_work(*work_);
      if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::lock_guard lock(mutex_);  // so that the caller cannot miss the wake-up
        done_.notify_one();
      }
    }
  }

  void do_work(const std::function<void()>& work) {
    in_batch = true;
    try {
      work();
    } catch (...) {
      const std::lock_guard lock(failure_mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    in_batch = false;
  }

  std::mutex batch_mutex_;  // held by the caller for the whole batch
  std::mutex mutex_;        // for sleeping and waking, and the thread list
  std::mutex failure_mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  // Written by the caller before the generation's release, read by the
  // threads after its acquire.
  const std::function<void()>* work_ = nullptr;
  int wanted_ = 0;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> stopping_{false};
  std::exception_ptr failure_;
};

}  // namespace

int resolve_threads(int threads) {
  if (threads > 0) return threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

void parallel_rows(int rows, int threads, int min_rows,
                   const std::function<void(int first, int last)>& job) {
  if (rows <= 0) return;
  const int count = std::min(resolve_threads(threads), std::max(1, rows / std::max(1, min_rows)));
  if (count <= 1) return job(0, rows);
  const int chunk = std::max(1, rows / (count * kChunksPerThread));
  std::atomic<int> next{0};
  const std::function<void()> take_chunks = [&] {
    for (int first = next.fetch_add(chunk); first < rows; first = next.fetch_add(chunk))
      job(first, std::min(rows, first + chunk));
  };
  if (!RowPool::shared().run(count - 1, take_chunks)) job(0, rows);
}

}  // namespace nevra

// Times our engine (the plain rules, the compiled path with each kernel set
// the processor has, and the batch API) against fuzzylite 6 set up as the
// same system, on knowledge bases of several shapes; then the 255-sample
// sweep and the 255 x 255 surface of the largest. Before timing it checks
// that every path gives the plain results and that fuzzylite agrees with
// them. Prints a table of medians and ratios at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmark_knowledge_bases.h"
#include "inference/compiled_engine.h"
#include "inference/control_surface.h"
#include "inference/control_surface_2d.h"
#include "interop/fuzzylite_system.h"

namespace nevra {
namespace {

using Kernels = CompiledEngine::Kernels;

struct Shape {
  const char* name;
  KnowledgeBase kb;
};

// 8 inputs, 4 outputs, "<rules>r<antecedents>a"; "small" is the two-rule
// example.
std::vector<Shape>& shapes() {
  static std::vector<Shape> all = {
      {"small", small_benchmark_kb()},         {"10r4a", shaped_benchmark_kb(10, 4)},
      {"50r4a", shaped_benchmark_kb(50, 4)},   {"100r4a", shaped_benchmark_kb(100, 4)},
      {"200r4a", shaped_benchmark_kb(200, 4)}, {"200r1a", shaped_benchmark_kb(200, 1)},
      {"200r2a", shaped_benchmark_kb(200, 2)}, {"200r8a", shaped_benchmark_kb(200, 8)},
  };
  return all;
}
const Shape& maximal() { return shapes().back(); }

using Accumulation = CompiledEngine::Accumulation;
struct Engine {
  const char* name;
  Kernels kernels;
  Accumulation accumulation;
};
// "compiled" is what the program uses; the others force one kernel set or
// one accumulation, to show what each contributes and where they break even.
constexpr Engine kCompiledEngines[] = {
    {"compiled", Kernels::kBest, Accumulation::kAuto},
    {"portable", Kernels::kPortable, Accumulation::kAuto},
    {"ssse3", Kernels::kSsse3, Accumulation::kAuto},
    {"avx2", Kernels::kAvx2, Accumulation::kAuto},
    {"avx512", Kernels::kAvx512, Accumulation::kAuto},
    {"ssse3-sparse", Kernels::kSsse3, Accumulation::kSparse},
    {"ssse3-masked", Kernels::kSsse3, Accumulation::kMasked},
    {"avx2-sparse", Kernels::kAvx2, Accumulation::kSparse},
    {"avx2-masked", Kernels::kAvx2, Accumulation::kMasked},
    {"avx512-sparse", Kernels::kAvx512, Accumulation::kSparse},
    {"avx512-masked", Kernels::kAvx512, Accumulation::kMasked},
};

// Input vectors cycled through while timing, so that branches see varied data.
constexpr int kVectors = 64;
struct InputVectors {
  std::int16_t values[kVectors][kMaxInputs];
};

InputVectors random_inputs(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> scaled(0, 255);
  InputVectors v;
  for (auto& row : v.values)
    for (auto& x : row) x = static_cast<std::int16_t>(scaled(gen));
  return v;
}

void set_inputs(InferenceState& st, const std::int16_t* values) {
  for (int i = 0; i < kMaxInputs; ++i) st.scaled_inputs[i] = values[i];
}

// Our scaled outputs and fuzzylite's agree when both have no output, or when
// fuzzylite's exact average lies within one scaled unit of our truncated one;
// every compiled path must give our plain results exactly. Returns the
// number of outputs that had a value, or -1 on a disagreement.
int check_agreement(const Shape& c) {
  FuzzyliteSystem fl_system(c.kb);
  const InputVectors inputs = random_inputs(7);
  int with_value = 0;
  for (const auto& values : inputs.values) {
    InferenceState st;
    set_inputs(st, values);
    evaluate_scaled(c.kb, st);
    for (const Engine& e : kCompiledEngines) {
      if (!CompiledEngine::supported(e.kernels)) continue;
      const CompiledEngine engine(c.kb, e.kernels, e.accumulation);
      InferenceState compiled;
      set_inputs(compiled, values);
      engine.evaluate_scaled(compiled);
      std::int16_t batch[kMaxOutputs];
      engine.evaluate_scaled_rows(1, std::span(values, engine.num_inputs()),
                                  std::span(batch, engine.num_outputs()));
      if (std::memcmp(&st, &compiled, sizeof st) != 0 ||
          std::memcmp(batch, st.scaled_outputs, engine.num_outputs() * 2) != 0) {
        std::fprintf(stderr, "%s: %s differs from the plain rules\n", c.name, e.name);
        return -1;
      }
    }
    fl_system.evaluate(values);
    for (int o = 0; o < c.kb.num_outputs; ++o) {
      const double theirs = fl_system.output(o);
      const std::int16_t ours = st.scaled_outputs[o];
      const bool agree = ours == NO_OUTPUT ? std::isnan(theirs) : std::fabs(theirs - ours) <= 1.0;
      if (!agree) {
        std::fprintf(stderr, "%s: output %d: ours %d, fuzzylite %f\n", c.name, o, ours, theirs);
        return -1;
      }
      with_value += ours != NO_OUTPUT;
    }
  }
  return with_value;
}

void bm_plain(benchmark::State& state, const Shape* c) {
  const InputVectors inputs = random_inputs(1);
  InferenceState st;
  int n = 0;
  for (auto _ : state) {
    set_inputs(st, inputs.values[n++ % kVectors]);
    evaluate_scaled(c->kb, st);
    benchmark::DoNotOptimize(st);
  }
}

void bm_compiled(benchmark::State& state, const Shape* c, const Engine* e) {
  const CompiledEngine engine(c->kb, e->kernels, e->accumulation);
  const InputVectors inputs = random_inputs(1);
  InferenceState st;
  int n = 0;
  for (auto _ : state) {
    set_inputs(st, inputs.values[n++ % kVectors]);
    engine.evaluate_scaled(st);
    benchmark::DoNotOptimize(st);
  }
}

// One row of the batch API per evaluation: kVectors rows per call.
void bm_batch(benchmark::State& state, const Shape* c) {
  const CompiledEngine engine(c->kb);
  const InputVectors inputs = random_inputs(1);
  std::vector<std::int16_t> in, out(kVectors * engine.num_outputs());
  for (const auto& row : inputs.values) in.insert(in.end(), row, row + engine.num_inputs());
  for (auto _ : state) {
    engine.evaluate_scaled_rows(kVectors, in, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kVectors);
}

void bm_fuzzylite(benchmark::State& state, const Shape* c) {
  FuzzyliteSystem fl_system(c->kb);
  const InputVectors inputs = random_inputs(1);
  int n = 0;
  for (auto _ : state) {
    fl_system.evaluate(inputs.values[n++ % kVectors]);
    benchmark::DoNotOptimize(fl_system.output(0));
  }
}

// The 255-sample sweep as compute_surface does it (compiling included),
// sample by sample with the plain rules, and as 255 fuzzylite evaluations.
void bm_sweep_compiled(benchmark::State& state, const Shape* c) {
  InferenceState st;
  for (auto _ : state) benchmark::DoNotOptimize(compute_surface(c->kb, st, 0, 0));
}

void bm_sweep_plain(benchmark::State& state, const Shape* c) {
  InferenceState st;
  for (auto _ : state) {
    for (int s = 0; s < kSurfaceSamples; ++s) {
      st.scaled_inputs[0] = static_cast<std::int16_t>(s);
      evaluate_scaled(c->kb, st);
    }
    benchmark::DoNotOptimize(st);
  }
}

void bm_sweep_fuzzylite(benchmark::State& state, const Shape* c) {
  FuzzyliteSystem fl_system(c->kb);
  std::int16_t values[kMaxInputs] = {};
  for (auto _ : state) {
    for (int s = 0; s < kSurfaceSamples; ++s) {
      values[0] = static_cast<std::int16_t>(s);
      fl_system.evaluate(values);
      benchmark::DoNotOptimize(fl_system.output(0));
    }
  }
}

void bm_compile(benchmark::State& state, const Shape* c) {
  for (auto _ : state) {
    const CompiledEngine engine(c->kb);
    benchmark::DoNotOptimize(&engine);
  }
}

// The 255 x 255 surface, compiling included, on `threads` threads.
void bm_surface_2d(benchmark::State& state, const Shape* c, int threads) {
  const InferenceState st;
  for (auto _ : state) benchmark::DoNotOptimize(compute_surface_2d(c->kb, st, 0, 1, 0, threads));
}

// `threads` surfaces at once, one on each thread, each thread with its own
// compiled engine and grid, timed per round (one surface each): the
// throughput this machine's cores give the surface's work when that many
// run it with nothing shared. The threaded surface's speed-up is read
// against it, since on a virtual machine cores that are busy together slow
// one another down.
void bm_surfaces_at_once(benchmark::State& state, const Shape* c, int threads) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 2;
  for (auto _ : state) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<Clock::time_point> ends(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&, t] {
        const CompiledEngine engine(c->kb);
        const InferenceState st;
        Surface2D grid(kSurface2DSamples);
        ready.fetch_add(1);
        while (!go.load(std::memory_order_acquire)) {
        }
        for (int r = 0; r < kRounds; ++r) {
          InferenceState row = st;
          for (int y = 0; y < kSurfaceSamples; ++y) {
            row.scaled_inputs[1] = static_cast<ScaledValue>(y);
            engine.sweep_samples(
                row, 0, 0,
                std::span<std::int16_t, kSurfaceSamples>(
                    grid.data() + std::size_t{1} * y * kSurfaceSamples, kSurfaceSamples));
          }
          benchmark::DoNotOptimize(grid.data());
        }
        ends[t] = Clock::now();
      });
    while (ready.load() < threads) {
    }
    const Clock::time_point start = Clock::now();
    go.store(true, std::memory_order_release);
    for (std::thread& w : workers) w.join();
    const std::chrono::duration<double> taken = *std::max_element(ends.begin(), ends.end()) - start;
    state.SetIterationTime(taken.count() / kRounds);
  }
}

// Keeps the median real time of every benchmark, by name.
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> median_ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median")
        median_ns[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Seven repetitions each; the ratios are taken from the medians.
template <class Fn, class... Args>
benchmark::internal::Benchmark* repeated(const std::string& name, Fn fn, Args... args) {
  return benchmark::RegisterBenchmark(name.c_str(), fn, args...)
      ->Repetitions(7)
      ->ReportAggregatesOnly(true);
}
template <class Fn, class... Args>
void add(const std::string& name, Fn fn, Args... args) {
  repeated(name, fn, args...)->UseRealTime();
}

std::vector<int> surface_threads() {
  std::vector<int> counts = {1, 2, 4, 8};
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  std::erase_if(counts, [&](int n) { return n > 1 && n > cores; });
  return counts;
}

void register_all() {
  for (const Shape& c : shapes()) {
    const std::string shape = c.name;
    add("BM_Evaluate/plain/" + shape, bm_plain, &c);
    for (const Engine& e : kCompiledEngines)
      if (CompiledEngine::supported(e.kernels))
        add("BM_Evaluate/" + std::string(e.name) + "/" + shape, bm_compiled, &c, &e);
    add("BM_Evaluate/batch/" + shape, bm_batch, &c);
    add("BM_Evaluate/fuzzylite/" + shape, bm_fuzzylite, &c);
  }
  add("BM_Sweep/compiled", bm_sweep_compiled, &maximal());
  add("BM_Sweep/plain", bm_sweep_plain, &maximal());
  add("BM_Sweep/fuzzylite", bm_sweep_fuzzylite, &maximal());
  add("BM_Compile/maximal", bm_compile, &maximal());
  for (const int threads : surface_threads())
    add("BM_Surface2D/" + std::to_string(threads), bm_surface_2d, &maximal(), threads);
  for (const int threads : surface_threads())
    repeated("BM_SurfacesAtOnce/" + std::to_string(threads), bm_surfaces_at_once, &maximal(),
             threads)
        ->UseManualTime();
}

double at(const std::map<std::string, double>& ns, const std::string& name) {
  const auto it = ns.find(name);
  return it == ns.end() ? NAN : it->second;
}

void print_ratios(const std::map<std::string, double>& ns) {
  std::printf("\nMedian ns per evaluation, and fuzzylite's time over ours:\n");
  std::printf("%-8s %9s %9s %9s %9s %11s %10s %10s\n", "shape", "plain", "compiled", "batch",
              "fuzzylite", "fl/compiled", "fl/batch", "plain/comp");
  for (const Shape& c : shapes()) {
    const std::string shape = c.name;
    const double plain = at(ns, "BM_Evaluate/plain/" + shape);
    const double compiled = at(ns, "BM_Evaluate/compiled/" + shape);
    const double batch = at(ns, "BM_Evaluate/batch/" + shape) / kVectors;
    const double fl_ns = at(ns, "BM_Evaluate/fuzzylite/" + shape);
    std::printf("%-8s %9.1f %9.1f %9.1f %9.1f %10.1fx %9.1fx %9.2fx\n", c.name, plain, compiled,
                batch, fl_ns, fl_ns / compiled, fl_ns / batch, plain / compiled);
  }
  const double sweep = at(ns, "BM_Sweep/compiled");
  std::printf(
      "255-sample sweep of the maximal kb: %.1f us compiled (%.1f us of it compiling), %.1f us "
      "plain, %.1f us fuzzylite: %.0fx\n",
      sweep / 1000, at(ns, "BM_Compile/maximal") / 1000, at(ns, "BM_Sweep/plain") / 1000,
      at(ns, "BM_Sweep/fuzzylite") / 1000, at(ns, "BM_Sweep/fuzzylite") / sweep);
  const double one = at(ns, "BM_Surface2D/1");
  const double one_apart = at(ns, "BM_SurfacesAtOnce/1");
  for (const int threads : surface_threads()) {
    const double t = at(ns, "BM_Surface2D/" + std::to_string(threads));
    const double apart = at(ns, "BM_SurfacesAtOnce/" + std::to_string(threads));
    std::printf(
        "255 x 255 surface, %d thread(s): %.2f ms, %.1f ns per sample (sweep %.1f), speed-up "
        "%.2f; %d surfaces at once, one per thread: %.2f times one's throughput\n",
        threads, t / 1e6, t / kSurface2DSamples, sweep / kSurfaceSamples, one / t, threads,
        threads * one_apart / apart);
  }
}

}  // namespace
}  // namespace nevra

int main(int argc, char** argv) {
  for (const auto& c : nevra::shapes()) {
    const int with_value = nevra::check_agreement(c);
    if (with_value < 0) return 1;
    std::printf("%s: fuzzylite agrees on %d outputs with a value\n", c.name, with_value);
  }
  nevra::register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  nevra::MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  nevra::print_ratios(collector.median_ns);
  benchmark::Shutdown();
  return 0;
}

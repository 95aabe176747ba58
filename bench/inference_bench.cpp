// Times one evaluate_scaled of our engine (plain rules and compiled path)
// against fuzzylite 6 set up as the same system, on three knowledge bases,
// and the 255-sample surface sweep of the largest; prints the ratios.
// Before timing it checks that both engines give the same outputs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/benchmark_knowledge_bases.h"
#include "inference/compiled_engine.h"
#include "inference/control_surface.h"
#include "interop/fuzzylite_system.h"

namespace nevra {
namespace {

struct Case {
  const char* name;
  KnowledgeBase kb;
};

std::vector<Case>& cases() {
  static std::vector<Case> all = {{"small", small_benchmark_kb()},
                                  {"medium", medium_benchmark_kb()},
                                  {"maximal", maximal_benchmark_kb()}};
  return all;
}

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
// the compiled path must give our plain results exactly. Returns the number
// of outputs that had a value, or -1 on a disagreement.
int check_agreement(const Case& c) {
  FuzzyliteSystem fl_system(c.kb);
  const CompiledEngine engine(c.kb);
  const InputVectors inputs = random_inputs(7);
  int with_value = 0;
  for (const auto& values : inputs.values) {
    InferenceState st, compiled;
    set_inputs(st, values);
    set_inputs(compiled, values);
    evaluate_scaled(c.kb, st);
    engine.evaluate_scaled(compiled);
    if (std::memcmp(&st, &compiled, sizeof st) != 0) {
      std::fprintf(stderr, "%s: the compiled path differs from the plain rules\n", c.name);
      return -1;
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

void bm_plain(benchmark::State& state, const Case* c) {
  const InputVectors inputs = random_inputs(1);
  InferenceState st;
  int n = 0;
  for (auto _ : state) {
    set_inputs(st, inputs.values[n++ % kVectors]);
    evaluate_scaled(c->kb, st);
    benchmark::DoNotOptimize(st);
  }
}

void bm_compiled(benchmark::State& state, const Case* c) {
  const CompiledEngine engine(c->kb);
  const InputVectors inputs = random_inputs(1);
  InferenceState st;
  int n = 0;
  for (auto _ : state) {
    set_inputs(st, inputs.values[n++ % kVectors]);
    engine.evaluate_scaled(st);
    benchmark::DoNotOptimize(st);
  }
}

void bm_fuzzylite(benchmark::State& state, const Case* c) {
  FuzzyliteSystem fl_system(c->kb);
  const InputVectors inputs = random_inputs(1);
  int n = 0;
  for (auto _ : state) {
    fl_system.evaluate(inputs.values[n++ % kVectors]);
    benchmark::DoNotOptimize(fl_system.output(0));
  }
}

// The surface as compute_surface does it (compiling included), and with the
// plain rules for comparison.
void bm_sweep(benchmark::State& state, const Case* c) {
  InferenceState st;
  for (auto _ : state) benchmark::DoNotOptimize(compute_surface(c->kb, st, 0, 0));
}

void bm_compile(benchmark::State& state, const Case* c) {
  for (auto _ : state) {
    const CompiledEngine engine(c->kb);
    benchmark::DoNotOptimize(&engine);
  }
}

void bm_sweep_plain(benchmark::State& state, const Case* c) {
  InferenceState st;
  for (auto _ : state) {
    for (int s = 0; s < kSurfaceSamples; ++s) {
      st.scaled_inputs[0] = static_cast<std::int16_t>(s);
      evaluate_scaled(c->kb, st);
    }
    benchmark::DoNotOptimize(st);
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

// Five repetitions each; the ratios are taken from the medians.
void add(const std::string& name, void (*fn)(benchmark::State&, const Case*), const Case* c) {
  benchmark::RegisterBenchmark(name.c_str(), fn, c)->Repetitions(5)->ReportAggregatesOnly(true);
}

void register_all() {
  for (const Case& c : cases()) {
    const std::string kb = c.name;
    add("plain/" + kb, bm_plain, &c);
    add("compiled/" + kb, bm_compiled, &c);
    add("fuzzylite/" + kb, bm_fuzzylite, &c);
  }
  add("sweep_compiled/maximal", bm_sweep, &cases().back());
  add("sweep_plain/maximal", bm_sweep_plain, &cases().back());
  add("compile/maximal", bm_compile, &cases().back());
}

void print_ratios(const std::map<std::string, double>& ns) {
  std::printf("\nMedian ns per evaluate_scaled, and fuzzylite's time over ours:\n");
  std::printf("%-8s %10s %10s %10s %12s %12s\n", "kb", "plain", "compiled", "fuzzylite", "fl/plain",
              "fl/compiled");
  for (const Case& c : cases()) {
    const std::string kb = c.name;
    const double plain = ns.at("plain/" + kb), compiled = ns.at("compiled/" + kb);
    const double fl_ns = ns.at("fuzzylite/" + kb);
    std::printf("%-8s %10.1f %10.1f %10.1f %11.1fx %11.1fx\n", c.name, plain, compiled, fl_ns,
                fl_ns / plain, fl_ns / compiled);
  }
  std::printf(
      "255-sample sweep of the maximal kb: %.1f us compiled (%.1f us of it compiling), "
      "%.1f us plain\n",
      ns.at("sweep_compiled/maximal") / 1000, ns.at("compile/maximal") / 1000,
      ns.at("sweep_plain/maximal") / 1000);
}

}  // namespace
}  // namespace nevra

int main(int argc, char** argv) {
  for (const auto& c : nevra::cases()) {
    const int with_value = nevra::check_agreement(c);
    if (with_value < 0) return 1;
    std::printf("%s: fuzzylite agrees on %d outputs with a value\n", c.name, with_value);
  }
  nevra::register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  nevra::MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  if (collector.median_ns.size() == 12) nevra::print_ratios(collector.median_ns);
  benchmark::Shutdown();
  return 0;
}

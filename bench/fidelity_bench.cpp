// The full fidelity report of the largest example (greenhouse: 8 inputs,
// 4 outputs, 108 rules; 28 pair grids and a Latin hypercube of 10^5
// points), and of the two-input water tank on its full grid:
// build/bench/fidelity_bench. CPU time is the figure that counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "files/fuzzy_system_file.h"
#include "interop/fidelity_report.h"

namespace nevra {
namespace {

KnowledgeBase example(const char* name) {
  const std::string path = std::string(NEVRA_SOURCE_DIR) + "/examples/" + name;
  std::FILE* in = std::fopen(path.c_str(), "r");
  if (!in) throw std::runtime_error("cannot open " + path);
  KnowledgeBase kb;
  const ReadResult result = read_fuzzy_system_file(in, kb, nullptr);
  if (!result.ok) throw std::runtime_error(path + ": " + result.reason);
  return kb;
}

void report(benchmark::State& state, const char* name) {
  const KnowledgeBase kb = example(name);
  long long points = 0;
  for (auto _ : state) {
    const auto r = compute_fidelity(kb, FidelityOptions{});
    points = r->points;
    benchmark::DoNotOptimize(r->outputs.data());
  }
  state.counters["points"] = static_cast<double>(points);
}

void BM_FidelityGreenhouse(benchmark::State& state) { report(state, "greenhouse.nvb"); }
void BM_FidelityWaterTank(benchmark::State& state) { report(state, "water_tank.nvb"); }
BENCHMARK(BM_FidelityGreenhouse)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FidelityWaterTank)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace nevra

BENCHMARK_MAIN();

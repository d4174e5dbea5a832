#include <benchmark/benchmark.h>

#include <thread>

#include "pkg_colors/color_table.hpp"
#include "pkg_colors/rgb.hpp"

namespace {

// The tables exist once per thread, so each run builds them in a fresh thread, as colorsInit
// does at start.
void BM_ColorsInit(benchmark::State& state) {
  for (auto _ : state) {
    std::thread([] { vx::colorsInit(); }).join();
  }
}
BENCHMARK(BM_ColorsInit)->Unit(benchmark::kMillisecond);

// A hex colour misses all six tables before it is read as hex: the label swatch's case.
void BM_FromStringHex(benchmark::State& state) {
  vx::colorsInit();
  for (auto _ : state) benchmark::DoNotOptimize(vx::RGB::fromString("#FF8800"));
}
BENCHMARK(BM_FromStringHex);

}  // namespace

BENCHMARK_MAIN();

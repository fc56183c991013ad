/*
 * Times parse_text on generated TEXT sources of 64 KiB and 4 MiB and counts source bytes per
 * iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "parser/parse_text.h"
#include "sample_text.h"

namespace {

void BM_ParseText(benchmark::State& state) {
  const std::string source = scriblon::bench::text_source(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // The tree is destroyed at the end of each iteration, so freeing it is timed along with
    // parsing.
    auto document = scriblon::parser::parse_text(source);
    if (!document) {
      state.SkipWithError("the sample source does not parse");
      return;
    }
    benchmark::DoNotOptimize(document->children.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ParseText)->Arg(64 << 10)->Arg(4 << 20);

}  // namespace

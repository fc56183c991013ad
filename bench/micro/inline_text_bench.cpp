/*
 * Measures render_inline_text throughput on two inputs: generated paragraph text of 512 bytes and
 * 64 KiB, and a single run of 'a' of 1000 and 9000 bytes. Each iteration counts the whole input as
 * processed.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "render/inline_text.h"
#include "sample_text.h"

namespace {

void BM_RenderInlineText(benchmark::State& state) {
  const std::string text = scriblon::bench::paragraph_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scriblon::render::render_inline_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RenderInlineText)->Arg(512)->Arg(64 << 10);

// One long word without a domain: the scan must not retry it per letter.
void BM_RenderInlineTextLongWord(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(scriblon::render::render_inline_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// With two lengths nine times apart, a time ratio near nine points to a linear scan, and one near
// eighty-one points to a rescan per letter.
BENCHMARK(BM_RenderInlineTextLongWord)->Arg(1000)->Arg(9000);

}  // namespace

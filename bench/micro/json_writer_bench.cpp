/*
 * Times serialize on a document parsed once from about 1 MiB of generated TEXT source. Throughput
 * counts the bytes of the JSON output, not those of the source.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "ast/json_writer.h"
#include "parser/parse_text.h"
#include "sample_text.h"

namespace {

void BM_SerializeDocument(benchmark::State& state) {
  const auto document =
      scriblon::parser::parse_text(scriblon::bench::text_source(static_cast<std::size_t>(state.range(0))));
  // A source that does not parse leaves nothing to serialise, so the benchmark reports an error
  // instead of timing an empty loop.
  if (!document) {
    state.SkipWithError("the sample source does not parse");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string json = scriblon::ast::serialize(*document);
    bytes = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeDocument)->Arg(1 << 20);

}  // namespace

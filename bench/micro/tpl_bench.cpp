#include <benchmark/benchmark.h>

#include <string>

#include "render/placeholders.h"

namespace {

// The shape of a page template: a few placeholders in a few kilobytes of
// mark-up, one of them filled with a large body.
void BM_TplPage(benchmark::State& state) {
  std::string page = "<!doctype html><html><head><title>{TITLE}</title>{CSS}</head><body>";
  page += std::string(2000, 'x');
  page += "{HEADER}<main>{CONTENT}</main>{OUTLINE}</body></html>";
  const std::string content(static_cast<std::size_t>(state.range(0)), 'c');
  for (auto _ : state) {
    auto budget = scriblon::render::FillBudget::for_input(content.size());
    benchmark::DoNotOptimize(scriblon::render::tpl(page,
                                                   {{"{TITLE}", "Title"},
                                                    {"{CSS}", "<style></style>"},
                                                    {"{HEADER}", "<header/>"},
                                                    {"{CONTENT}", content},
                                                    {"{OUTLINE}", "<nav/>"}},
                                                   budget));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (page.size() + content.size())));
}
BENCHMARK(BM_TplPage)->Arg(1 << 10)->Arg(16 << 20);

// A block template filled once per node: many small calls.
void BM_TplBlock(benchmark::State& state) {
  const std::string block =
      "<section class=\"scb-section\" id=\"{ID}\" data-scb-block=\"section\"><h2>{TITLE}</h2>{CONTENT}</section>";
  for (auto _ : state) {
    auto budget = scriblon::render::FillBudget::for_input(block.size());
    benchmark::DoNotOptimize(scriblon::render::tpl(
        block, {{"{ID}", "sec-12.3"}, {"{TITLE}", "A section title"}, {"{CONTENT}", "<p>text</p>"}}, budget));
  }
}
BENCHMARK(BM_TplBlock);

}  // namespace

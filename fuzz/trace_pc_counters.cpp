// Coverage feedback for libFuzzer from GCC's -fsanitize-coverage=trace-pc:
// GCC calls __sanitizer_cov_trace_pc at the start of every basic block; each
// call bumps the counter of the edge from the previous block, and libFuzzer
// reads the counters as if they were clang's inline 8-bit counters.

#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* begin, std::uint8_t* end);

namespace {

constexpr std::size_t kEdgeSlots = std::size_t{1} << 18;
alignas(64) std::uint8_t edge_counters[kEdgeSlots];
thread_local std::uintptr_t previous_block = 0;

__attribute__((constructor, no_sanitize_coverage)) void register_edge_counters() {
  __sanitizer_cov_8bit_counters_init(edge_counters, edge_counters + kEdgeSlots);
}

}  // namespace

extern "C" __attribute__((no_sanitize_coverage, no_sanitize("address", "undefined"))) void
__sanitizer_cov_trace_pc() {
  // Spread the return addresses so that neighbouring blocks hash apart.
  const std::uintptr_t block =
      (reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) * 0x9E3779B97F4A7C15u) >> 40;
  ++edge_counters[(block ^ previous_block) & (kEdgeSlots - 1)];
  previous_block = block >> 1;
}

// GCC also traces floating-point comparisons, which libFuzzer has no use for.
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpd(double, double) {}

#include "render/fill_budget.h"

#include <limits>
#include <string>

namespace scriblon::render {

namespace {

// Real projects fill at most about 40 bytes per byte read (a 20 MB document
// with large templates), and about 460 with 8 kB section templates around
// one-line sections; small projects need a few megabytes at most.
constexpr std::size_t kBytesPerByteRead = 1024;
constexpr std::size_t kFixedAllowance = std::size_t{64} << 20;

std::size_t saturating_add(std::size_t a, std::size_t b) {
  return b > std::numeric_limits<std::size_t>::max() - a ? std::numeric_limits<std::size_t>::max() : a + b;
}

std::size_t saturating_times(std::size_t bytes, std::size_t factor) {
  return bytes > std::numeric_limits<std::size_t>::max() / factor ? std::numeric_limits<std::size_t>::max()
                                                                  : bytes * factor;
}

}  // namespace

FillBudget FillBudget::for_input(std::size_t input_bytes) {
  FillBudget budget(kFixedAllowance);
  budget.add_read(input_bytes);
  return budget;
}

FillBudget::FillBudget(std::size_t limit) : limit_(limit) {}

void FillBudget::add_read(std::size_t bytes) {
  limit_ = saturating_add(limit_, saturating_times(bytes, kBytesPerByteRead));
}

bool FillBudget::charge(std::size_t bytes) {
  if (spent_ || bytes > limit_ - used_) {
    spent_ = true;
    return false;
  }
  used_ += bytes;
  return true;
}

support::ErrorChain FillBudget::exceeded_error() const {
  return support::ErrorChain("page size limit exceeded: the page would grow past " + std::to_string(limit_) +
                             " bytes (placeholder values that expand into each other)");
}

}  // namespace scriblon::render

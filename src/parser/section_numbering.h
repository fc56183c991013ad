#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "support/error_chain.h"

namespace scriblon::parser {

// A section number read as its components: "2.3." gives (2, 3).
using NumberTuple = std::vector<std::uint64_t>;

// The number without its final dots, split at "." and each component read
// as an unsigned 64-bit number.
support::Result<NumberTuple> read_number_tuple(std::string_view key);

// The numbering rules across one document: no duplicates, parents declared
// before their children, siblings in steps of one, and the first child of a
// parent numbered 1 (0 or 1 at the top level).
class SectionNumbering {
 public:
  // Checks the heading at `line_number` and records it.
  support::Result<void> declare(const NumberTuple& number, std::string_view key, std::size_t line_number);

 private:
  // Every number declared so far, with the last component of its most
  // recent child section.
  std::map<NumberTuple, std::optional<std::uint64_t>> declared_;
  std::optional<std::uint64_t> last_top_level_;
};

}  // namespace scriblon::parser

#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "support/error_chain.h"

namespace scriblon::parser {

// The groups of one match; group 0 is the whole match. A group that took no
// part in the match is empty.
class Captures {
 public:
  explicit Captures(std::vector<std::string_view> groups) : groups_(std::move(groups)) {}
  std::string_view operator[](std::size_t group) const { return groups_.at(group); }

 private:
  std::vector<std::string_view> groups_;
};

// A compiled PCRE2 pattern for UTF-8 subjects: Unicode properties for \d and
// friends, "$" only at the very end, "." stops only at a line feed. Subjects
// must be valid UTF-8.
class Regex {
 public:
  static support::Result<Regex> compile(std::string_view pattern);

  // Leaves the groups of a match in match_data_ for capture().
  bool matches(std::string_view subject) const;
  // The groups of the first match, or nothing.
  std::optional<Captures> capture(std::string_view subject) const;

 private:
  struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  };
  struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
  };
  struct JitStackDeleter {
    void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
  };

  Regex() = default;

  std::unique_ptr<pcre2_code, CodeDeleter> code_;
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> match_data_;
  std::unique_ptr<pcre2_match_context, MatchContextDeleter> match_context_;
  // Present exactly when matches go through the JIT.
  std::unique_ptr<pcre2_jit_stack, JitStackDeleter> jit_stack_;
};

}  // namespace scriblon::parser

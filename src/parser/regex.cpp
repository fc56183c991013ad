#include "parser/regex.h"

#include <string>

namespace scriblon::parser {

namespace {

constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 8 * 1024 * 1024;

std::string error_text(int error_code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(error_code, buffer, sizeof buffer);
  if (length < 0) return "regular expression error " + std::to_string(error_code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

}  // namespace

support::Result<Regex> Regex::compile(std::string_view pattern) {
  std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> compile_context(
      pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
  if (!compile_context) return support::fail("failed to allocate a regular expression context");
  // Whatever the library's build default, only a line feed ends "." here.
  pcre2_set_newline(compile_context.get(), PCRE2_NEWLINE_LF);

  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  Regex regex;
  regex.code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error_code, &error_offset,
                                  compile_context.get()));
  if (!regex.code_) {
    return support::fail(error_text(error_code) + " at offset " + std::to_string(error_offset));
  }
  regex.match_data_.reset(pcre2_match_data_create_from_pattern(regex.code_.get(), nullptr));
  regex.match_context_.reset(pcre2_match_context_create(nullptr));
  if (!regex.match_data_ || !regex.match_context_) {
    return support::fail("failed to allocate regular expression match data");
  }
  // Without JIT support the interpreter does the same work, only slower.
  if (pcre2_jit_compile(regex.code_.get(), PCRE2_JIT_COMPLETE) == 0) {
    regex.jit_stack_.reset(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr));
    if (regex.jit_stack_) {
      pcre2_jit_stack_assign(regex.match_context_.get(), nullptr, regex.jit_stack_.get());
    }
  }
  return regex;
}

bool Regex::matches(std::string_view subject) const {
  const auto* data = reinterpret_cast<PCRE2_SPTR>(subject.data());
  // Subjects are checked as UTF-8 once, by the caller.
  const bool jit = jit_stack_ != nullptr;
  const uint32_t options = PCRE2_NO_UTF_CHECK | (jit ? 0u : PCRE2_NO_JIT);
  int rc =
      pcre2_match(code_.get(), data, subject.size(), 0, options, match_data_.get(), match_context_.get());
  if (rc < 0 && rc != PCRE2_ERROR_NOMATCH && jit) {
    // The JIT stack is bounded; the interpreter keeps its backtracking frames
    // on the heap and finishes what the JIT could not.
    rc = pcre2_match(code_.get(), data, subject.size(), 0, PCRE2_NO_UTF_CHECK | PCRE2_NO_JIT,
                     match_data_.get(), match_context_.get());
  }
  // Other failures (resource limits) cannot arise from the parser's anchored
  // patterns on lines of bounded length; they count as no match.
  return rc >= 0;
}

std::optional<Captures> Regex::capture(std::string_view subject) const {
  if (!matches(subject)) return std::nullopt;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data_.get());
  const uint32_t pairs = pcre2_get_ovector_count(match_data_.get());
  std::vector<std::string_view> groups;
  groups.reserve(pairs);
  for (uint32_t g = 0; g < pairs; ++g) {
    const PCRE2_SIZE start = ovector[2 * g];
    const PCRE2_SIZE end = ovector[2 * g + 1];
    groups.push_back(start == PCRE2_UNSET ? std::string_view() : subject.substr(start, end - start));
  }
  return Captures(std::move(groups));
}

}  // namespace scriblon::parser

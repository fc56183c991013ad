#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "support/error_chain.h"

namespace scriblon::inject {

// How the merge pass treats a problem that it could pass over: strictly as an
// error, or leniently as a "WARN: " line after which the pass goes on.
class ProblemReporter {
 public:
  ProblemReporter(bool strict, std::ostream& warnings) : strict_(strict), warnings_(warnings) {}

  // Strict: fails with `message`. Lenient: writes "WARN: {message}{suffix}"
  // and a line feed, and succeeds.
  support::Result<void> report(const std::string& message, std::string_view warning_suffix = {}) const;

 private:
  bool strict_;
  std::ostream& warnings_;
};

}  // namespace scriblon::inject

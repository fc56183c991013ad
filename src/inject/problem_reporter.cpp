/*
 * Applies the strict-or-lenient choice for skippable merge problems; the suffix appears only in
 * warnings, never in strict errors.
 */
#include "inject/problem_reporter.h"

#include <ostream>

namespace scriblon::inject {

support::Result<void> ProblemReporter::report(const std::string& message,
                                              std::string_view warning_suffix) const {
  if (strict_) return support::fail(message);
  warnings_ << "WARN: " << message << warning_suffix << '\n' << std::flush;
  return {};
}

}  // namespace scriblon::inject

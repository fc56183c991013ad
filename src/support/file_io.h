#pragma once

#include <string>

#include "support/error_chain.h"

namespace scriblon::support {

// Each failure carries one message: the system's error text. Callers add the
// context that names the step and the path.

// Reads a whole file as bytes.
Result<std::string> read_file_bytes(const std::string& path);

// Reads a whole file and checks that it is UTF-8 ("stream did not contain
// valid UTF-8" otherwise).
Result<std::string> read_file_text(const std::string& path);

// Creates or truncates `path` and writes `content` whole. The parent
// directory is not created.
Result<void> write_file(const std::string& path, std::string_view content);

// Writes `content` whole to the open file `fd`.
Result<void> write_all(int fd, std::string_view content);

// The system's text for an errno value.
std::string system_error_text(int error_number);

}  // namespace scriblon::support

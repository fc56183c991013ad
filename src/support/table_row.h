#pragma once

#include <string_view>
#include <vector>

namespace scriblon::support {

// The cells of a plain-text table row, as views into the line: the line is
// split at every run of two or more U+0020 and each cell is trimmed of
// White_Space. A single space or a tab stays inside its cell, and the line is
// not trimmed first: "  a  b  " gives "", "a", "b", "".
std::vector<std::string_view> split_table_row(std::string_view line);

}  // namespace scriblon::support

#pragma once

#include <string_view>
#include <variant>
#include <vector>

namespace scriblon::cli {

// A file carried inside the program: its path relative to the project root
// ("/" between components) and its bytes.
struct EmbeddedFile {
  std::string_view path;
  std::string_view contents;
};

struct EmbeddedEntry;

// A directory carried inside the program: its relative path ("" for the
// root) and its entries in the order in which they are written.
struct EmbeddedDir {
  std::string_view path;
  std::vector<EmbeddedEntry> entries;
};

struct EmbeddedEntry : std::variant<EmbeddedDir, EmbeddedFile> {
  using variant::variant;
};

}  // namespace scriblon::cli

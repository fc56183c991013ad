#pragma once

#include <iterator>
#include <string_view>

namespace scriblon::support {

// The lines of a text, cut at every line feed, as views into the text. The
// line feed belongs to no line and a carriage return stays on its line; a
// text ending in a line feed ends with an empty line, and an empty text is
// one empty line. Nothing is copied or allocated.
class TextLines {
 public:
  // Enough of an iterator for a range-based for loop.
  class Iterator {
   public:
    std::string_view operator*() const { return line_; }
    Iterator& operator++();
    bool operator==(std::default_sentinel_t) const { return done_; }

   private:
    friend class TextLines;
    explicit Iterator(std::string_view text) : rest_(text) { ++*this; }

    std::string_view rest_;
    std::string_view line_;
    bool last_taken_ = false;
    bool done_ = false;
  };

  explicit TextLines(std::string_view text) : text_(text) {}
  Iterator begin() const { return Iterator(text_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string_view text_;
};

}  // namespace scriblon::support

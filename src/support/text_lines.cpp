/*
 * Steps the line iterator. Text up to the next line feed is one line, and the rest after the last
 * feed is the final line. The step after that ends the range.
 */
#include "support/text_lines.h"

namespace scriblon::support {

TextLines::Iterator& TextLines::Iterator::operator++() {
  if (last_taken_) {
    done_ = true;
    return *this;
  }
  const std::size_t feed = rest_.find('\n');
  if (feed == std::string_view::npos) {
    line_ = rest_;
    last_taken_ = true;
  } else {
    line_ = rest_.substr(0, feed);
    rest_.remove_prefix(feed + 1);
  }
  return *this;
}

}  // namespace scriblon::support

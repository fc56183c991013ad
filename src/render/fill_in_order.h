#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "render/fill_budget.h"
#include "render/placeholders.h"

namespace scriblon::render {

// An ordered list of placeholder pairs, searched by placeholder rather than
// walked, so that a long list costs only for the placeholders that occur.
// A braced name is a placeholder made of "{", text without braces and "}".
class OrderedPairs {
 public:
  virtual ~OrderedPairs() = default;

  virtual std::size_t size() const = 0;
  virtual std::string_view value(std::size_t pair) const = 0;
  // The first pair from `first` on whose placeholder is the braced name
  // `placeholder`, or size().
  virtual std::size_t find(std::string_view placeholder, std::size_t first) const = 0;
  // The first pair from `first` on whose placeholder is not a braced name,
  // or size().
  virtual std::size_t next_other(std::size_t first) const = 0;
  virtual std::string placeholder(std::size_t pair) const = 0;
  // A text that every braced name begins with, and the longest one's length.
  virtual std::string_view common_prefix() const = 0;
  virtual std::size_t longest_braced_name() const = 0;
};

// Gives what `tpl` gives for the same pairs in the same order, in time that
// grows with the text and what filling inserts, not with text times pairs:
// only the places where a placeholder occurs are visited. Charges `budget`
// as `tpl` does: the copy of the text and every inserted value, before it is
// built; the empty text when the budget cannot pay.
//
// A placeholder that is not a braced name takes a whole pass over the text
// of its own, and that pass is charged as well; so do the pairs after values
// that hold placeholders have been put in thousands of times, as a pass per
// pair then costs less than keeping track of each placeholder.
std::string fill_in_order(std::string_view text, const OrderedPairs& pairs, FillBudget& budget);

}  // namespace scriblon::render

#pragma once

#include <cstddef>

#include "support/error_chain.h"

namespace scriblon::render {

// Caps the bytes that filling templates writes over one rendering: every
// copy of a template and every inserted placeholder value counts, so many
// moderately large fills add up like one huge fill. The cap grows with what
// the rendering reads, far above what a real page needs, and stops
// placeholder values that expand into each other before their text is built.
class FillBudget {
 public:
  // The cap for a document built from `input_bytes` of source and SIDECAR
  // text; the files the renderer reads widen it further (`add_read`).
  static FillBudget for_input(std::size_t input_bytes);

  explicit FillBudget(std::size_t limit);

  // Widens the cap for a file of `bytes` that the rendering read.
  void add_read(std::size_t bytes);

  // Charges `bytes` that filling is about to write. False when they would
  // pass the cap; the budget is then spent and every later charge fails.
  bool charge(std::size_t bytes);

  bool spent() const { return spent_; }

  // The rendering stopped at the cap.
  support::ErrorChain exceeded_error() const;

 private:
  std::size_t limit_;
  std::size_t used_ = 0;
  bool spent_ = false;
};

}  // namespace scriblon::render

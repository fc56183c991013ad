#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace scriblon::render {

// Random texts made of given pieces, from a fixed seed.
class RandomPieces {
 public:
  RandomPieces(unsigned seed, std::vector<std::string> pieces) : random_(seed), pieces_(std::move(pieces)) {}

  // A number below `count`.
  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }

  // Up to `most` pieces.
  std::string text(std::size_t most) {
    std::string text;
    for (std::size_t k = pick(most + 1); k > 0; --k) text += pieces_[pick(pieces_.size())];
    return text;
  }

 private:
  std::mt19937 random_;
  std::vector<std::string> pieces_;
};

}  // namespace scriblon::render

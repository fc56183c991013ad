#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ast/document.h"

namespace scriblon::inject {

// The kinds of block that placement counts by ordinal.
enum class BlockKind : std::uint8_t { paragraph, list, note_admonition };

// A section's children while entries edit them: insertion at a position,
// lookup of the n-th block of a kind and removal of a range each take
// logarithmic time, so many entries into one long section stay fast.
// (An implicit treap whose nodes count their subtree's blocks of each kind.)
class BlockSequence {
 public:
  explicit BlockSequence(std::vector<ast::Node> nodes);

  std::size_t size() const { return size_of(root_); }
  void insert(std::size_t position, ast::Node node);
  // Position of the n-th (from 0) block of `kind`, or none.
  std::optional<std::size_t> nth_position(BlockKind kind, std::size_t n) const;
  // Removes the blocks at positions first..=last and returns them in order.
  std::vector<ast::Node> extract(std::size_t first, std::size_t last);
  // All blocks in order; the sequence is empty afterwards.
  std::vector<ast::Node> release();

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kKindCount = 3;

  struct Item {
    ast::Node node;
    std::uint64_t priority = 0;
    std::uint8_t kinds = 0;  // one bit per BlockKind
    std::size_t size = 1;
    std::size_t counts[kKindCount] = {};
    std::size_t left = kNone;
    std::size_t right = kNone;
  };

  std::size_t size_of(std::size_t item) const { return item == kNone ? 0 : items_[item].size; }
  std::size_t count_of(std::size_t item, BlockKind kind) const;
  std::size_t add_item(ast::Node node);
  void update(std::size_t item);
  void split(std::size_t item, std::size_t count, std::size_t& first, std::size_t& rest);
  std::size_t join(std::size_t first, std::size_t rest);
  void collect(std::size_t item, std::vector<ast::Node>& out);

  std::vector<Item> items_;
  std::size_t root_ = kNone;
  std::uint64_t random_state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace scriblon::inject

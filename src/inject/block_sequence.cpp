/*
 * Holds a sequence of AST nodes as an implicit treap: items live in items_ and link to each other
 * by index, with kNone as the empty link; they are ordered by position and heap-ordered on random
 * priorities. Each item caches its subtree's size and per-kind counts, refreshed by update, so
 * insert, extract and nth_position cost the depth of the tree. All reshaping goes through split
 * and join.
 */
#include "inject/block_sequence.h"

#include <utility>

#include "inject/admonition_types.h"

namespace scriblon::inject {
namespace {

std::uint8_t bit(BlockKind kind) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind)); }

// A node gets at most one kind bit; any other node, including an admonition whose level is not
// note, gets none but still counts toward size.
std::uint8_t kinds_of(const ast::Node& node) {
  if (std::holds_alternative<ast::ParagraphNode>(node)) return bit(BlockKind::paragraph);
  if (std::holds_alternative<ast::BulletListNode>(node) ||
      std::holds_alternative<ast::OrderedListNode>(node)) {
    return bit(BlockKind::list);
  }
  const auto* admonition = std::get_if<ast::AdmonitionNode>(&node);
  if (admonition && is_note_level(admonition->level)) return bit(BlockKind::note_admonition);
  return 0;
}

}  // namespace

BlockSequence::BlockSequence(std::vector<ast::Node> nodes) {
  items_.reserve(nodes.size());
  // Build the tree in one pass (a Cartesian tree over the priorities), then
  // fill in the subtree counts bottom-up.
  std::vector<std::size_t> right_spine;
  for (ast::Node& node : nodes) {
    const std::size_t item = add_item(std::move(node));
    std::size_t last_popped = kNone;
    // Spine items with a lower priority than the new one become its left subtree, which keeps the
    // heap order: with spine priorities 9, 5, 2 and a new 6, items 2 and 5 are popped, 5 (with 2
    // below it) becomes the left child, and the new item becomes 9's right child.
    while (!right_spine.empty() && items_[right_spine.back()].priority < items_[item].priority) {
      last_popped = right_spine.back();
      right_spine.pop_back();
    }
    items_[item].left = last_popped;
    if (!right_spine.empty()) items_[right_spine.back()].right = item;
    right_spine.push_back(item);
  }
  root_ = right_spine.empty() ? kNone : right_spine.front();
  // Post-order pass with an explicit stack: each item is pushed back as done beneath its children,
  // so update sees both subtrees already finished.
  std::vector<std::pair<std::size_t, bool>> pending{{root_, false}};
  while (!pending.empty()) {
    const auto [item, children_done] = pending.back();
    pending.pop_back();
    if (item == kNone) continue;
    if (children_done) {
      update(item);
      continue;
    }
    pending.emplace_back(item, true);
    pending.emplace_back(items_[item].left, false);
    pending.emplace_back(items_[item].right, false);
  }
}

std::size_t BlockSequence::count_of(std::size_t item, BlockKind kind) const {
  return item == kNone ? 0 : items_[item].counts[static_cast<std::size_t>(kind)];
}

std::size_t BlockSequence::add_item(ast::Node node) {
  // xorshift64: deterministic, and random enough to keep the tree shallow.
  random_state_ ^= random_state_ << 13;
  random_state_ ^= random_state_ >> 7;
  random_state_ ^= random_state_ << 17;
  Item item;
  item.kinds = kinds_of(node);
  item.node = std::move(node);
  item.priority = random_state_;
  // These are the item's own bits only, correct for a leaf; update adds the children's counts once
  // the links exist.
  for (std::size_t k = 0; k < kKindCount; ++k) item.counts[k] = (item.kinds >> k) & 1u;
  items_.push_back(std::move(item));
  return items_.size() - 1;
}

void BlockSequence::update(std::size_t item) {
  Item& it = items_[item];
  it.size = 1 + size_of(it.left) + size_of(it.right);
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<BlockKind>(k);
    it.counts[k] = ((it.kinds >> k) & 1u) + count_of(it.left, kind) + count_of(it.right, kind);
  }
}

// Puts the first count items in order into first and the rest into rest, using the item's own
// child links as output slots: for count 3 and a left subtree of 2, the item goes to first and its
// right subtree is split at 0.
void BlockSequence::split(std::size_t item, std::size_t count, std::size_t& first, std::size_t& rest) {
  if (item == kNone) {
    first = rest = kNone;
    return;
  }
  const std::size_t left_size = size_of(items_[item].left);
  if (count <= left_size) {
    split(items_[item].left, count, first, items_[item].left);
    rest = item;
  } else {
    split(items_[item].right, count - left_size - 1, items_[item].right, rest);
    first = item;
  }
  update(item);
}

// Every item of first must come before every item of rest; the root with the higher priority stays
// on top, and ties go to rest's root.
std::size_t BlockSequence::join(std::size_t first, std::size_t rest) {
  if (first == kNone) return rest;
  if (rest == kNone) return first;
  if (items_[first].priority > items_[rest].priority) {
    items_[first].right = join(items_[first].right, rest);
    update(first);
    return first;
  }
  items_[rest].left = join(first, items_[rest].left);
  update(rest);
  return rest;
}

void BlockSequence::collect(std::size_t item, std::vector<ast::Node>& out) {
  std::vector<std::size_t> path;
  while (item != kNone || !path.empty()) {
    while (item != kNone) {
      path.push_back(item);
      item = items_[item].left;
    }
    item = path.back();
    path.pop_back();
    // Nodes are moved out; their items stay in items_ holding emptied nodes.
    out.push_back(std::move(items_[item].node));
    item = items_[item].right;
  }
}

// position is the number of items before the new one: 0 puts it first, size() puts it last.
void BlockSequence::insert(std::size_t position, ast::Node node) {
  const std::size_t item = add_item(std::move(node));
  std::size_t before = kNone;
  std::size_t after = kNone;
  split(root_, position, before, after);
  root_ = join(join(before, item), after);
}

// n is zero-based among items of kind. With n 3 and 2 matches in the left subtree, n drops to 1
// and position jumps past that subtree before the item itself is checked.
std::optional<std::size_t> BlockSequence::nth_position(BlockKind kind, std::size_t n) const {
  std::size_t item = root_;
  std::size_t position = 0;
  while (item != kNone) {
    const Item& it = items_[item];
    const std::size_t in_left = count_of(it.left, kind);
    if (n < in_left) {
      item = it.left;
      continue;
    }
    n -= in_left;
    position += size_of(it.left);
    if (it.kinds & bit(kind)) {
      if (n == 0) return position;
      --n;
    }
    ++position;
    item = it.right;
  }
  return std::nullopt;
}

std::vector<ast::Node> BlockSequence::extract(std::size_t first, std::size_t last) {
  std::size_t before = kNone;
  std::size_t range = kNone;
  std::size_t after = kNone;
  split(root_, first, before, range);
  // first and last are inclusive positions; this split takes last - first + 1 items off the front
  // of what follows first.
  split(range, last - first + 1, range, after);
  std::vector<ast::Node> removed;
  removed.reserve(size_of(range));
  collect(range, removed);
  root_ = join(before, after);
  return removed;
}

std::vector<ast::Node> BlockSequence::release() {
  std::vector<ast::Node> nodes;
  nodes.reserve(size());
  collect(root_, nodes);
  items_.clear();
  root_ = kNone;
  return nodes;
}

}  // namespace scriblon::inject

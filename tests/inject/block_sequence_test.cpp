/*
 * Compares BlockSequence against a plain vector used as the reference model. Random inserts and
 * inclusive range extractions are applied to both. After each step the sizes, and the position of
 * the n-th block of a kind, must agree. nth_in gives the model's answer, and random_node feeds
 * both sides the same nodes.
 */
#include "inject/block_sequence.h"

#include <gtest/gtest.h>

#include <random>

#include "document_builder.h"

namespace scriblon::inject {
namespace {

using namespace testing;

std::optional<std::size_t> nth_in(const std::vector<ast::Node>& nodes, BlockKind kind, std::size_t n) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ast::Node& node = nodes[i];
    bool match = false;
    if (kind == BlockKind::paragraph) match = std::holds_alternative<ast::ParagraphNode>(node);
    if (kind == BlockKind::list) {
      match = std::holds_alternative<ast::BulletListNode>(node) ||
              std::holds_alternative<ast::OrderedListNode>(node);
    }
    if (kind == BlockKind::note_admonition) {
      const auto* admonition = std::get_if<ast::AdmonitionNode>(&node);
      // Only the exact levels note and NOTE count, so an info admonition matches no kind.
      match = admonition && (admonition->level == "note" || admonition->level == "NOTE");
    }
    // n-- == 0 compares before it decrements, and only matching nodes reach it. With n = 1, the
    // first match leaves n at 0 and the second match returns its index.
    if (match && n-- == 0) return i;
  }
  return std::nullopt;
}

ast::Node random_node(std::mt19937& random, int id) {
  const std::string name = "n" + std::to_string(id);
  // Six shapes; the info admonition and the figure match none of the three kinds, so counting has
  // to skip them.
  switch (random() % 6) {
    case 0: return paragraph(name);
    case 1: return bullet_list(name);
    case 2: return ordered_list(name);
    case 3: return admonition(name, "NOTE");
    case 4: return admonition(name, "info");
    default: return ast::FigureNode{"x.png", {}, {}, {}, {}, name};
  }
}

// Every operation agrees with the same edits made on a plain vector.
TEST(BlockSequenceTest, MatchesAVectorUnderRandomEdits) {
  // The fixed seed replays the same edits on every run.
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<ast::Node> model;
    int next_id = 0;
    // Between 0 and 39 starting nodes, so an empty sequence is covered too.
    const std::size_t initial = random() % 40;
    for (std::size_t i = 0; i < initial; ++i) model.push_back(random_node(random, next_id++));
    BlockSequence sequence(model);
    for (int step = 0; step < 200; ++step) {
      ASSERT_EQ(sequence.size(), model.size());
      const auto kind = static_cast<BlockKind>(random() % 3);
      // n runs up to 7, often past the number of matches, so the nullopt answer is checked as
      // well.
      const std::size_t n = random() % 8;
      ASSERT_EQ(sequence.nth_position(kind, n), nth_in(model, kind, n));
      if (random() % 4 == 0 && !model.empty()) {
        const std::size_t first = random() % model.size();
        // last is inclusive and lies in [first, size-1]. With 5 nodes and first 3, last is 3 or 4.
        const std::size_t last = first + random() % (model.size() - first);
        const std::vector<ast::Node> removed = sequence.extract(first, last);
        const std::vector<ast::Node> expected(model.begin() + first, model.begin() + last + 1);
        ASSERT_EQ(removed, expected);
        model.erase(model.begin() + first, model.begin() + last + 1);
      } else {
        // position may equal the size, which appends.
        const std::size_t position = random() % (model.size() + 1);
        ast::Node node = random_node(random, next_id++);
        model.insert(model.begin() + position, node);
        sequence.insert(position, std::move(node));
      }
    }
    // release returns every node in order and leaves the sequence empty.
    ASSERT_EQ(sequence.release(), model);
    EXPECT_EQ(sequence.size(), 0u);
  }
}

}  // namespace
}  // namespace scriblon::inject

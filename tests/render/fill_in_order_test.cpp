#include "render/fill_in_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "random_pieces.h"

namespace scriblon::render {
namespace {

struct OwnedPair {
  std::string placeholder;
  std::string value;
};

bool is_braced_name(std::string_view placeholder) {
  return placeholder.size() >= 2 && placeholder.front() == '{' && placeholder.back() == '}' &&
         placeholder.substr(1, placeholder.size() - 2).find_first_of("{}") == std::string_view::npos;
}

// Pairs searched one by one, as small lists allow.
class ListedPairs : public OrderedPairs {
 public:
  explicit ListedPairs(const std::vector<OwnedPair>& pairs) : pairs_(pairs) {
    for (const OwnedPair& pair : pairs) {
      if (!is_braced_name(pair.placeholder)) continue;
      if (longest_ == 0) prefix_ = pair.placeholder;
      std::size_t common = 0;
      while (common < prefix_.size() && common < pair.placeholder.size() &&
             prefix_[common] == pair.placeholder[common]) {
        ++common;
      }
      prefix_.resize(common);
      longest_ = std::max(longest_, pair.placeholder.size());
    }
  }

  std::size_t size() const override { return pairs_.size(); }
  std::string_view value(std::size_t pair) const override { return pairs_[pair].value; }
  std::size_t find(std::string_view placeholder, std::size_t first) const override {
    while (first < pairs_.size() && pairs_[first].placeholder != placeholder) ++first;
    return first;
  }
  std::size_t next_other(std::size_t first) const override {
    while (first < pairs_.size() && is_braced_name(pairs_[first].placeholder)) ++first;
    return first;
  }
  std::string placeholder(std::size_t pair) const override { return pairs_[pair].placeholder; }
  std::string_view common_prefix() const override { return prefix_; }
  std::size_t longest_braced_name() const override { return longest_; }

 private:
  const std::vector<OwnedPair>& pairs_;
  std::string prefix_;
  std::size_t longest_ = 0;
};

std::vector<PlaceholderPair> views_of(const std::vector<OwnedPair>& pairs) {
  std::vector<PlaceholderPair> views;
  for (const OwnedPair& pair : pairs) views.push_back({pair.placeholder, pair.value});
  return views;
}

TEST(FillInOrder, FillsAsOnePassPerPairDoes) {
  struct Case {
    std::string text;
    std::vector<OwnedPair> pairs;
    std::string filled;
  };
  const Case cases[] = {
      {"[{a}]", {}, "[{a}]"},
      // A value naming a later pair is filled by it, one naming an earlier pair is not.
      {"{a}", {{"{a}", "<{b}>"}, {"{b}", "B"}}, "<B>"},
      {"{b}", {{"{a}", "A"}, {"{b}", "<{a}>"}}, "<{a}>"},
      // A value naming its own pair keeps it.
      {"{a}{a}", {{"{a}", "x{a}"}}, "x{a}x{a}"},
      // A later pair with the same placeholder fills what the pairs between put in.
      {"{a}", {{"{a}", "{b}"}, {"{b}", "{a}"}, {"{a}", "A"}}, "A"},
      // Placeholders that a value forms with the text around it.
      {"{a}b}", {{"{a}", "{a"}, {"{ab}", "X"}}, "X"},
      {"{x{a}", {{"{a}", "}"}, {"{x}", "X"}}, "X"},
      {"{x{a}", {{"{x}", "X"}, {"{a}", "}"}}, "{x}"},
      {"{{a}{b}}", {{"{a}", "c"}, {"{b}", ""}, {"{c}", "C"}}, "C"},
      {"{p{a}{b}", {{"{a}", ""}, {"{b}", "q}"}, {"{pq}", "!"}}, "!"},
      {"{{{{{a}", {{"{a}", "}"}, {"{}", "e}"}, {"{{e}", "E"}}, "{E"},
      // A "{" that can no longer start a placeholder stays.
      {"{zz{a}", {{"{a}", "}"}, {"{y}", "Y"}}, "{zz}"},
      // Placeholders that are not one braced name take a pass of their own.
      {"x}{a}y", {{"{a}", "A"}, {"x}A", "1"}, {"{b}", "B"}}, "1y"},
      {"{a}{b}", {{"{a}", "{b"}, {"{b{b}", "2"}, {"}", "."}}, "2"},
      {"aaa", {{"aa", "b"}}, "ba"},
  };
  for (const Case& c : cases) {
    FillBudget budget = FillBudget::for_input(0);
    EXPECT_EQ(fill_in_order(c.text, ListedPairs(c.pairs), budget), c.filled) << c.text;
    FillBudget reference_budget = FillBudget::for_input(0);
    EXPECT_EQ(tpl(c.text, views_of(c.pairs), reference_budget), c.filled) << c.text;
  }
}

TEST(FillInOrder, ValuesPutInThousandsOfTimesFillAsOnePassPerPairDoes) {
  // Each value names the next pair twice, so the last value goes in 2^14
  // times; its copies form a later pair's placeholder where they meet and
  // name an earlier one.
  std::vector<OwnedPair> pairs;
  for (int k = 0; k < 14; ++k) {
    const std::string next = "{k" + std::to_string(k + 1) + "}";
    pairs.push_back({"{k" + std::to_string(k) + "}", next + next});
  }
  pairs.push_back({"{k14}", "}{k0}{y"});
  pairs.push_back({"{y}", "Y"});
  pairs.push_back({"{k0}", "0"});
  const std::string text = "<{k0}>{y}";
  FillBudget budget = FillBudget::for_input(0);
  const std::string filled = fill_in_order(text, ListedPairs(pairs), budget);
  FillBudget reference_budget = FillBudget::for_input(0);
  EXPECT_EQ(filled, tpl(text, views_of(pairs), reference_budget));
  EXPECT_EQ(filled.substr(0, 8), "<}0Y0Y0Y");
}

// The budget that filling needs, to the byte: the text, every inserted
// value, and a whole pass over the text for each placeholder that is no
// braced name and, once values have put in more than 4,096 placeholders,
// for each pair from there on.
TEST(FillInOrder, ChargesAWholePassWhereAPairIsFilledByAPassOfItsOwn) {
  struct Case {
    std::string what;
    std::string text;
    std::vector<OwnedPair> pairs;
    std::size_t exact_budget;
  };
  std::vector<Case> cases = {
      {"a key that holds a brace",
       "x{m.a}{m.{b}{m.c}",
       {{"{m.a}", "A"}, {"{m.{b}", "B"}, {"{m.c}", "C"}},
       // The text, the three values, and a pass over "xA{m.{b}{m.c}".
       17 + 3 + 13},
  };
  // Each value names the next pair twice: pair k goes in 2^k times and puts
  // in 2^(k+1) placeholders, 8,190 in all by pair 11, which is filled by a
  // pass of its own, as is every pair after it.
  Case doubling{"values that put in thousands of placeholders", "{k0}", {}, 4};
  constexpr std::size_t kPairs = 14;
  constexpr std::size_t kFirstPass = 11;
  for (std::size_t k = 0; k < kPairs; ++k) {
    const std::string placeholder = "{k" + std::to_string(k) + "}";
    const std::string next = "{k" + std::to_string(k + 1) + "}";
    const std::string value = k + 1 < kPairs ? next + next : "x";
    const std::size_t copies = std::size_t{1} << k;
    doubling.exact_budget += copies * value.size();
    // Before the pass the text is these copies of the placeholder.
    if (k >= kFirstPass) doubling.exact_budget += copies * placeholder.size();
    doubling.pairs.push_back({placeholder, value});
  }
  cases.push_back(doubling);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillBudget reference_budget = FillBudget::for_input(0);
    const std::string expected = tpl(c.text, views_of(c.pairs), reference_budget);
    const ListedPairs listed(c.pairs);
    FillBudget exact(c.exact_budget);
    EXPECT_EQ(fill_in_order(c.text, listed, exact), expected);
    EXPECT_FALSE(exact.spent());
    FillBudget one_short(c.exact_budget - 1);
    EXPECT_EQ(fill_in_order(c.text, listed, one_short), "");
    EXPECT_TRUE(one_short.spent());
  }
}

// Random texts, keys and values from pieces that make placeholders meet
// across what the pairs insert, checked against one pass per pair.
TEST(FillInOrder, AgreesWithOnePassPerPairOnRandomInputs) {
  RandomPieces random(17, {"{", "}", "{m.", "m.", "a", "b", "ab", "}{", "{m.a}", "{m.b}", "x"});
  const std::vector<std::string> keys = {"a", "b", "ab", "ba", "", "a}", "{a", "b}{m.a"};
  for (int round = 0; round < 20000; ++round) {
    std::vector<OwnedPair> owned;
    const bool braced_only = round % 2 == 0;
    for (std::size_t k = random.pick(9); k > 0; --k) {
      const std::string& key = keys[random.pick(braced_only ? 5 : keys.size())];
      owned.push_back({"{m." + key + "}", random.text(4)});
    }
    const std::string text = random.text(12);
    const std::vector<PlaceholderPair> pairs = views_of(owned);
    FillBudget budget = FillBudget::for_input(0);
    FillBudget reference_budget = FillBudget::for_input(0);
    const std::string expected = tpl(text, pairs, reference_budget);
    const ListedPairs listed(owned);
    ASSERT_EQ(fill_in_order(text, listed, budget), expected) << text;

    if (!braced_only) continue;
    // Filling braced names charges exactly what one pass per pair charges.
    std::size_t enough = 0;
    for (std::size_t most = std::size_t{1} << 20; enough < most;) {
      const std::size_t middle = (enough + most) / 2;
      FillBudget trial(middle);
      tpl(text, pairs, trial);
      if (trial.spent()) {
        enough = middle + 1;
      } else {
        most = middle;
      }
    }
    FillBudget exact(enough);
    EXPECT_EQ(fill_in_order(text, listed, exact), expected) << text;
    EXPECT_FALSE(exact.spent());
    if (enough > 0) {
      FillBudget one_short(enough - 1);
      EXPECT_EQ(fill_in_order(text, listed, one_short), "") << text;
      EXPECT_TRUE(one_short.spent());
    }
  }
}

}  // namespace
}  // namespace scriblon::render

#include "render/fill_in_order.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace scriblon::render {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A piece and its place in the queue cost about as much as this many bytes
// of text. Once values would bring in more "{"s than that, and more than a
// few, a pass over the whole text per pair is the cheaper road.
constexpr std::size_t kBytesPerPiece = 64;
constexpr std::size_t kFewPieces = 4096;

// The "{" last before byte `end`, or kNone.
std::size_t last_brace(std::string_view text, std::size_t end) {
  return end == 0 ? kNone : text.rfind('{', end - 1);
}

// Fills a run of pairs whose placeholders are all braced names. Such a
// placeholder holds one "{", its first byte, so two places where
// placeholders occur never overlap, and the text from a "{" up to the next
// "}" decides alone which placeholder starts there.
//
// The text is a list of pieces, views of the text and of the values. Every
// "{" that may still start a placeholder begins a piece of its own and is
//  - a match: a placeholder ends at the next brace, and the first pair from
//    the current one on that names it is queued for it;
//  - waiting: the next brace is a live "{"; when that one is replaced, the
//    text from its replacement on is read again.
// Any other "{" can never start a placeholder, because the text up to its
// next brace never changes. The queue yields the places of each pair in
// turn, which is the order in which one pass per pair would fill them.
class BracedNameFill {
 public:
  // Fills with the pairs from `first` to `end`, all braced names.
  BracedNameFill(const OrderedPairs& pairs, std::size_t first, std::size_t end, FillBudget& budget)
      : pairs_(pairs),
        first_(first),
        end_(end),
        budget_(budget),
        prefix_(pairs.common_prefix()),
        longest_(pairs.longest_braced_name()) {}

  // Fills `text` in place and gives the first pair it did not apply: `end`
  // once done, an earlier one when values that hold placeholders would be put
  // in so often that a pass per pair costs less than a piece per "{". kNone
  // when the budget ran out.
  std::size_t fill(std::string& text) {
    pieces_.push_back(Piece{text});
    // From right to left, so that the "{" that a "{" may wait on is known.
    for (std::size_t at = last_brace(text, text.size()); at != kNone; at = last_brace(text, at)) {
      read_brace(0, at, first_);
    }
    if (queue_.empty()) return end_;
    std::vector<std::size_t> matches;
    while (!queue_.empty()) {
      const std::size_t pair = queue_.top().first;
      matches.clear();
      for (; !queue_.empty() && queue_.top().first == pair; queue_.pop())
        matches.push_back(queue_.top().second);
      const std::string_view value = pairs_.value(pair);
      inserted_pieces_ +=
          matches.size() * static_cast<std::size_t>(std::count(value.begin(), value.end(), '{'));
      inserted_bytes_ += matches.size() * value.size();
      if (inserted_pieces_ > kFewPieces && inserted_pieces_ * kBytesPerPiece > inserted_bytes_) {
        text = joined();
        return pair;
      }
      for (const std::size_t piece : matches) {
        if (!replace(piece, pair)) return kNone;
      }
    }
    text = joined();
    return end_;
  }

 private:
  enum class State { Inert, Match, Waiting };

  struct Piece {
    std::string_view text;
    std::size_t next = kNone;
    State state = State::Inert;
    // A match: the length of its placeholder. Waiting: the bytes from the
    // "{" to the "{" that it waits on.
    std::size_t length = 0;
    // The waiting piece whose next brace is this piece's "{".
    std::size_t waiter = kNone;
  };

  std::string joined() const {
    std::size_t size = 0;
    for (std::size_t piece = 0; piece != kNone; piece = pieces_[piece].next)
      size += pieces_[piece].text.size();
    std::string text;
    text.reserve(size);
    for (std::size_t piece = 0; piece != kNone; piece = pieces_[piece].next) text += pieces_[piece].text;
    return text;
  }

  struct Reading {
    State state = State::Inert;
    std::size_t length = 0;
    std::size_t pair = 0;           // a match's pair
    std::size_t waited_on = kNone;  // the piece a waiting "{" waits on
  };

  // Splits `piece` before byte `at`; the new piece after it holds the rest.
  std::size_t split(std::size_t piece, std::size_t at) {
    Piece rest{pieces_[piece].text.substr(at), pieces_[piece].next};
    pieces_[piece].text = pieces_[piece].text.substr(0, at);
    pieces_.push_back(rest);
    pieces_[piece].next = pieces_.size() - 1;
    return pieces_.size() - 1;
  }

  // The `length` bytes from byte `at` of `piece` on.
  std::string_view text_from(std::size_t piece, std::size_t at, std::size_t length) {
    if (pieces_[piece].text.size() - at >= length) return pieces_[piece].text.substr(at, length);
    scratch_.clear();
    for (; scratch_.size() < length; piece = pieces_[piece].next, at = 0) {
      scratch_ += pieces_[piece].text.substr(at, length - scratch_.size());
    }
    return scratch_;
  }

  // What the "{" at byte `brace_at` of `brace_piece` is, reading on from
  // byte `at` of `piece`, `distance` bytes behind the "{". Only pairs from
  // `first_pair` on may fill it.
  Reading read(std::size_t brace_piece, std::size_t brace_at, std::size_t piece, std::size_t at,
               std::size_t distance, std::size_t first_pair) {
    for (; piece != kNone; piece = pieces_[piece].next, at = 0) {
      const std::string_view text = pieces_[piece].text;
      // Every placeholder starts with the prefix, whose only brace after
      // the first byte may be a closing one at its end.
      for (; at < text.size() && distance < prefix_.size(); ++at, ++distance) {
        if (text[at] == '{') return wait_on(piece, at, distance);
        if (text[at] != prefix_[distance]) return {};
        if (text[at] == '}') return match(brace_piece, brace_at, distance + 1, first_pair);
      }
      if (at == text.size()) continue;
      const std::size_t brace = text.find_first_of("{}", at);
      distance += (brace == std::string_view::npos ? text.size() : brace) - at;
      if (distance >= longest_) return {};
      if (brace == std::string_view::npos) continue;
      if (text[brace] == '}') return match(brace_piece, brace_at, distance + 1, first_pair);
      return wait_on(piece, brace, distance);
    }
    return {};
  }

  // A "{" whose next brace is the "{" at byte `at` of `piece`, `distance`
  // bytes on. A live "{" begins its piece; one inside a piece never starts
  // a placeholder, and then neither can the "{" before it.
  Reading wait_on(std::size_t piece, std::size_t at, std::size_t distance) {
    if (at != 0 || pieces_[piece].state == State::Inert) return {};
    return {State::Waiting, distance, 0, piece};
  }

  Reading match(std::size_t piece, std::size_t at, std::size_t length, std::size_t first_pair) {
    const std::size_t pair = pairs_.find(text_from(piece, at, length), first_pair);
    if (pair >= end_) return {};
    return {State::Match, length, pair};
  }

  // Gives the "{" at byte `at` of `piece` its state, in a piece of its own
  // when it is live.
  void read_brace(std::size_t piece, std::size_t at, std::size_t first_pair) {
    const Reading reading = read(piece, at, piece, at + 1, 1, first_pair);
    if (reading.state == State::Inert) return;
    settle(at == 0 ? piece : split(piece, at), reading);
  }

  void settle(std::size_t brace, const Reading& reading) {
    pieces_[brace].state = reading.state;
    pieces_[brace].length = reading.length;
    if (reading.state == State::Match) queue_.emplace(reading.pair, brace);
    if (reading.state == State::Waiting) pieces_[reading.waited_on].waiter = brace;
  }

  // Puts the value of `pair` in place of its placeholder at `brace`.
  bool replace(std::size_t brace, std::size_t pair) {
    const std::string_view value = pairs_.value(pair);
    if (!budget_.charge(value.size())) return false;

    // The placeholder may reach over later pieces, none of which holds a
    // live "{".
    const std::size_t length = pieces_[brace].length;
    if (length < pieces_[brace].text.size()) {
      split(brace, length);
    } else {
      std::size_t rest = length - pieces_[brace].text.size();
      std::size_t next = pieces_[brace].next;
      while (rest > 0) {
        Piece& piece = pieces_[next];
        if (rest < piece.text.size()) {
          piece.text.remove_prefix(rest);
          break;
        }
        rest -= piece.text.size();
        next = piece.next;
      }
      pieces_[brace].next = next;
    }

    const std::size_t waiter = pieces_[brace].waiter;
    pieces_[brace].text = value;
    pieces_[brace].state = State::Inert;
    pieces_[brace].waiter = kNone;
    // The value is not searched by its own pair, only by the later ones.
    for (std::size_t at = last_brace(value, value.size()); at != kNone; at = last_brace(value, at)) {
      read_brace(brace, at, pair + 1);
    }
    if (waiter != kNone) {
      const Reading reading = read(waiter, 0, brace, 0, pieces_[waiter].length, pair + 1);
      pieces_[waiter].state = State::Inert;
      if (reading.state != State::Inert) settle(waiter, reading);
    }
    return true;
  }

  const OrderedPairs& pairs_;
  const std::size_t first_;
  const std::size_t end_;
  FillBudget& budget_;
  const std::string_view prefix_;
  const std::size_t longest_;
  std::vector<Piece> pieces_;
  // The "{"s that values brought in, and the bytes of those values.
  std::size_t inserted_pieces_ = 0;
  std::size_t inserted_bytes_ = 0;
  std::string scratch_;
  // (pair, piece) of every match, the first pair first.
  std::priority_queue<std::pair<std::size_t, std::size_t>, std::vector<std::pair<std::size_t, std::size_t>>,
                      std::greater<>>
      queue_;
};

}  // namespace

std::string fill_in_order(std::string_view text, const OrderedPairs& pairs, FillBudget& budget) {
  if (!budget.charge(text.size())) return {};
  std::string filled(text);
  std::string spare;
  for (std::size_t first = 0; first < pairs.size();) {
    const std::size_t other = pairs.next_other(first);
    std::size_t pair = other > first ? BracedNameFill(pairs, first, other, budget).fill(filled) : first;
    if (pair == kNone) return {};
    // A pass of its own for every pair left: the whole text is read, and
    // charged, once per pair.
    for (; pair <= other && pair < pairs.size(); ++pair) {
      if (!budget.charge(filled.size())) return {};
      replace_placeholder(filled, pairs.placeholder(pair), pairs.value(pair), spare, budget);
      if (budget.spent()) return {};
    }
    first = other + 1;
  }
  return filled;
}

}  // namespace scriblon::render

/*
 * Keeps an error and its causes as a list of messages, outermost first, and formats them as a
 * report. context puts a new message in front, so repeated wrapping builds the chain from the
 * inside out. The constructor adds one message and nothing removes any. front() in message() and
 * report(), and begin() + 1 in causes(), rely on that.
 */
#include "support/error_chain.h"

#include <cstdio>

namespace scriblon::support {

ErrorChain::ErrorChain(std::string message) { messages_.push_back(std::move(message)); }

ErrorChain ErrorChain::context(std::string message) const& {
  ErrorChain copy = *this;
  // Copies, then reuses the rvalue overload, so both overloads insert the same way.
  return std::move(copy).context(std::move(message));
}

ErrorChain ErrorChain::context(std::string message) && {
  messages_.insert(messages_.begin(), std::move(message));
  return std::move(*this);
}

std::vector<std::string> ErrorChain::causes() const { return {messages_.begin() + 1, messages_.end()}; }

namespace {

// Appends `text`, continuing each further line after `indent` spaces.
void append_indented(std::string& out, const std::string& text, std::size_t indent) {
  for (char c : text) {
    out += c;
    if (c == '\n') out.append(indent, ' ');
  }
}

}  // namespace

std::string ErrorChain::report() const {
  std::string out = "Error: " + messages_.front();
  // One cause is printed indented by four spaces; two or more are numbered.
  const std::size_t cause_count = messages_.size() - 1;
  if (cause_count > 0) {
    out += "\n\nCaused by:";
    for (std::size_t i = 1; i < messages_.size(); ++i) {
      out += '\n';
      if (cause_count == 1) {
        out += "    ";
        append_indented(out, messages_[i], 4);
      } else {
        char number[32];
        // Causes are numbered from 0, right-aligned in five columns. The second cause starts "
        // 1: ", and its continuation lines are indented seven spaces to line up after the number.
        std::snprintf(number, sizeof number, "%5zu: ", i - 1);
        out += number;
        append_indented(out, messages_[i], 7);
      }
    }
  }
  out += '\n';
  return out;
}

}  // namespace scriblon::support

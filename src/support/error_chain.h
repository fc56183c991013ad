#pragma once

#include <expected>
#include <string>
#include <vector>

namespace scriblon::support {

// An error message with the causes beneath it, outermost first.
class ErrorChain {
 public:
  explicit ErrorChain(std::string message);

  // Returns a new chain whose outer message is `message` and whose first
  // cause is this chain's outer message.
  [[nodiscard]] ErrorChain context(std::string message) const&;
  [[nodiscard]] ErrorChain context(std::string message) &&;

  const std::string& message() const { return messages_.front(); }
  // Causes from the one directly under the outer message to the innermost.
  std::vector<std::string> causes() const;
  // All messages, outer message first.
  const std::vector<std::string>& messages() const { return messages_; }

  // The report printed on standard error: "Error: ...", then the causes.
  // Ends with one line feed.
  std::string report() const;

  friend bool operator==(const ErrorChain&, const ErrorChain&) = default;

 private:
  std::vector<std::string> messages_;
};

template <typename T>
using Result = std::expected<T, ErrorChain>;

// Shorthand for returning a failure: `return fail("message");`
inline std::unexpected<ErrorChain> fail(std::string message) {
  return std::unexpected(ErrorChain(std::move(message)));
}

}  // namespace scriblon::support

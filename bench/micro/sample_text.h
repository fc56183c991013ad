#pragma once

#include <cstddef>
#include <string>

namespace scriblon::bench {

// About `bytes` of paragraph text: lines of words with now and then a web
// address, a bare domain or a character that needs escaping.
std::string paragraph_text(std::size_t bytes);

// A valid TEXT source of about `bytes`: a cover, then sections holding
// mostly paragraphs and a few lists.
std::string text_source(std::size_t bytes);

}  // namespace scriblon::bench

/*
 * Inlines local images and style sheets into the page through an AssetResolver. maybe_embed_src
 * base64-encodes a file into a data: URI whose type comes from mime_from_path, and css_tag wraps a
 * style sheet in a <style> element. A failed read never stops a render: the image keeps its source
 * and the style sheet gives the empty text.
 */
#include "render/assets.h"

#include <algorithm>
#include <array>
#include <utility>

#include "support/base64.h"
#include "support/unicode.h"

namespace scriblon::render {

std::string maybe_embed_src(const AssetResolver& resolver, std::string_view src) {
  if (src.empty() || src.starts_with("data:") || src.starts_with("http://") || src.starts_with("https://")) {
    return std::string(src);
  }
  const AssetRead bytes = resolver.read_bytes(src);
  if (!bytes) return std::string(src);
  const std::string_view mime = mime_from_path(src);
  const std::string encoded = support::base64_encode(*bytes);
  std::string uri;
  // 5 for "data:" and 8 for ";base64," around the type and payload.
  uri.reserve(5 + mime.size() + 8 + encoded.size());
  uri.append("data:").append(mime).append(";base64,").append(encoded);
  return uri;
}

std::string_view mime_from_path(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTypes{{
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
  }};
  // Only the ending matters, so only the last five bytes are lowered.
  const std::string ending =
      support::ascii_lower(path.substr(path.size() - std::min<std::size_t>(path.size(), 5)));
  // The first suffix that matches wins; ".jpeg" is listed on its own since ".jpg" does not end it.
  for (const auto& [suffix, type] : kTypes) {
    if (ending.ends_with(suffix)) return type;
  }
  // Any other ending, or none, such as ".bmp" or "README".
  return "application/octet-stream";
}

std::string css_tag(const AssetResolver& resolver, std::string_view path) {
  const AssetRead text = resolver.read_text(path);
  if (!text) return {};
  std::string tag;
  // 17 is 8 for "<style>\n" plus 9 for "\n</style>".
  tag.reserve(text->size() + 17);
  tag.append("<style>\n").append(*text).append("\n</style>");
  return tag;
}

}  // namespace scriblon::render

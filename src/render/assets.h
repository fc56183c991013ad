#pragma once

#include <string>
#include <string_view>

#include "render/asset_resolver.h"

namespace scriblon::render {

// A local image as a data: URI. Empty, "data:", "http://" and "https://"
// sources, and files that cannot be read, come back unchanged.
std::string maybe_embed_src(const AssetResolver& resolver, std::string_view src);

// The media type for a path's extension, ASCII case-insensitively.
std::string_view mime_from_path(std::string_view path);

// The style sheet inlined in a <style> element, or the empty text when it
// cannot be read.
std::string css_tag(const AssetResolver& resolver, std::string_view path);

}  // namespace scriblon::render

/*
 * Test double for AssetResolver that serves files from a map and logs every requested path in
 * order, misses included. add returns the resolver so several files can be added in one chain.
 * read_text adds the UTF-8 check that read_bytes skips.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/asset_resolver.h"
#include "support/unicode.h"

namespace scriblon::render::testing {

// Files held in memory; remembers every path asked for, in order.
class InMemoryAssetResolver final : public AssetResolver {
 public:
  InMemoryAssetResolver& add(std::string path, std::string content) {
    // Adding a path a second time replaces its content.
    files_[std::move(path)] = std::move(content);
    return *this;
  }

  AssetRead read_bytes(std::string_view path) const override { return read(path); }

  AssetRead read_text(std::string_view path) const override {
    AssetRead content = read(path);
    if (content && !support::is_valid_utf8(*content)) {
      return std::unexpected(std::string("stream did not contain valid UTF-8"));
    }
    return content;
  }

  const std::vector<std::string>& reads() const { return reads_; }

 private:
  // The path is logged before the lookup, so failed reads appear in reads() too. reads_ is mutable
  // because the read methods are const.
  AssetRead read(std::string_view path) const {
    reads_.emplace_back(path);
    const auto found = files_.find(std::string(path));
    if (found == files_.end()) return std::unexpected(std::string("No such file or directory"));
    return found->second;
  }

  std::map<std::string, std::string> files_;
  mutable std::vector<std::string> reads_;
};

}  // namespace scriblon::render::testing

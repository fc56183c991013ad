#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace scriblon::render {

// The content of a file, or the system's error text when it cannot be read.
using AssetRead = std::expected<std::string, std::string>;

// Every file the renderer uses is read through this, so a render can run
// against the current directory or against a fixed root.
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;

  // The whole file as bytes.
  virtual AssetRead read_bytes(std::string_view path) const = 0;
  // The whole file as text; a file that is not valid UTF-8 is an error.
  virtual AssetRead read_text(std::string_view path) const = 0;
};

// Opens paths unchanged, so relative paths follow the current directory.
// Only regular files are read: a FIFO, device or directory, or a path holding
// a NUL, is unreadable.
class FsAssetResolver final : public AssetResolver {
 public:
  AssetRead read_bytes(std::string_view path) const override;
  AssetRead read_text(std::string_view path) const override;
};

// Joins relative paths to `root`; absolute paths are opened unchanged. The
// joined path is not normalised, so ".." can leave the root. Reads like
// FsAssetResolver.
class RootedAssetResolver final : public AssetResolver {
 public:
  explicit RootedAssetResolver(std::string root);

  AssetRead read_bytes(std::string_view path) const override;
  AssetRead read_text(std::string_view path) const override;

 private:
  std::string resolve(std::string_view path) const;

  std::string root_;
};

}  // namespace scriblon::render

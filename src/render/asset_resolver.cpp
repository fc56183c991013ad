/*
 * Two file-backed resolvers that differ only in the path they open. Both read through the support
 * file helpers and turn a failed read into its message text, so callers see one error type.
 */
#include "render/asset_resolver.h"

#include <filesystem>

#include "support/file_io.h"

namespace scriblon::render {

namespace {

// Only the message of the error chain is kept.
AssetRead to_asset_read(support::Result<std::string> result) {
  if (!result) return std::unexpected(result.error().message());
  return std::move(*result);
}

}  // namespace

AssetRead FsAssetResolver::read_bytes(std::string_view path) const {
  return to_asset_read(support::read_file_bytes(std::string(path)));
}

AssetRead FsAssetResolver::read_text(std::string_view path) const {
  return to_asset_read(support::read_file_text(std::string(path)));
}

RootedAssetResolver::RootedAssetResolver(std::string root) : root_(std::move(root)) {}

// With root "assets", "img/a.png" becomes "assets/img/a.png"; an absolute path comes back as the
// same text.
std::string RootedAssetResolver::resolve(std::string_view path) const {
  const std::filesystem::path relative(path);
  if (relative.is_absolute()) return std::string(path);
  return (std::filesystem::path(root_) / relative).string();
}

AssetRead RootedAssetResolver::read_bytes(std::string_view path) const {
  return to_asset_read(support::read_file_bytes(resolve(path)));
}

AssetRead RootedAssetResolver::read_text(std::string_view path) const {
  return to_asset_read(support::read_file_text(resolve(path)));
}

}  // namespace scriblon::render

/*
 * Tests the asset helpers that map a path to a MIME type, inline a local image as a base64 data
 * URI and wrap a stylesheet in a style element, along with the two file-backed resolvers. The
 * helper tests use InMemoryAssetResolver, whose log of requested paths shows which sources were
 * looked up at all. The resolver tests build a real directory tree under the system temp directory
 * in SetUp and delete it in TearDown. Failure paths are covered as well: missing, non-UTF-8,
 * empty, directory and NUL-holding paths. On these, css_tag gives an empty string and
 * maybe_embed_src returns the source as written.
 */
#include "render/assets.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "in_memory_asset_resolver.h"
#include "render/asset_resolver.h"

namespace scriblon::render {
namespace {

using testing::InMemoryAssetResolver;

// The type comes from the text after the last dot, compared without regard to case. So
// "dir.x/a.jpeg" is a JPEG, while a name with no dot, an unknown ending or a query after the
// ending ("a.png?x=1") gets the generic octet-stream type.
TEST(MimeFromPath, ByLowerCasedEnding) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.png", "image/png"},
      {"a.jpg", "image/jpeg"},
      {"a.JPG", "image/jpeg"},
      {"dir.x/a.jpeg", "image/jpeg"},
      {"a.gif", "image/gif"},
      {"a.webp", "image/webp"},
      {"logo.SVG", "image/svg+xml"},
      {"png", "application/octet-stream"},
      {"a", "application/octet-stream"},
      {"a.gz", "application/octet-stream"},
      {"a.png?x=1", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mime_from_path(path), type) << path;
}

TEST(MaybeEmbedSrc, EmbedsReadableLocalFiles) {
  InMemoryAssetResolver resolver;
  // The empty file still embeds, as a data URI with an empty payload. bin.jpg holds a NUL byte, so
  // its content is built with an explicit length of 3 to keep the string from ending at it.
  resolver.add("img/logo.SVG", "<svg/>").add("empty.png", "").add("bin.jpg", std::string("\xff\0\x01", 3));
  EXPECT_EQ(maybe_embed_src(resolver, "img/logo.SVG"), "data:image/svg+xml;base64,PHN2Zy8+");
  EXPECT_EQ(maybe_embed_src(resolver, "empty.png"), "data:image/png;base64,");
  EXPECT_EQ(maybe_embed_src(resolver, "bin.jpg"), "data:image/jpeg;base64,/wAB");
}

TEST(MaybeEmbedSrc, LeavesOtherSourcesAsWritten) {
  InMemoryAssetResolver resolver;
  // Empty sources, http and https URLs and existing data URIs come back without any lookup, as the
  // empty reads() log then confirms.
  for (const char* src : {"", "https://x/a.png", "http://x/a.png", "data:image/png;base64,AA"}) {
    EXPECT_EQ(maybe_embed_src(resolver, src), src);
  }
  EXPECT_TRUE(resolver.reads().empty());
  // The scheme check is case-sensitive, so an upper-case HTTPS source is treated as a local path.
  // It is looked up, the lookup fails, and it is returned unchanged; exactly these two reads are
  // logged.
  EXPECT_EQ(maybe_embed_src(resolver, "HTTPS://x/a.png"), "HTTPS://x/a.png");
  EXPECT_EQ(maybe_embed_src(resolver, "SIDECAR/assets/imgs/product.jpg"), "SIDECAR/assets/imgs/product.jpg");
  EXPECT_EQ(resolver.reads(),
            (std::vector<std::string>{"HTTPS://x/a.png", "SIDECAR/assets/imgs/product.jpg"}));
}

TEST(CssTag, InlinesReadableStyleSheets) {
  InMemoryAssetResolver resolver;
  // bad.css holds a lone UTF-8 lead byte, so its text read fails and css_tag gives an empty
  // string, as it does for a missing file or an empty path. The empty stylesheet still yields a
  // style element with both newlines.
  resolver.add("a.css", "body { }").add("empty.css", "").add("bad.css", "\xc3");
  EXPECT_EQ(css_tag(resolver, "a.css"), "<style>\nbody { }\n</style>");
  EXPECT_EQ(css_tag(resolver, "empty.css"), "<style>\n\n</style>");
  EXPECT_EQ(css_tag(resolver, "bad.css"), "");
  EXPECT_EQ(css_tag(resolver, "missing.css"), "");
  EXPECT_EQ(css_tag(resolver, ""), "");
}

class FileResolvers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the process ID, so test processes running at the same time each
    // get their own tree.
    root_ = std::filesystem::temp_directory_path() / ("scriblon-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "proj" / "css");
    write(root_ / "proj" / "css" / "a.css", "p{}");
    write(root_ / "outside.css", "o{}");
    // This single byte is not valid UTF-8, so text and byte reads of this file differ.
    write(root_ / "proj" / "latin1.css", "\xe9");
    // 3 << 20 is 3,145,728 bytes, a multiple of 3, so the base64 form of this file needs no
    // padding.
    write(root_ / "proj" / "big.png", std::string(3 << 20, '\x7f'));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  static void write(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  std::filesystem::path root_;
};

// Relative paths are joined to the root, including ones that climb above it with "..". An absolute
// path is read as given. read_text refuses content that is not UTF-8, which read_bytes still
// returns. An empty path and a directory both fail.
TEST_F(FileResolvers, RootedJoinsRelativePathsOnly) {
  const RootedAssetResolver resolver((root_ / "proj").string());
  EXPECT_EQ(resolver.read_text("css/a.css"), "p{}");
  EXPECT_EQ(resolver.read_text("../outside.css"), "o{}");
  EXPECT_EQ(resolver.read_text((root_ / "outside.css").string()), "o{}");
  EXPECT_FALSE(resolver.read_text("latin1.css").has_value());
  EXPECT_EQ(resolver.read_bytes("latin1.css"), "\xe9");
  EXPECT_FALSE(resolver.read_bytes("missing").has_value());
  EXPECT_FALSE(resolver.read_text("").has_value());
  EXPECT_FALSE(resolver.read_bytes("css").has_value());

  // A trailing separator on the root gives the same joins.
  const RootedAssetResolver with_separator((root_ / "proj").string() + "/");
  EXPECT_EQ(with_separator.read_text("css/a.css"), "p{}");
}

TEST_F(FileResolvers, FsReadsPathsUnchanged) {
  const FsAssetResolver resolver;
  EXPECT_EQ(resolver.read_text((root_ / "proj" / "css" / "a.css").string()), "p{}");
  const auto missing = resolver.read_bytes((root_ / "nope").string());
  ASSERT_FALSE(missing.has_value());
  EXPECT_FALSE(missing.error().empty());
}

// The system would open the name up to the NUL, which is another file.
TEST_F(FileResolvers, APathHoldingANulNamesNoFile) {
  const std::string nul_path("css/a.css\0.txt", 14);
  const RootedAssetResolver rooted((root_ / "proj").string());
  const FsAssetResolver fs;
  const std::pair<const AssetResolver*, std::string> cases[] = {
      {&rooted, nul_path},
      {&fs, (root_ / "proj").string() + "/" + nul_path},
  };
  for (const auto& [resolver, path] : cases) {
    // Cutting the path at the NUL names css/a.css, which exists and reads. The checks that follow
    // therefore show the whole path is refused rather than opened at its shortened form.
    EXPECT_TRUE(resolver->read_text(path.substr(0, path.find('\0'))).has_value());
    EXPECT_FALSE(resolver->read_text(path).has_value());
    EXPECT_FALSE(resolver->read_bytes(path).has_value());
    EXPECT_EQ(css_tag(*resolver, path), "");
    EXPECT_EQ(maybe_embed_src(*resolver, path), path);
  }
}

TEST_F(FileResolvers, EmbedsALargeImageWhole) {
  const RootedAssetResolver resolver((root_ / "proj").string());
  const std::string uri = maybe_embed_src(resolver, "big.png");
  const std::string prefix = "data:image/png;base64,";
  // Base64 writes each 3 bytes as 4 characters, so 3,145,728 / 3 * 4 = 4,194,304 characters follow
  // the prefix, which means the whole file was embedded.
  ASSERT_EQ(uri.size(), prefix.size() + (3u << 20) / 3 * 4);
  EXPECT_EQ(uri.substr(0, prefix.size() + 4), prefix + "f39/");
}

}  // namespace
}  // namespace scriblon::render

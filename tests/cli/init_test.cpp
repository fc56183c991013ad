/*
 * Tests of the init command and of the sample project it writes. The expected tree is built from
 * init_sample() by walking its nested EmbeddedDir entries, and compared with what a run of
 * scriblon-cli leaves on disk as read by tree_on_disk, so most tests follow the embedded sample
 * without naming its files. Other tests pin the sample's order and its block templates, call
 * write_dir_recursive and the entry-name helpers directly, and check each refusal and error
 * message of init with what it leaves behind. The last test builds a fresh sample in project mode
 * and inspects the final AST JSON and the page it produces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/sample/init_sample.h"
#include "cli/write_dir_recursive.h"
#include "cli_runner.h"
#include "render/builtin_templates.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_cli;
using testing::TempDir;

using FileTree = std::map<std::string, std::string>;  // relative path -> contents

// Flattens the nested sample into path -> contents, depth first; each EmbeddedFile already carries
// its full relative path, so a directory entry is only walked through, never recorded.
void collect_embedded(const EmbeddedDir& dir, FileTree& tree) {
  for (const EmbeddedEntry& entry : dir.entries) {
    if (const auto* file = std::get_if<EmbeddedFile>(&entry)) {
      tree.emplace(file->path, file->contents);
    } else {
      collect_embedded(std::get<EmbeddedDir>(entry), tree);
    }
  }
}

// Files only; embedded_sample_with_directories adds the directory entries that tree_on_disk
// records.
FileTree embedded_sample() {
  FileTree tree;
  collect_embedded(init_sample(), tree);
  return tree;
}

// Every regular file below `root`; directories show up as their own entries
// with the contents "<dir>" so that stray directories are seen too.
FileTree tree_on_disk(const fs::path& root) {
  FileTree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // The generic form separates with '/', matching keys of the sample such as
    // "SIDECAR/css/reset.css".
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    if (entry.is_directory()) {
      tree.emplace(relative, "<dir>");
    } else {
      tree.emplace(relative, read_file(entry.path()));
    }
  }
  return tree;
}

FileTree embedded_sample_with_directories() {
  FileTree tree = embedded_sample();
  // The directories implied by the sample's file paths, marked "<dir>" as tree_on_disk marks them;
  // a directory the sample gains must be added here, or every whole-tree comparison fails.
  for (const char* dir :
       {"SIDECAR", "SIDECAR/assets", "SIDECAR/assets/imgs", "SIDECAR/css", "SIDECAR/templates"}) {
    tree.emplace(dir, "<dir>");
  }
  return tree;
}

TEST(InitSample, HoldsTheProjectFilesInWritingOrder) {
  std::vector<std::string> order;
  // The lambda takes itself as `self` so that it can recurse; each directory is listed with a
  // trailing slash before its contents, so the expected list shows every directory coming before
  // the files inside it.
  auto walk = [&order](const EmbeddedDir& dir, auto& self) -> void {
    for (const EmbeddedEntry& entry : dir.entries) {
      if (const auto* file = std::get_if<EmbeddedFile>(&entry)) {
        order.emplace_back(file->path);
      } else {
        order.emplace_back(std::string(std::get<EmbeddedDir>(entry).path) + "/");
        self(std::get<EmbeddedDir>(entry), self);
      }
    }
  };
  walk(init_sample(), walk);
  // input.scb comes last, after everything below SIDECAR; the force-failure test below relies on
  // that.
  const std::vector<std::string> expected = {
      "SIDECAR/",
      "SIDECAR/assets/",
      "SIDECAR/assets/example-table.csv",
      "SIDECAR/assets/example-table.table",
      "SIDECAR/assets/imgs/",
      "SIDECAR/assets/imgs/header.svg",
      "SIDECAR/assets/imgs/sidecar-demo.svg",
      "SIDECAR/css/",
      "SIDECAR/css/blocks.css",
      "SIDECAR/css/header.css",
      "SIDECAR/css/layout.css",
      "SIDECAR/css/reset.css",
      "SIDECAR/css/variables.css",
      "SIDECAR/sidecar.yaml",
      "SIDECAR/templates/",
      "SIDECAR/templates/admonition.html",
      "SIDECAR/templates/base.html",
      "SIDECAR/templates/code_block.html",
      "SIDECAR/templates/figure.html",
      "SIDECAR/templates/header.html",
      "SIDECAR/templates/layout.html",
      "SIDECAR/templates/list.html",
      "SIDECAR/templates/paragraph.html",
      "SIDECAR/templates/section.html",
      "SIDECAR/templates/table.html",
      "input.scb",
  };
  EXPECT_EQ(order, expected);
}

TEST(InitSample, BlockTemplatesAreTheBuiltInTextsWithAFinalLineFeed) {
  const FileTree sample = embedded_sample();
  // Each sample template must equal its built-in text plus exactly one "\n"; for example,
  // paragraph.html is kBuiltinParagraphTemplate followed by a single line feed.
  const std::vector<std::pair<std::string, std::string_view>> same_as_builtin = {
      {"admonition", render::kBuiltinAdmonitionTemplate},
      {"code_block", render::kBuiltinCodeBlockTemplate},
      {"figure", render::kBuiltinFigureTemplate},
      {"header", render::kBuiltinHeaderTemplate},
      {"list", render::kBuiltinListTemplate},
      {"paragraph", render::kBuiltinParagraphTemplate},
      {"table", render::kBuiltinTableTemplate},
  };
  for (const auto& [name, builtin] : same_as_builtin) {
    EXPECT_EQ(sample.at("SIDECAR/templates/" + name + ".html"), std::string(builtin) + "\n") << name;
  }
  // The page templates are the sample's own: no print classes, an after-cover wrapper.
  EXPECT_EQ(sample.at("SIDECAR/templates/base.html").find("{CSS_PRINT}"), std::string::npos);
  EXPECT_NE(sample.at("SIDECAR/templates/layout.html").find("scb-shell scb-after-cover"), std::string::npos);
  EXPECT_EQ(sample.at("SIDECAR/templates/section.html").find("data-scb-block"), std::string::npos);
}

TEST(InitCommand, CreatesMissingParentsAndWritesTheWholeSample) {
  TempDir temp;
  // Neither nested nor deeper exists beforehand; a successful init prints nothing on either
  // stream.
  const auto run = run_cli({"init", "nested/deeper/MyProject"}, temp.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // The comparison is exact, so any extra or missing file or directory fails it.
  EXPECT_EQ(tree_on_disk(temp / "nested/deeper/MyProject"), embedded_sample_with_directories());
}

TEST(InitCommand, FillsAnExistingEmptyDirectoryWithoutForce) {
  TempDir temp;
  fs::create_directory(temp / "Empty");
  // The trailing slash must still name the same, already existing directory.
  const auto run = run_cli({"init", "Empty/"}, temp.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tree_on_disk(temp / "Empty"), embedded_sample_with_directories());
}

TEST(InitCommand, RefusesANonEmptyDirectoryAndWritesNothing) {
  TempDir temp;
  // A hidden file alone makes the directory non-empty; the tree afterwards holds only that file,
  // so nothing was written before the refusal.
  temp.write("Busy/.hidden", "mine");
  const auto run = run_cli({"init", "Busy"}, temp.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Error: target directory already exists and is not empty: Busy (use --force to overwrite)\n");
  EXPECT_EQ(tree_on_disk(temp / "Busy"), (FileTree{{".hidden", "mine"}}));
}

TEST(InitCommand, RefusesAPlainFileAndLeavesIt) {
  TempDir temp;
  temp.write("notes.txt", "keep me");
  // --force does not help where the target is a plain file, and the file keeps its content.
  const auto run = run_cli({"init", "notes.txt", "--force"}, temp.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: target exists but is not a directory: notes.txt\n");
  EXPECT_EQ(temp.read("notes.txt"), "keep me");
}

TEST(InitCommand, ForceReplacesSampleFilesAndKeepsEveryOtherFile) {
  TempDir temp;
  temp.write("Proj/input.scb", "old text");
  // extra.css and notes.md are not in the sample and must survive --force, while input.scb is in
  // it and takes the sample's text.
  temp.write("Proj/SIDECAR/css/extra.css", "body {}");
  temp.write("Proj/notes.md", "notes");

  ASSERT_EQ(run_cli({"init", "Proj", "--force"}, temp.path()).status, 0);
  FileTree expected = embedded_sample_with_directories();
  expected.emplace("SIDECAR/css/extra.css", "body {}");
  expected.emplace("notes.md", "notes");
  EXPECT_EQ(tree_on_disk(temp / "Proj"), expected);

  // Running it again rewrites the same files with the same contents.
  const auto again = run_cli({"init", "Proj", "--force"}, temp.path());
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(tree_on_disk(temp / "Proj"), expected);
}

TEST(InitCommand, ForceReportsADirectoryWhereASampleFileBelongs) {
  TempDir temp;
  // A directory where sidecar.yaml belongs makes writing that file fail with "Is a directory".
  fs::create_directories(temp / "Proj/SIDECAR/sidecar.yaml");
  const auto run = run_cli({"init", "Proj", "--force"}, temp.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Error: failed to write file: Proj/SIDECAR/sidecar.yaml\n\nCaused by:\n    Is a directory\n");
  // Nothing is rolled back: the files written before the failure stay.
  EXPECT_TRUE(temp.exists("Proj/SIDECAR/css/variables.css"));
  // In the writing order css/variables.css comes before sidecar.yaml and is written, while
  // input.scb comes after it and is never reached.
  EXPECT_FALSE(temp.exists("Proj/input.scb"));
}

TEST(InitCommand, ReportsAFileStandingInThePathOfTheTarget) {
  TempDir temp;
  // plain is a file, so creating plain/Proj below it fails with "Not a directory".
  temp.write("plain", "");
  const auto run = run_cli({"init", "plain/Proj"}, temp.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: failed to create directory: plain/Proj\n\nCaused by:\n    Not a directory\n");
}

TEST(WriteDirRecursive, ReplacesAnExistingFileOnlyWithForce) {
  TempDir temp;
  temp.write("out/docs/a.txt", "mine");
  // The root has an empty path and holds one directory "docs", whose file names its full relative
  // path "docs/a.txt", as the sample's files do.
  const EmbeddedDir dir{"", {EmbeddedDir{"docs", {EmbeddedFile{"docs/a.txt", "sample"}}}}};

  // Without force the existing file is reported by its full path and left as it was; the call with
  // force then replaces it.
  const auto refused = write_dir_recursive(dir, temp / "out", false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().messages(),
            std::vector<std::string>{"file already exists: " + (temp / "out/docs/a.txt").string()});
  EXPECT_EQ(temp.read("out/docs/a.txt"), "mine");

  EXPECT_TRUE(write_dir_recursive(dir, temp / "out", true));
  EXPECT_EQ(temp.read("out/docs/a.txt"), "sample");
}

TEST(EntryNames, AreTheFinalPathComponent) {
  // The name is the last component, as "SIDECAR/assets/imgs" gives "imgs"; an empty path, or one
  // ending in "..", has no final name and gives an error whose message ends with the path as
  // given.
  EXPECT_EQ(entry_name_for_file("SIDECAR/css/reset.css").value(), "reset.css");
  EXPECT_EQ(entry_name_for_file("input.scb").value(), "input.scb");
  EXPECT_EQ(entry_name_for_dir("SIDECAR/assets/imgs").value(), "imgs");
  EXPECT_EQ(entry_name_for_file("").error().message(), "embedded file entry has no file name: ");
  EXPECT_EQ(entry_name_for_dir("SIDECAR/..").error().message(),
            "embedded directory entry has no file name: SIDECAR/..");
}

// Only the document's direct children are searched, by their "number" such as "2.3"; a missing
// section throws, so the test fails naming it.
const nlohmann::json& section(const nlohmann::json& document, const std::string& number) {
  for (const auto& child : document.at("children")) {
    if (child.at("number") == number) return child;
  }
  throw std::runtime_error("no section " + number);
}

// (type, node_id) of each child, in order.
using Blocks = std::vector<std::pair<std::string, std::string>>;

Blocks blocks(const nlohmann::json& parent) {
  Blocks result;
  for (const auto& child : parent.at("children")) result.emplace_back(child.at("type"), child.at("node_id"));
  return result;
}

TEST(InitCommand, SampleBuildsInStrictProjectModeWithItsInjections) {
  TempDir temp;
  ASSERT_EQ(run_cli({"init", "Demo"}, temp.path()).status, 0);
  // Given only the project directory, build writes its outputs inside it, named after the
  // directory: Demo.final_ast.json and Demo.html.
  const auto run = run_cli({"build", "Demo"}, temp.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const auto final_ast = nlohmann::json::parse(temp.read("Demo/Demo.final_ast.json"));
  // A paragraph's node_id is built from its section number and its place among the paragraphs, as
  // p-1.2-1 is the second paragraph of 1.2; injected blocks appear under their own ids.
  EXPECT_EQ(blocks(section(final_ast, "1.2")), (Blocks{{"paragraph", "p-1.2-0"},
                                                       {"paragraph", "p-1.2-1"},
                                                       {"admonition", "supported-selector-note"}}));
  // The figure, code block and table sit between the three paragraphs of 2.2.
  EXPECT_EQ(blocks(section(final_ast, "2.2")), (Blocks{{"paragraph", "p-2.2-0"},
                                                       {"figure", "example-figure"},
                                                       {"paragraph", "p-2.2-1"},
                                                       {"code_block", "example-code"},
                                                       {"paragraph", "p-2.2-2"},
                                                       {"table", "example-table"}}));
  const nlohmann::json& range_section = section(final_ast, "2.3");
  // In 2.3 the first two paragraphs are moved into a note admonition, so the section keeps two
  // children; the moved paragraphs keep their ids p-2.3-0 and p-2.3-1 inside it.
  EXPECT_EQ(blocks(range_section),
            (Blocks{{"admonition", "reclassify-range-as-note"}, {"paragraph", "p-2.3-2"}}));
  const nlohmann::json& note = range_section.at("children").at(0);
  EXPECT_EQ(note.at("level"), "note");
  EXPECT_EQ(blocks(note), (Blocks{{"paragraph", "p-2.3-0"}, {"paragraph", "p-2.3-1"}}));

  // The page comes from the sample's own templates.
  const std::string page = temp.read("Demo/Demo.html");
  // This wrapper comes from the sample's own layout.html, checked above to hold "scb-shell
  // scb-after-cover".
  EXPECT_NE(page.find("<div class=\"scb-shell scb-after-cover\">"), std::string::npos);
}

}  // namespace
}  // namespace scriblon::cli

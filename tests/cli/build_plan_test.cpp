#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "refusals.h"
#include "test_documents.h"

namespace scriblon::cli::testing {
namespace {

namespace fs = std::filesystem;

TEST(BuildPlan, ProjectOutputsAreNamedAfterTheCanonicalDirectory) {
  TempDir dir;
  make_project(dir, "Real");
  fs::create_symlink("Real", dir / "Link");
  struct Case {
    std::vector<std::string> args;
    fs::path cwd;
  };
  for (const Case& c : {Case{{"build", "Link"}, dir.path()}, Case{{"build", "."}, dir / "Real"}}) {
    fs::remove_all(dir / "Real" / "Real.html");
    const CliRun run = run_cli(c.args, c.cwd);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(dir.exists("Real/Real.html")) << c.args[1];
    EXPECT_TRUE(dir.exists("Real/Real.base_ast.json")) << c.args[1];
    EXPECT_TRUE(dir.exists("Real/Real.final_ast.json")) << c.args[1];
  }
  EXPECT_FALSE(dir.exists("Real/Link.html"));
}

TEST(BuildPlan, FailuresAreReportedBeforeAnythingIsReadOrWritten) {
  TempDir dir;
  make_project(dir, "Project", kParagraphSidecar);
  fs::create_directory(dir / "Empty");
  fs::create_symlink("Empty", dir / "EmptyLink");
  dir.write("doc.scb", kSource);
  const std::string no_such_file = std::strerror(ENOENT);
  struct Case {
    std::vector<std::string> args;
    std::string report;
  };
  const Case cases[] = {
      {{"build", "Project", "--sidecar", "Project/SIDECAR/sidecar.yaml"},
       "Error: --sidecar is not allowed in project mode; use the project's SIDECAR/sidecar.yaml instead.\n"},
      {{"build-pdf", "/"}, "Error: invalid project directory name\n"},
      {{"build", "EmptyLink"},
       "Error: project mode expects input.scb in directory: " + (dir / "Empty").string() + "\n"},
      // The plan is judged before the profile.
      {{"build", "missing.scb", "--profile", "nonsense"}, "Error: input file does not exist: missing.scb\n"},
      {{"build", "doc.scb"}, "Error: -o/--o is required in file mode\n"},
      {{"build-pdf", "doc.scb", "-o", "out.html", "--sidecar", "gone/sidecar.yaml"},
       "Error: failed to canonicalize SIDECAR file: gone/sidecar.yaml\n\nCaused by:\n    " + no_such_file +
           "\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = run_cli(c.args, dir.path());
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.report);
  }
  EXPECT_FALSE(dir.exists("out.html"));
  EXPECT_FALSE(dir.exists("Project/Project.html"));
  EXPECT_FALSE(dir.exists("Project/Project.base_ast.json"));
  EXPECT_FALSE(dir.exists("Empty/Empty.base_ast.json"));
}

// The later write would replace the earlier one: the same file is refused
// whatever the spelling, link or hard link, existing or not, and outputs a
// project names itself are named by what they are.
TEST(BuildPlan, RefusesTwoOutputsThatAreOneFileBeforeWritingAnything) {
  TempDir dir;
  const fs::path project = make_project(dir, "P", kParagraphSidecar);
  dir.write("doc.scb", kSource);
  dir.write("old.html", "old page");
  fs::create_hard_link(dir / "old.html", dir / "second-name.json");
  fs::create_symlink("later.json", dir / "dangling.html");
  fs::create_symlink("P.base_ast.json", project / "P.final_ast.json");
  fs::create_directory(dir / "sub");
  fs::create_symlink("sub", dir / "sublink");
  fs::create_symlink("b.html", dir / "a.html");
  fs::create_symlink("c.json", dir / "b.html");
  expect_refused_changing_nothing(
      {
          {{"build", "doc.scb", "-o", "x.html", "--base-json", "x.html"},
           "-o/--o and --base-json are the same file: x.html"},
          {{"build-pdf", "doc.scb", "-o", "page.html", "--base-json", "b.json", "--final-json",
            "sub/../b.json"},
           "--base-json and --final-json are the same file: sub/../b.json"},
          {{"build", "doc.scb", "-o", "old.html", "--final-json", "second-name.json"},
           "-o/--o and --final-json are the same file: second-name.json"},
          {{"build-pdf", "doc.scb", "-o", "dangling.html", "--base-json", "./later.json"},
           "-o/--o and --base-json are the same file: ./later.json"},
          {{"build", "P", "-o", "P/P.base_ast.json", "--final-json", "final.json"},
           "-o/--o and the BASE AST JSON are the same file: " + (project / "P.base_ast.json").string()},
          {{"build-pdf", "P", "--base-json", "P/P.print.html", "--final-json", "final.json"},
           "the page and --base-json are the same file: P/P.print.html"},
          // Not next to each other.
          {{"build", "doc.scb", "-o", "x.html", "--base-json", "b.json", "--final-json", "x.html"},
           "-o/--o and --final-json are the same file: x.html"},
          // Neither exists yet; one is reached through a link to its folder.
          {{"build", "doc.scb", "-o", "sub/x.html", "--base-json", "sublink/x.html"},
           "-o/--o and --base-json are the same file: sublink/x.html"},
          // The folder is missing too.
          {{"build", "doc.scb", "-o", "sublink/missing/x.html", "--base-json", "sub/missing/x.html"},
           "-o/--o and --base-json are the same file: sub/missing/x.html"},
          // A chain of links to a file that does not exist yet.
          {{"build", "doc.scb", "-o", "a.html", "--base-json", "c.json"},
           "-o/--o and --base-json are the same file: c.json"},
          {{"build", "P", "-o", "page.html"},
           "the BASE AST JSON and the FINAL AST JSON are the same file: " +
               (project / "P.final_ast.json").string()},
      },
      dir.path());
  // A device takes any number of outputs.
  const CliRun run = run_cli(
      {"build", "doc.scb", "-o", "/dev/null", "--base-json", "/dev/null", "--final-json", "/dev/null"},
      dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  // One name in two folders is two files.
  const CliRun two_folders =
      run_cli({"build", "doc.scb", "-o", "x.json", "--base-json", "sub/x.json"}, dir.path());
  EXPECT_EQ(two_folders.status, 0) << two_folders.err;
}

TEST(BuildPlan, FileModeWritesAstFilesOnlyWhenAsked) {
  TempDir dir;
  dir.write("doc.scb", kSource);
  ASSERT_EQ(run_cli({"build", "doc.scb", "-o", "page.html"}, dir.path()).status, 0);
  EXPECT_TRUE(dir.exists("page.html"));
  EXPECT_FALSE(dir.exists("doc.base_ast.json"));
  std::vector<fs::path> entries(fs::directory_iterator(dir.path()), fs::directory_iterator());
  EXPECT_EQ(entries.size(), 2u);
}

// The work directory decides which SIDECAR/ tree the renderer sees: the
// SIDECAR file's grandparent, else the input file's directory.
TEST(BuildPlan, WorkDirectoryIsTheSidecarsGrandparentElseTheInputsDirectory) {
  TempDir dir;
  dir.write("text/doc.scb", kSource);
  dir.write("text/SIDECAR/css/reset.css", "/* beside-the-text */");
  dir.write("proj/SIDECAR/sidecar.yaml", kParagraphSidecar);
  dir.write("proj/SIDECAR/css/reset.css", "/* beside-the-sidecar */");

  ASSERT_EQ(run_cli({"build", "text/doc.scb", "-o", "plain.html"}, dir.path()).status, 0);
  EXPECT_NE(dir.read("plain.html").find("beside-the-text"), std::string::npos);

  ASSERT_EQ(run_cli({"build", "text/doc.scb", "--sidecar", "proj/SIDECAR/sidecar.yaml", "-o", "merged.html"},
                    dir.path())
                .status,
            0);
  const std::string merged = dir.read("merged.html");
  EXPECT_NE(merged.find("beside-the-sidecar"), std::string::npos);
  EXPECT_EQ(merged.find("beside-the-text"), std::string::npos);
  EXPECT_NE(merged.find("Injected words."), std::string::npos);
}

// Exactly the files this build reads or tries are refused as outputs: a
// template's default place only where its named place holds no readable
// file, and a print style sheet named only below the print settings.
TEST(BuildPlan, RefusesAnOutputOverAFileThisBuildReadsOrTriesAndNoOther) {
  TempDir dir;
  dir.write("doc/in.scb", kSource);
  dir.write("doc/SIDECAR/sidecar.yaml",
            "render:\n"
            "  templates:\n"
            "    code_block: \"SIDECAR/templates/code_block.html\"\n"
            "  cover:\n"
            "    product_image: \"SIDECAR/assets/product.png\"\n"
            "  pdf:\n"
            "    css:\n"
            "      print: \"SIDECAR/css/paper.css\"\n");
  dir.write("doc/SIDECAR/templates/code_block.html", "<pre>{CONTENT}</pre>");
  dir.write("doc/SIDECAR/css/paper.css", "@page { margin: 1cm; }");
  fs::create_directories(dir / "doc/SIDECAR/assets/imgs");
  expect_refused_changing_nothing({{{"build-pdf", "doc/in.scb", "-o", "doc/SIDECAR/css/paper.css"},
                                    "-o/--o would overwrite a style sheet: doc/SIDECAR/css/paper.css"}},
                                  dir.path());
  // Never read: the hyphenated and the default cover image are not looked for.
  for (const char* never_read :
       {"doc/SIDECAR/templates/code-block.html", "doc/SIDECAR/assets/imgs/product.jpg"}) {
    const CliRun run =
        run_cli({"build-pdf", "doc/in.scb", "-o", "page.html", "--base-json", never_read}, dir.path());
    ASSERT_EQ(run.status, 0) << never_read << run.err;
    EXPECT_EQ(dir.read(never_read).rfind("{", 0), 0u) << never_read;
  }
}

}  // namespace
}  // namespace scriblon::cli::testing

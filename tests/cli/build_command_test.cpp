/*
 * Runs the build and build-pdf commands end to end through run_cli in temporary directories, then
 * checks the exit status, stdout, stderr and the files left on disk. It covers default project
 * output names, strict and lenient merging of SIDECAR injections, and how the render profile text
 * picks the page kind and the polish step. It also covers where relative outputs land, and which
 * outputs survive each failing step. Further tests check refusals of outputs that would overwrite
 * a file the build reads, and the cap on page growth from placeholders that expand into each
 * other.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// Taken from strerror so the expected "Caused by" text matches the platform's own wording for a
// missing file.
const std::string kNoSuchFile = std::strerror(ENOENT);
// This marker counts how many times the polish step ran on a page. Tests expect either zero or
// exactly one occurrence.
const std::string kPolishMarker = "scb-build-pdf-polish";
// Only print pages carry the print runtime.
const std::string kPrintPageMark = "data-scb-print-runtime";

// Counts occurrences, including overlapping ones, because each search restarts one byte after the
// previous hit. For example, "aa" is found 3 times in "aaaa".
std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(BuildCommand, ProjectWithoutSidecarWritesPageAndEqualAstFiles) {
  TempDir dir;
  make_project(dir, "MyProject");
  // Project mode names every output after the project directory. A clean build prints nothing on
  // either stream.
  const CliRun run = run_cli({"build", "MyProject"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const std::string page = dir.read("MyProject/MyProject.html");
  EXPECT_NE(page.find("Test Document"), std::string::npos);
  EXPECT_EQ(page.find(kPolishMarker), std::string::npos);
  const std::string base = dir.read("MyProject/MyProject.base_ast.json");
  // rfind with position 0 tests whether the text starts with the given prefix, here the document
  // object's opening lines.
  EXPECT_EQ(base.rfind("{\n  \"type\": \"document\"", 0), 0u);
  // With no SIDECAR file nothing is injected, so the final AST is byte-for-byte the base AST.
  EXPECT_EQ(dir.read("MyProject/MyProject.final_ast.json"), base);
}

TEST(BuildCommand, StrictMergeInjectsAndLeavesTheBaseTreeAlone) {
  TempDir dir;
  make_project(dir, "P", kParagraphSidecar);
  const CliRun run = run_cli({"build", "P"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The base AST is written before the merge, so injected text must appear only in the final AST
  // and the page.
  EXPECT_EQ(dir.read("P/P.base_ast.json").find("Injected words."), std::string::npos);
  EXPECT_NE(dir.read("P/P.final_ast.json").find("Injected words."), std::string::npos);
  EXPECT_NE(dir.read("P/P.html").find("Injected words."), std::string::npos);
}

TEST(BuildCommand, StrictMergeFailureKeepsOnlyTheBaseAst) {
  TempDir dir;
  make_project(dir, "P", kMissingSectionSidecar);
  const CliRun run = run_cli({"build", "P"}, dir.path());
  // A failed injection in strict mode exits with status 1 and a chained report: the step, then
  // "Caused by:" with the cause indented four spaces. The base AST is already on disk, but neither
  // the final AST nor the page is written.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Error: failed to apply injection #0 (figure)\n\nCaused by:\n    target section not found: 9\n");
  EXPECT_TRUE(dir.exists("P/P.base_ast.json"));
  EXPECT_FALSE(dir.exists("P/P.final_ast.json"));
  EXPECT_FALSE(dir.exists("P/P.html"));
}

TEST(BuildCommand, LenientMergeWarnsAndGoesOn) {
  TempDir dir;
  make_project(dir, "P", kMissingSectionSidecar);
  // Both commands share one directory. build writes P.html and build-pdf writes P.print.html, so
  // both pages exist after the loop.
  for (const char* command : {"build", "build-pdf"}) {
    const CliRun run = run_cli({command, "P", "--no-strict"}, dir.path());
    ASSERT_EQ(run.status, 0) << command << run.err;
    EXPECT_EQ(run.err, "WARN: target section not found: 9\n") << command;
    // The failed injection is skipped with a WARN line, which leaves the final tree equal to the
    // base tree.
    EXPECT_EQ(dir.read("P/P.final_ast.json"), dir.read("P/P.base_ast.json"));
  }
  EXPECT_TRUE(dir.exists("P/P.html"));
  EXPECT_TRUE(dir.exists("P/P.print.html"));
}

TEST(BuildCommand, ProfileTextDecidesPageAndPolish) {
  TempDir dir;
  dir.write("doc.scb", kSource);
  struct Case {
    std::string profile;
    bool print_page;
    bool polished;
  };
  // The profile is matched without regard to case, and each of screen, HTML and web chooses the
  // screen page. Surrounding spaces still pick the print page, but then the expected page holds no
  // polish marker. Polishing appears only for the exact spellings.
  const Case cases[] = {
      {"screen", false, false}, {"HTML", false, false}, {"web", false, false}, {"PDF", true, true},
      {"print", true, true},    {"Print", true, true},  {"pdf ", true, false}, {" print", true, false},
  };
  for (const Case& c : cases) {
    // File mode with a fixed -o path, so each case overwrites the same page.html before it is
    // read.
    const CliRun run = run_cli({"build", "doc.scb", "-o", "page.html", "--profile", c.profile}, dir.path());
    ASSERT_EQ(run.status, 0) << "[" << c.profile << "] " << run.err;
    const std::string page = dir.read("page.html");
    EXPECT_EQ(page.find(kPrintPageMark) != std::string::npos, c.print_page) << "[" << c.profile << "]";
    EXPECT_EQ(count(page, kPolishMarker), c.polished ? 1u : 0u) << "[" << c.profile << "]";
  }
}

TEST(BuildCommand, UnknownProfileIsReportedAsTypedAndWritesNothing) {
  TempDir dir;
  make_project(dir, "P");
  // The empty string and a text with inner spaces are rejected too, and the report echoes the
  // profile exactly as typed.
  for (const std::string profile : {"paper", "", " pdf x"}) {
    const CliRun run = run_cli({"build", "P", "--profile", profile}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error: unknown render profile: " + profile + " (use screen/html or pdf/print)\n");
  }
  // The project directory still holds a single entry after all three runs, so a profile error
  // stops the command before any output is written.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "P"), fs::directory_iterator()), 1);
}

TEST(BuildCommand, BuildPdfNamesThePrintPageAfterTheProjectAndPolishesIt) {
  TempDir dir;
  make_project(dir, "Book");
  const CliRun run = run_cli({"build-pdf", "Book"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = dir.read("Book/Book.print.html");
  // build-pdf runs the polish step exactly once, and its marker lands before the last </head>,
  // inside the page head.
  EXPECT_EQ(count(page, kPolishMarker), 1u);
  EXPECT_NE(page.find(kPrintPageMark), std::string::npos);
  EXPECT_LT(page.find(kPolishMarker), page.rfind("</head>"));
  // build-pdf writes the print page and both AST files, but not the screen page.
  EXPECT_FALSE(dir.exists("Book/Book.html"));
  EXPECT_TRUE(dir.exists("Book/Book.base_ast.json"));
  EXPECT_TRUE(dir.exists("Book/Book.final_ast.json"));
}

// The merge and the renderer run inside the project, every write in the
// directory the command was started in.
TEST(BuildCommand, RelativeOutputPathsAreRelativeToTheStartingDirectory) {
  TempDir dir;
  make_project(dir, "P", kParagraphSidecar);
  fs::create_directories(dir / "start" / "out");
  const fs::path project = dir / "P";
  for (const char* command : {"build", "build-pdf"}) {
    // The project is passed as an absolute path. The relative -o, --base-json and --final-json
    // paths must then resolve against the starting directory, not the project.
    const CliRun run = run_cli({command, project.string(), "-o", "out/page.html", "--base-json",
                                "out/base.json", "--final-json", "out/final.json"},
                               dir / "start");
    ASSERT_EQ(run.status, 0) << command << run.err;
    EXPECT_TRUE(dir.exists("start/out/page.html")) << command;
    EXPECT_TRUE(dir.exists("start/out/base.json")) << command;
    EXPECT_NE(dir.read("start/out/final.json").find("Injected words."), std::string::npos) << command;
    // No out folder may appear inside the project, so relative outputs are never resolved there.
    EXPECT_FALSE(dir.exists("P/out")) << command;
  }
  // Both commands wrote the same page.html. The one left is build-pdf's, which carries exactly one
  // polish marker.
  EXPECT_EQ(count(dir.read("start/out/page.html"), kPolishMarker), 1u);
  // When -o is given, the project's default page names are not written by either command.
  EXPECT_FALSE(dir.exists("P/P.html"));
  EXPECT_FALSE(dir.exists("P/P.print.html"));
}

// Which outputs of this run exist after each failing step.
TEST(BuildCommand, FailuresKeepTheOutputsOfEarlierStepsOnly) {
  TempDir dir;
  make_project(dir, "P", kParagraphSidecar);
  // An empty source fails at parsing, before any output exists.
  dir.write("broken/input.scb", "");
  dir.write("dir-input/README", "");
  // input.scb is a directory here, so reading the input fails with EISDIR.
  fs::create_directory(dir / "dir-input" / "input.scb");
  make_project(dir, "dir-sidecar");
  // sidecar.yaml is a directory, so reading the SIDECAR file fails only after the base AST has
  // been written.
  fs::create_directories(dir / "dir-sidecar" / "SIDECAR" / "sidecar.yaml");
  // The byte 0xFF inside a YAML comment still makes the file invalid UTF-8. The SIDECAR read fails
  // with the message that is_valid_utf8 failures use.
  make_project(dir, "bad-sidecar", "injections: []\n# \xff\n");
  // Read failures report absolute paths joined to the temporary directory, while write failures
  // echo the path as given.
  const fs::path canonical = dir.path();
  struct Case {
    std::vector<std::string> args;
    std::string report;
    std::vector<std::string> written;
  };
  // The cases are ordered by pipeline step: parse, read input, write base AST, read SIDECAR, write
  // final AST, write page. Each "written" list holds exactly the outputs earlier steps produced
  // before that failure.
  const Case cases[] = {
      {{"build", "broken"}, "Error: Line 1: Missing Title Paragraph (line 1 must be Title).\n", {}},
      {{"build", "dir-input"},
       "Error: failed to read input file: " + (canonical / "dir-input/input.scb").string() +
           "\n\nCaused by:\n    " + std::strerror(EISDIR) + "\n",
       {}},
      {{"build", "P", "--base-json", "nowhere/base.json"},
       "Error: failed to write BASE AST JSON: nowhere/base.json\n\nCaused by:\n    " + kNoSuchFile + "\n",
       {}},
      {{"build", "dir-sidecar"},
       "Error: failed to read SIDECAR file: " + (canonical / "dir-sidecar/SIDECAR/sidecar.yaml").string() +
           "\n\nCaused by:\n    " + std::strerror(EISDIR) + "\n",
       {"dir-sidecar/dir-sidecar.base_ast.json"}},
      {{"build-pdf", "bad-sidecar"},
       "Error: failed to read SIDECAR file: " + (canonical / "bad-sidecar/SIDECAR/sidecar.yaml").string() +
           "\n\nCaused by:\n    stream did not contain valid UTF-8\n",
       {"bad-sidecar/bad-sidecar.base_ast.json"}},
      {{"build", "P", "--final-json", "nowhere/final.json"},
       "Error: failed to write FINAL AST JSON: nowhere/final.json\n\nCaused by:\n    " + kNoSuchFile + "\n",
       {"P/P.base_ast.json"}},
      {{"build-pdf", "P", "-o", "nowhere/page.html"},
       "Error: failed to write output HTML file: nowhere/page.html\n\nCaused by:\n    " + kNoSuchFile + "\n",
       {"P/P.base_ast.json", "P/P.final_ast.json"}},
  };
  const std::vector<std::string> all_outputs = {"P/P.base_ast.json",
                                                "P/P.final_ast.json",
                                                "P/P.html",
                                                "P/P.print.html",
                                                "broken/broken.base_ast.json",
                                                "dir-input/dir-input.base_ast.json",
                                                "dir-sidecar/dir-sidecar.base_ast.json",
                                                "dir-sidecar/dir-sidecar.final_ast.json",
                                                "bad-sidecar/bad-sidecar.base_ast.json",
                                                "bad-sidecar/bad-sidecar.final_ast.json"};
  for (const Case& c : cases) {
    // Every output is removed before each run. That way the presence check afterwards reflects
    // only that run. Removing a missing file is not an error.
    for (const std::string& output : all_outputs) fs::remove(dir / output);
    const CliRun run = run_cli(c.args, dir.path());
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(run.err, c.report);
    for (const std::string& output : all_outputs) {
      const bool expected = std::find(c.written.begin(), c.written.end(), output) != c.written.end();
      EXPECT_EQ(dir.exists(output), expected) << c.args[1] << ": " << output;
    }
  }
  // A write into a missing folder fails without creating that folder.
  EXPECT_FALSE(dir.exists("nowhere"));
}

TEST(BuildCommand, RefusesAnOutputThatIsItsOwnSourceBeforeWritingAnything) {
  TempDir dir;
  const fs::path project = make_project(dir, "P", kParagraphSidecar);
  dir.write("doc.scb", kSource);
  fs::create_directory(dir / "sub");
  // A symlink and a hard link to the input. The refusal must see through both, and through the
  // "sub/../" spelling, to the same file.
  fs::create_symlink("doc.scb", dir / "link.html");
  fs::create_hard_link(dir / "doc.scb", dir / "second-name.json");
  // The page name that only build-pdf writes.
  fs::create_symlink("input.scb", project / "P.print.html");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"build", "doc.scb", "-o", "doc.scb"}, "-o/--o would overwrite the input file: doc.scb"},
      {{"build", "doc.scb", "-o", "sub/../doc.scb"}, "-o/--o would overwrite the input file: sub/../doc.scb"},
      {{"build-pdf", "doc.scb", "-o", "link.html"}, "-o/--o would overwrite the input file: link.html"},
      {{"build", "doc.scb", "-o", "page.html", "--base-json", "second-name.json"},
       "--base-json would overwrite the input file: second-name.json"},
      {{"build", "P", "--base-json", "P/SIDECAR/sidecar.yaml"},
       "--base-json would overwrite the SIDECAR file: P/SIDECAR/sidecar.yaml"},
      {{"build", "doc.scb", "--sidecar", "P/SIDECAR/sidecar.yaml", "-o", "page.html", "--final-json",
        "./P/SIDECAR/sidecar.yaml"},
       "--final-json would overwrite the SIDECAR file: ./P/SIDECAR/sidecar.yaml"},
      {{"build-pdf", "P"}, "the page would overwrite the input file: " + (project / "P.print.html").string()},
  };
  const std::vector<std::string> before = {dir.read("doc.scb"), dir.read("P/input.scb"),
                                           dir.read("P/SIDECAR/sidecar.yaml")};
  for (const Case& c : cases) {
    const CliRun run = run_cli(c.args, dir.path());
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.err, "Error: " + c.message + "\n");
    // After each refused run, all three source files must hold their original bytes, and no page
    // or base AST may exist.
    EXPECT_EQ((std::vector<std::string>{dir.read("doc.scb"), dir.read("P/input.scb"),
                                        dir.read("P/SIDECAR/sidecar.yaml")}),
              before);
    EXPECT_FALSE(dir.exists("page.html"));
    EXPECT_FALSE(dir.exists("P/P.base_ast.json"));
  }
  // The refusal concerns only what the command itself writes.
  EXPECT_EQ(run_cli({"build", "P"}, dir.path()).status, 0);
}

// Settings that name templates, style sheets and an image of their own, and
// figures injected from other images; the paragraph template and the later
// figure are not there yet, nor the style sheet a link leads to.
const std::string kSidecarNamingFiles =
    "render:\n"
    "  header:\n"
    "    logo: \"SIDECAR/assets/logo.svg\"\n"
    "  templates:\n"
    "    base: \"SIDECAR/templates/page.html\"\n"
    "    paragraph: \"SIDECAR/templates/para.html\"\n"
    "  css:\n"
    "    layout: \"SIDECAR/css/site.css\"\n"
    "    blocks: \"SIDECAR/linked/blocks.css\"\n"
    "    print: \"SIDECAR/css/print-sheet.css\"\n"
    "    header: \"SIDECAR/css/header-link.css\"\n"
    "injections:\n"
    "  - id: picture\n"
    "    type: figure\n"
    "    src: \"SIDECAR/assets/figure.png\"\n"
    "    target:\n"
    "      section: \"1\"\n"
    "  - id: later\n"
    "    type: figure\n"
    "    src: \"SIDECAR/assets/later.png\"\n"
    "    target:\n"
    "      section: \"2\"\n";

// Every file the page is built from, not only the source and the SIDECAR
// file, is refused as an output, also one that is not there yet, and
// nothing is written.
TEST(BuildCommand, RefusesAnOutputOverAFileThePageIsBuiltFrom) {
  TempDir dir;
  dir.write("doc/in.scb", kSource);
  dir.write("doc/SIDECAR/sidecar.yaml", kSidecarNamingFiles);
  dir.write("doc/SIDECAR/templates/page.html", "<html><head>{CSS_LAYOUT}</head><body>{BODY}</body></html>");
  dir.write("doc/SIDECAR/templates/section.html", "<section>{CONTENT}</section>");
  dir.write("doc/SIDECAR/css/site.css", "p { margin: 0; }");
  dir.write("doc/SIDECAR/assets/logo.svg", "<svg/>");
  dir.write("doc/SIDECAR/assets/figure.png", "PNG");
  dir.write("doc/SIDECAR/templates/code-block.html", "<pre>{CONTENT}</pre>");
  dir.write("doc/SIDECAR/css/print-sheet.css", "@page { margin: 1cm; }");
  dir.write("doc/SIDECAR/assets/imgs/product.jpg", "JPG");
  dir.write("styles/blocks.css", "blockquote { margin: 0; }");
  // The linked folder points at styles, so SIDECAR/linked/blocks.css is read from
  // styles/blocks.css and that real path is refused.
  fs::create_symlink("../../styles", dir / "doc/SIDECAR/linked");
  // A dangling link. Its target fresh.css does not exist yet, but it is still refused as an output
  // because the build would read it.
  fs::create_symlink("../../../fresh.css", dir / "doc/SIDECAR/css/header-link.css");
  // A link outside the project to the layout style sheet. Writing through it is refused as a style
  // sheet.
  fs::create_symlink("doc/SIDECAR/css/site.css", dir / "sheet-link.json");
  expect_refused_changing_nothing(
      {
          // Without --sidecar the settings next to the input are still read.
          {{"build", "doc/in.scb", "-o", "page.html", "--base-json", "doc/SIDECAR/sidecar.yaml"},
           "--base-json would overwrite the settings file: doc/SIDECAR/sidecar.yaml"},
          {{"build", "doc/in.scb", "-o", "page.html", "--final-json", "doc/SIDECAR/templates/page.html"},
           "--final-json would overwrite a template: doc/SIDECAR/templates/page.html"},
          // Looked for by default, without being named.
          {{"build-pdf", "doc/in.scb", "-o", "doc/SIDECAR/templates/section.html"},
           "-o/--o would overwrite a template: doc/SIDECAR/templates/section.html"},
          {{"build", "doc/in.scb", "-o", "page.html", "--base-json", "sheet-link.json"},
           "--base-json would overwrite a style sheet: sheet-link.json"},
          {{"build", "doc/in.scb", "-o", "doc/SIDECAR/assets/logo.svg"},
           "-o/--o would overwrite an image: doc/SIDECAR/assets/logo.svg"},
          {{"build", "doc/in.scb", "--sidecar", "doc/SIDECAR/sidecar.yaml", "-o", "page.html", "--base-json",
            "doc/SIDECAR/assets/figure.png"},
           "--base-json would overwrite an image: doc/SIDECAR/assets/figure.png"},
          // A style sheet in another folder, reached through a link to it.
          {{"build", "doc/in.scb", "-o", "styles/blocks.css"},
           "-o/--o would overwrite a style sheet: styles/blocks.css"},
          // Found only under the hyphenated form of its default name.
          {{"build", "doc/in.scb", "-o", "page.html", "--base-json", "doc/SIDECAR/templates/code-block.html"},
           "--base-json would overwrite a template: doc/SIDECAR/templates/code-block.html"},
          // Read for the print page: the print style sheet, the cover's image.
          {{"build-pdf", "doc/in.scb", "-o", "doc/SIDECAR/css/print-sheet.css"},
           "-o/--o would overwrite a style sheet: doc/SIDECAR/css/print-sheet.css"},
          {{"build-pdf", "doc/in.scb", "-o", "page.html", "--final-json",
            "doc/SIDECAR/assets/imgs/product.jpg"},
           "--final-json would overwrite an image: doc/SIDECAR/assets/imgs/product.jpg"},
          // Not there yet: the build would read what it wrote there.
          {{"build", "doc/in.scb", "-o", "page.html", "--base-json", "doc/SIDECAR/css/reset.css"},
           "--base-json would overwrite a style sheet: doc/SIDECAR/css/reset.css"},
          {{"build", "doc/in.scb", "-o", "page.html", "--final-json", "doc/SIDECAR/templates/para.html"},
           "--final-json would overwrite a template: doc/SIDECAR/templates/para.html"},
          {{"build", "doc/in.scb", "--sidecar", "doc/SIDECAR/sidecar.yaml", "-o", "page.html", "--base-json",
            "doc/SIDECAR/assets/later.png"},
           "--base-json would overwrite an image: doc/SIDECAR/assets/later.png"},
          {{"build", "doc/in.scb", "-o", "page.html", "--base-json", "fresh.css"},
           "--base-json would overwrite a style sheet: fresh.css"},
          {{"build", "doc/in.scb", "-o", "doc/SIDECAR/css/variables.css"},
           "-o/--o would overwrite a style sheet: doc/SIDECAR/css/variables.css"},
      },
      dir.path());
  // The same project builds, from those files.
  const CliRun run = run_cli(
      {"build", "doc/in.scb", "--sidecar", "doc/SIDECAR/sidecar.yaml", "-o", "page.html"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = dir.read("page.html");
  // The same settings build a page that inlines the layout style sheet and uses the section
  // template found at its default place.
  EXPECT_NE(page.find("p { margin: 0; }"), std::string::npos);
  EXPECT_NE(page.find("<section>"), std::string::npos);
}

// Concatenates `times` copies of text; zero or fewer copies gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Small projects whose placeholder values expand into each other. The report
// names the cap: 64 MiB and 1,024 bytes for every byte read (the source and
// the SIDECAR file by the command, the SIDECAR file and templates again by
// the renderer).
TEST(BuildCommand, FillingPastTheBudgetEndsInOneErrorAndWritesNoPage) {
  struct Case {
    std::string name;
    std::string subcommand;
    std::string source;
    std::string sidecar;
    std::string admonition_template;
  };
  // Keys in ascending order, as the metadata pairs are applied.
  std::string doubling_metadata = "metadata:\n";
  // Keys k10 to k49 each expand to two copies of the next key. After 40 doublings, k10 stands for
  // 2^40 copies of "leaf", far past any cap.
  for (int k = 10; k < 50; ++k) {
    doubling_metadata += "  k" + std::to_string(k) + ": \"{metadata.k" + std::to_string(k + 1) +
                         "}{metadata.k" + std::to_string(k + 1) + "}\"\n";
  }
  doubling_metadata += "  k50: leaf\nrender:\n  header:\n    left: \"{metadata.k10}\"\n";
  std::string nested_admonitions =
      "render:\n  templates:\n    admonition: \"SIDECAR/templates/admonition.html\"\nreclassify:\n";
  // Forty admonitions each wrap block 0 of section 1. They nest, and the template writes its
  // content twice, so the innermost text is copied 2^40 times.
  for (int k = 0; k < 40; ++k) {
    nested_admonitions += "  - id: wrap-" + std::to_string(k) +
                          "\n    type: admonition\n    level: note\n"
                          "    target: {section: \"1\", start_block: 0, end_block: 0}\n";
  }
  // Author holds 128 references to comments, Comments 128 to status, and Status 128 to _comments.
  // Author thus expands to 128 × 128 × 128 = 2,097,152 references to _comments.
  const std::string cover_metadata =
      "{metadata.author}\n\n Author: " + repeated("{metadata.comments}", 128) +
      "\n Version: v2026.07.18\n Comments: " + repeated("{metadata.status}", 128) +
      "\n Status: " + repeated("{metadata._comments}", 128) + "\n " + repeated("remark ", 128) +
      "end\n\n1. Only\n\nx\n";
  std::string titles = "Titles\n\n Author: A\n Version: v2026.07.18\n\n";
  // 2,000 sections, each with a title that carries a {CONTENT} placeholder.
  for (int k = 1; k <= 2000; ++k) titles += std::to_string(k) + ". T{CONTENT}\n\nx\n\n";
  const Case cases[] = {
      {"metadata that doubles at every key", "build", kSource, doubling_metadata, ""},
      {"admonition template that doubles its content", "build", kSource, nested_admonitions,
       "{CONTENT}{CONTENT}"},
      {"cover metadata that names other metadata", "build-pdf", cover_metadata, "", ""},
      {"section titles that name the content", "build", titles, "", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("P/input.scb", c.source);
    if (!c.sidecar.empty()) dir.write("P/SIDECAR/sidecar.yaml", c.sidecar);
    if (!c.admonition_template.empty()) {
      dir.write("P/SIDECAR/templates/admonition.html", c.admonition_template);
    }
    // The SIDECAR file counts twice, once for the command and once for the renderer. The source
    // and the admonition template count once. For example, 1,000 bytes read give a cap of
    // 67,108,864 + 1,024,000 = 68,132,864 bytes.
    const std::size_t bytes_read = c.source.size() + 2 * c.sidecar.size() + c.admonition_template.size();
    const CliRun run = run_cli({c.subcommand, "P"}, dir.path());
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.err, "Error: page size limit exceeded: the page would grow past " +
                           std::to_string((std::size_t{64} << 20) + 1024 * bytes_read) +
                           " bytes (placeholder values that expand into each other)\n")
        << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    // The cap is hit while rendering, after the final AST is written, so that file exists while no
    // page does and stdout stays empty.
    EXPECT_TRUE(dir.exists("P/P.final_ast.json")) << c.name;
    EXPECT_FALSE(dir.exists("P/P.html")) << c.name;
    EXPECT_FALSE(dir.exists("P/P.print.html")) << c.name;
  }
}

}  // namespace
}  // namespace scriblon::cli::testing

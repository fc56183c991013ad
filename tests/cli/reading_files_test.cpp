// What the build makes of paths that name no ordinary file: FIFOs, endless
// devices, directories, paths holding a NUL, inputs past the read limit.
// Every run is killed after kRunSeconds, so a hang fails instead of stalling.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "test_documents.h"

namespace scriblon::cli::testing {
namespace {

namespace fs = std::filesystem;

const std::string kNotRegular = "not a regular file";
const std::string kTooLarge = "larger than the read limit of 256 MiB";

enum class Special { fifo, zero_link, random_link, directory };
constexpr Special kSpecials[] = {Special::fifo, Special::zero_link, Special::random_link, Special::directory};

void make_special(Special kind, const fs::path& path) {
  fs::remove_all(path);
  fs::create_directories(path.parent_path());
  switch (kind) {
    case Special::fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Special::zero_link: fs::create_symlink("/dev/zero", path); break;
    case Special::random_link: fs::create_symlink("/dev/urandom", path); break;
    case Special::directory: fs::create_directory(path); break;
  }
}

// Makes a FIFO and writes `content` into it once a reader opens it.
class FifoWriter {
 public:
  FifoWriter(fs::path path, std::string content) : path_(std::move(path)) {
    make_special(Special::fifo, path_);
    thread_ = std::thread([this, content = std::move(content)] {
      const int fd = ::open(path_.c_str(), O_WRONLY);
      if (fd < 0) return;
      if (::write(fd, content.data(), content.size()) < 0) ADD_FAILURE() << "write to " << path_;
      ::close(fd);
    });
  }
  ~FifoWriter() {
    // Lets the writer go on should the program never have opened the FIFO.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    thread_.join();
    if (fd >= 0) ::close(fd);
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

 private:
  fs::path path_;
  std::thread thread_;
};

// In the renderer a path that is no regular file is unreadable, and the page
// is the one built when nothing is there.
TEST(ReadingFiles, RendererPathsThatAreNoRegularFilesAreUnreadable) {
  TempDir dir;
  make_project(dir, "P", "render:\n  header:\n    logo: \"SIDECAR/logo.svg\"\n");
  // A regular file at each path shows in the page.
  const std::pair<std::string, std::string> paths[] = {
      {"SIDECAR/templates/section.html", "<section>REAL-SECTION {CONTENT}</section>"},
      {"SIDECAR/css/blocks.css", "real-css{}"},
      {"SIDECAR/logo.svg", "<svg/>"},
  };
  ASSERT_EQ(run_cli({"build", "P"}, dir.path()).status, 0);
  const std::string page_without = dir.read("P/P.html");
  for (const auto& [path, content] : paths) {
    dir.write(fs::path("P") / path, content);
    ASSERT_EQ(run_cli({"build", "P"}, dir.path()).status, 0);
    EXPECT_NE(dir.read("P/P.html"), page_without) << path;
    for (const Special kind : kSpecials) {
      make_special(kind, dir / "P" / path);
      const CliRun run = run_cli({"build", "P"}, dir.path());
      ASSERT_EQ(run.status, 0) << path << " " << static_cast<int>(kind) << run.err;
      EXPECT_EQ(dir.read("P/P.html"), page_without) << path << " " << static_cast<int>(kind);
    }
    fs::remove_all(dir / "P" / path);
  }

  // The renderer reads SIDECAR/sidecar.yaml of the work directory on its own
  // when no SIDECAR file is merged.
  dir.write("doc.scb", kSource);
  ASSERT_EQ(run_cli({"build", "doc.scb", "-o", "page.html"}, dir.path()).status, 0);
  const std::string file_page_without = dir.read("page.html");
  dir.write("SIDECAR/sidecar.yaml", "render:\n  outline:\n    title: \"REAL-OUTLINE\"\n");
  ASSERT_EQ(run_cli({"build", "doc.scb", "-o", "page.html"}, dir.path()).status, 0);
  EXPECT_NE(dir.read("page.html").find("REAL-OUTLINE"), std::string::npos);
  for (const Special kind : kSpecials) {
    make_special(kind, dir / "SIDECAR/sidecar.yaml");
    const CliRun run = run_cli({"build", "doc.scb", "-o", "page.html"}, dir.path());
    ASSERT_EQ(run.status, 0) << static_cast<int>(kind) << run.err;
    EXPECT_EQ(dir.read("page.html"), file_page_without) << static_cast<int>(kind);
  }
}

// The project's own files are no command-line inputs: what is not a regular
// file there is reported at once.
TEST(ReadingFiles, ProjectFilesThatAreNoRegularFilesAreReported) {
  TempDir dir;
  struct Case {
    std::string file;
    std::string report;
  };
  const Case cases[] = {
      {"input.scb", "failed to read input file: "},
      {"SIDECAR/sidecar.yaml", "failed to read SIDECAR file: "},
  };
  for (const Case& c : cases) {
    for (const Special kind : {Special::fifo, Special::zero_link, Special::random_link}) {
      fs::remove_all(dir / "P");
      make_project(dir, "P", "injections: []\n");
      make_special(kind, dir / "P" / c.file);
      const CliRun run = run_cli({"build", "P"}, dir.path());
      EXPECT_EQ(run.status, 1) << c.file;
      EXPECT_EQ(run.err, "Error: " + c.report + (dir / "P" / c.file).string() + "\n\nCaused by:\n    " +
                             kNotRegular + "\n");
    }
  }
}

TEST(ReadingFiles, CommandLineInputsStopAtTheReadLimit) {
  TempDir dir;
  dir.write("doc.scb", kSource);
  struct Case {
    std::vector<std::string> args;
    std::string report;
  };
  const Case cases[] = {
      {{"parse", "/dev/zero", "-o", "out.json"}, "failed to read input file: /dev/zero"},
      {{"build", "/dev/zero", "-o", "page.html"}, "failed to read input file: /dev/zero"},
      {{"build", "doc.scb", "--sidecar", "/dev/zero", "-o", "page.html"},
       "failed to read SIDECAR file: /dev/zero"},
  };
  for (const Case& c : cases) {
    const CliRun run = run_cli(c.args, dir.path());
    EXPECT_EQ(run.status, 1) << c.report;
    EXPECT_EQ(run.err, "Error: " + c.report + "\n\nCaused by:\n    " + kTooLarge + "\n");
  }
  EXPECT_FALSE(dir.exists("out.json"));
  EXPECT_FALSE(dir.exists("page.html"));
}

// Writes `size` bytes into the pipe `fd` on a thread of its own and closes
// it: zeros, and a byte that is no UTF-8 as the last.
class PipeFeeder {
 public:
  PipeFeeder(int fd, std::size_t size)
      : thread_([fd, size] {
          // A reader that stops early makes the write fail, not end the test.
          sigset_t pipe_signal;
          ::sigemptyset(&pipe_signal);
          ::sigaddset(&pipe_signal, SIGPIPE);
          ::pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
          std::string block(std::size_t{1} << 16, '\0');
          for (std::size_t left = size; left > 0;) {
            const std::size_t n = std::min(left, block.size());
            if (n == left) block[n - 1] = '\xff';
            const ssize_t written = ::write(fd, block.data(), n);
            if (written <= 0) break;
            left -= static_cast<std::size_t>(written);
          }
          ::close(fd);
        }) {}
  ~PipeFeeder() { thread_.join(); }
  PipeFeeder(const PipeFeeder&) = delete;
  PipeFeeder& operator=(const PipeFeeder&) = delete;

 private:
  std::thread thread_;
};

// The read limit lets through exactly 256 MiB. The inputs end in a byte that
// is no UTF-8, so that the report shows the whole input was read.
TEST(ReadingFiles, AnInputOfExactlyTheReadLimitIsReadAndOneByteMoreIsNot) {
  TempDir dir;
  constexpr std::size_t kLimit = std::size_t{256} << 20;
  const std::string invalid = "stream did not contain valid UTF-8";
  for (const auto& [size, cause] : {std::pair{kLimit, invalid}, std::pair{kLimit + 1, kTooLarge}}) {
    SCOPED_TRACE(size);
    {
      // Sparse, so that it costs no disk.
      const int fd = ::open((dir / "big.scb").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, "\xff", 1, static_cast<off_t>(size - 1)), 1);
      ::close(fd);
    }
    const CliRun from_file = run_cli({"parse", "big.scb", "-o", "out.json"}, dir.path());
    EXPECT_EQ(from_file.status, 1);
    EXPECT_EQ(from_file.err, "Error: failed to read input file: big.scb\n\nCaused by:\n    " + cause + "\n");

    int input_pipe[2];
    ASSERT_EQ(::pipe2(input_pipe, O_CLOEXEC), 0);
    CliRun from_pipe;
    {
      const PipeFeeder feeder(input_pipe[1], size);
      from_pipe = run_cli({"parse", "/dev/stdin", "-o", "out.json"}, dir.path(),
                          [&] { return ::dup2(input_pipe[0], 0) == 0; });
      ::close(input_pipe[0]);
    }
    EXPECT_EQ(from_pipe.status, 1);
    EXPECT_EQ(from_pipe.err,
              "Error: failed to read input file: /dev/stdin\n\nCaused by:\n    " + cause + "\n");
  }
  EXPECT_FALSE(dir.exists("out.json"));
}

TEST(ReadingFiles, CommandLineInputsMayBePipes) {
  TempDir dir;
  dir.write("doc.scb", kSource);
  ASSERT_EQ(run_cli({"parse", "doc.scb", "-o", "from-file.json"}, dir.path()).status, 0);
  // Filled before the program starts, so that the write can neither block
  // nor meet a closed pipe.
  int input_pipe[2];
  ASSERT_EQ(::pipe(input_pipe), 0);
  ASSERT_EQ(::write(input_pipe[1], kSource.data(), kSource.size()), static_cast<ssize_t>(kSource.size()));
  ::close(input_pipe[1]);
  const CliRun parsed = run_cli({"parse", "/dev/stdin", "-o", "from-pipe.json"}, dir.path(),
                                [&] { return ::dup2(input_pipe[0], 0) == 0; });
  ::close(input_pipe[0]);
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(dir.read("from-pipe.json"), dir.read("from-file.json"));

  CliRun built;
  {
    const FifoWriter input(dir / "fifo.scb", kSource);
    const FifoWriter sidecar(dir / "fifo.yaml", kParagraphSidecar);
    built = run_cli({"build", "fifo.scb", "--sidecar", "fifo.yaml", "-o", "page.html"}, dir.path());
  }
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(dir.read("page.html").find("Injected words."), std::string::npos);
}

// A NUL ends a path for the system, so a path holding one would open the
// file named by the text before it.
TEST(ReadingFiles, APathHoldingANulOpensNoFile) {
  TempDir dir;
  dir.write("doc.scb", kSource);
  dir.write("a.svg", "<svg/>");
  dir.write("p.html", "<p>NUL-TEMPLATE {CONTENT}</p>");
  dir.write("c.css", "nul-css{}");
  const std::string svg_base64 = "PHN2Zy8+";
  const std::string nul(1, '\0');
  for (const bool with_nul : {false, true}) {
    const std::string cut = with_nul ? nul + "x" : "";
    // The renderer's own line reader takes raw NUL bytes in values.
    dir.write("SIDECAR/sidecar.yaml", "render:\n  header:\n    logo: \"a.svg" + cut + "\"\n  templates:\n" +
                                          "    paragraph: \"p.html" + cut +
                                          "\"\n  css:\n    blocks: \"c.css" + cut + "\"\n");
    const CliRun rendered = run_cli({"build", "doc.scb", "-o", "page.html"}, dir.path());
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const std::string page = dir.read("page.html");
    EXPECT_EQ(page.find(svg_base64) == std::string::npos, with_nul);
    EXPECT_EQ(page.find("NUL-TEMPLATE") == std::string::npos, with_nul);
    EXPECT_EQ(page.find("nul-css") == std::string::npos, with_nul);

    // A figure source with the YAML escape for NUL. The work directory is the
    // SIDECAR file's grandparent.
    dir.write("SIDECAR/figure.yaml", std::string("injections:\n  - type: figure\n    src: \"a.svg") +
                                         (with_nul ? "\\0.txt" : "") +
                                         "\"\n    target:\n      section: \"1\"\n");
    const CliRun merged =
        run_cli({"build", "doc.scb", "--sidecar", "SIDECAR/figure.yaml", "-o", "figure.html"}, dir.path());
    ASSERT_EQ(merged.status, 0) << merged.err;
    const std::string figure_page = dir.read("figure.html");
    const std::size_t figure = figure_page.find("<figure");
    ASSERT_NE(figure, std::string::npos);
    EXPECT_EQ(figure_page.find(svg_base64, figure) == std::string::npos, with_nul);
  }
}

}  // namespace
}  // namespace scriblon::cli::testing

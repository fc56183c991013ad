#pragma once

// Helpers for the end-to-end tests: run the built scriblon-cli binary and
// keep the files each test works on in a temporary directory of its own.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scriblon::cli::testing {

struct CliRun {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `content` to `path`, creating missing parent directories.
inline void write_file(const std::filesystem::path& path, const std::string& content) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A fresh directory below the system's temporary directory, removed with
// everything in it when the object goes away.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scriblon-cli-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // Canonical, so that tests can compare it with paths the program prints.
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  std::filesystem::path write(const std::filesystem::path& relative, const std::string& content) const {
    write_file(path_ / relative, content);
    return path_ / relative;
  }
  std::string read(const std::filesystem::path& relative) const { return read_file(path_ / relative); }
  bool exists(const std::filesystem::path& relative) const {
    return std::filesystem::exists(path_ / relative);
  }

 private:
  std::filesystem::path path_;
};

// A run that takes longer than this is killed (and reported with status -1),
// so that a hang fails its test instead of stalling the suite.
inline constexpr unsigned kRunSeconds = 120;

// Runs scriblon-cli with `args` (raw bytes, passed unchanged) in the
// directory `cwd`, or in the test's own directory when `cwd` is empty.
// Standard input is empty, or a pipe holding `standard_input` (at most a pipe
// buffer, 64 KiB).
inline CliRun run_cli(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                      const std::optional<std::string>& standard_input = std::nullopt) {
  TempDir capture;
  const std::string out_path = (capture / "stdout").string();
  const std::string err_path = (capture / "stderr").string();

  std::vector<char*> argv;
  std::string program = SCRIBLON_CLI_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> owned_args = args;
  for (std::string& arg : owned_args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Filled before the program starts, so that the write can neither block
  // nor meet a closed pipe.
  int input_pipe[2] = {-1, -1};
  if (standard_input) {
    if (::pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
    const bool written = ::write(input_pipe[1], standard_input->data(), standard_input->size()) ==
                         static_cast<ssize_t>(standard_input->size());
    ::close(input_pipe[1]);
    if (!written) throw std::runtime_error("writing standard input failed");
  }
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = standard_input ? input_pipe[0] : ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::alarm(kRunSeconds);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (standard_input) ::close(input_pipe[0]);
  int wait_status = 0;
  while (::waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  CliRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  return run;
}

}  // namespace scriblon::cli::testing

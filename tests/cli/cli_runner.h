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
#include <functional>
#include <iterator>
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
    // Folders a test made read-only must take removals again.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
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

// Starts scriblon-cli with `args` (raw bytes, passed unchanged) in the
// directory `cwd`, or in the test's own directory when `cwd` is empty, with
// standard input empty and standard output and error going to the files
// `out_path` and `err_path`. `in_child`, when given, runs in the new process
// just before the program starts (to change its streams, limits or user);
// the process ends with status 127 when it returns false.
inline pid_t start_cli(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                       const std::string& out_path, const std::string& err_path,
                       const std::function<bool()>& in_child = {}) {
  std::vector<char*> argv;
  std::string program = SCRIBLON_CLI_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> owned_args = args;
  for (std::string& arg : owned_args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    if (in_child && !in_child()) ::_exit(127);
    ::alarm(kRunSeconds);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// The wait status of the child `pid` once it has ended.
inline int wait_for(pid_t pid) {
  int wait_status = 0;
  while (::waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return wait_status;
}

// Runs scriblon-cli as start_cli does and collects what it printed;
// `follow` sees the program to its end and gives its wait status.
inline CliRun run_cli(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                      const std::function<bool()>& in_child = {},
                      const std::function<int(pid_t)>& follow = wait_for) {
  TempDir capture;
  const std::string out_path = (capture / "stdout").string();
  const std::string err_path = (capture / "stderr").string();
  const int wait_status = follow(start_cli(args, cwd, out_path, err_path, in_child));
  CliRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  return run;
}

}  // namespace scriblon::cli::testing

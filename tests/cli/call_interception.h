#pragma once

// Runs scriblon-cli traced up to its first system call of one kind on one
// path, so that a test can change the file system, or send a signal, at
// exactly that moment.

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace scriblon::cli::testing {

// A system call whose second argument is a path (openat, newfstatat), on
// `path` exactly as the program names it; for an open, with at least the
// flags `flags`.
struct PathCall {
  long number;
  std::string path;
  unsigned long long flags = 0;
};

inline PathCall open_of(const std::string& path, int flags = 0) {
  return {SYS_openat, path, static_cast<unsigned long long>(flags)};
}

// A stat that follows links or not (newfstatat).
inline PathCall look_at(const std::string& path) { return {SYS_newfstatat, path}; }

// When the test acts: before the call runs, or once it has returned.
enum class AtCall { kBefore, kAfter };

// Whether the call a traced process is entering is `call`.
inline bool is_call(pid_t pid, const __ptrace_syscall_info& info, const PathCall& call) {
  if (info.entry.nr != static_cast<unsigned long long>(call.number)) return false;
  if (call.number == SYS_openat && (info.entry.args[2] & call.flags) != call.flags) return false;
  const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (memory < 0) return false;
  std::string path;
  char c = 0;
  auto address = static_cast<off_t>(info.entry.args[1]);
  while (path.size() < 4096 && ::pread(memory, &c, 1, address++) == 1 && c != '\0') path += c;
  ::close(memory);
  return path == call.path;
}

// Starts scriblon-cli with `args` in `cwd` as start_cli does (output and
// error discarded), stops it at its first `call` and runs `act` there; the
// program then goes on untraced. Gives the running program's id, or none
// where the system does not let a test trace its child.
inline std::optional<pid_t> start_cli_acting_at_call(const std::vector<std::string>& args,
                                                     const std::filesystem::path& cwd, const PathCall& call,
                                                     AtCall when, const std::function<void(pid_t)>& act) {
  const pid_t pid = start_cli(args, cwd, "/dev/null", "/dev/null",
                              [] { return ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0; });
  int wait_status = wait_for(pid);
  // Stopped at the start of the program, unless tracing was refused.
  if (!WIFSTOPPED(wait_status)) return std::nullopt;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  bool entered = false;
  int pending_signal = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, pending_signal);
    pending_signal = 0;
    wait_status = wait_for(pid);
    if (!WIFSTOPPED(wait_status))
      throw std::runtime_error("the program ended before its call on " + call.path);
    if (WSTOPSIG(wait_status) != (SIGTRAP | 0x80)) {
      pending_signal = WSTOPSIG(wait_status);
      continue;
    }
    __ptrace_syscall_info info{};
    ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      entered = is_call(pid, info, call);
      if (!entered || when == AtCall::kAfter) continue;
    } else if (info.op != PTRACE_SYSCALL_INFO_EXIT || !entered) {
      continue;
    }
    act(pid);
    ::ptrace(PTRACE_DETACH, pid, nullptr, 0);
    return pid;
  }
}

}  // namespace scriblon::cli::testing

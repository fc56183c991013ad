#pragma once

// Runs scriblon-cli traced up to its first system call of one kind on one
// path, so that a test can change the file system, or send a signal, at
// exactly that moment; or traced to its end, so that a test can also make
// the calls it chooses fail as a file system or the system would.

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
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

// The text at `address` in the traced process `pid`, up to 4096 bytes.
inline std::string text_in(pid_t pid, unsigned long long address) {
  const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (memory < 0) return {};
  std::string text;
  char c = 0;
  auto at = static_cast<off_t>(address);
  while (text.size() < 4096 && ::pread(memory, &c, 1, at++) == 1 && c != '\0') text += c;
  ::close(memory);
  return text;
}

// Whether the call a traced process is entering is `call`.
inline bool is_call(pid_t pid, const __ptrace_syscall_info& info, const PathCall& call) {
  if (info.entry.nr != static_cast<unsigned long long>(call.number)) return false;
  if (call.number == SYS_openat && (info.entry.args[2] & call.flags) != call.flags) return false;
  return text_in(pid, info.entry.args[1]) == call.path;
}

// Run in a child: asks to be traced, so that it stops at its start.
inline bool trace_me() { return ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0; }

// Waits for a program that asked to be traced to stop at its start, and has
// it stop at each system call from then on. Gives the wait status, which is
// no stop where the system refused the tracing.
inline int wait_for_traced_start(pid_t pid) {
  const int wait_status = wait_for(pid);
  if (WIFSTOPPED(wait_status)) {
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  }
  return wait_status;
}

// Lets the traced program `pid` run to its next stop at a system call, as
// the call enters or returns, passing on the signals it gets meanwhile.
// None once the program has ended; `wait_status` then holds how.
inline std::optional<__ptrace_syscall_info> next_call_stop(pid_t pid, int& wait_status) {
  int pending_signal = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, pending_signal);
    wait_status = wait_for(pid);
    if (!WIFSTOPPED(wait_status)) return std::nullopt;
    if (WSTOPSIG(wait_status) == (SIGTRAP | 0x80)) break;
    pending_signal = WSTOPSIG(wait_status);
  }
  __ptrace_syscall_info info{};
  ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
  return info;
}

// Starts scriblon-cli with `args` in `cwd` as start_cli does (output and
// error discarded), stops it at its first `call` and runs `act` there; the
// program then goes on untraced. Gives the running program's id, or none
// where the system does not let a test trace its child.
inline std::optional<pid_t> start_cli_acting_at_call(const std::vector<std::string>& args,
                                                     const std::filesystem::path& cwd, const PathCall& call,
                                                     AtCall when, const std::function<void(pid_t)>& act) {
  const pid_t pid = start_cli(args, cwd, "/dev/null", "/dev/null", trace_me);
  int wait_status = wait_for_traced_start(pid);
  if (!WIFSTOPPED(wait_status)) return std::nullopt;
  bool entered = false;
  for (;;) {
    const std::optional<__ptrace_syscall_info> info = next_call_stop(pid, wait_status);
    if (!info) throw std::runtime_error("the program ended before its call on " + call.path);
    if (info->op == PTRACE_SYSCALL_INFO_ENTRY) {
      entered = is_call(pid, *info, call);
      if (!entered || when == AtCall::kAfter) continue;
    } else if (info->op != PTRACE_SYSCALL_INFO_EXIT || !entered) {
      continue;
    }
    act(pid);
    ::ptrace(PTRACE_DETACH, pid, nullptr, 0);
    return pid;
  }
}

// A system call of a traced program: as it enters, and once it has
// returned, with its result.
struct TracedCall {
  pid_t pid = 0;
  unsigned long long number = 0;
  std::array<unsigned long long, 6> args{};
  std::optional<long long> result;  // none while it enters

  // The text that argument `index` points to.
  std::string text(std::size_t index) const { return text_in(pid, args.at(index)); }
};

// What a test makes of each call of a traced program, as it enters and as
// it returns: an error number the call fails with (entering, it then does
// not run; returning, its result is lost), or none to let it be. The test
// may also act on the file system or the program there.
using CallDecision = std::function<std::optional<int>(const TracedCall&)>;

// Run in a child: turns off the leak check of a sanitized build, which
// cannot work while the process is traced.
inline bool without_leak_check() {
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string changed =
      (options != nullptr && *options != '\0' ? std::string(options) + ":" : std::string()) +
      "detect_leaks=0";
  return ::setenv("ASAN_OPTIONS", changed.c_str(), 1) == 0;
}

// Runs scriblon-cli with `args` in `cwd` as run_cli does, traced to its
// end, asking `decide` at each call. None where the system does not let a
// test trace its child, or where this helper cannot set a call's result.
inline std::optional<CliRun> run_cli_deciding_calls(const std::vector<std::string>& args,
                                                    const std::filesystem::path& cwd,
                                                    const CallDecision& decide) {
#if defined(__x86_64__)
  bool traced = false;
  const auto follow = [&](pid_t pid) {
    int wait_status = wait_for_traced_start(pid);
    if (!WIFSTOPPED(wait_status)) return wait_status;
    traced = true;
    TracedCall call{.pid = pid};
    int failure = 0;  // the error number the current call fails with, if any
    while (const std::optional<__ptrace_syscall_info> info = next_call_stop(pid, wait_status)) {
      if (info->op == PTRACE_SYSCALL_INFO_ENTRY) {
        call.number = info->entry.nr;
        std::copy(std::begin(info->entry.args), std::end(info->entry.args), call.args.begin());
        call.result.reset();
        failure = decide(call).value_or(0);
        // An invalid number: the system skips the call.
        if (failure != 0) ::ptrace(PTRACE_POKEUSER, pid, offsetof(struct user, regs.orig_rax), -1L);
      } else if (info->op == PTRACE_SYSCALL_INFO_EXIT) {
        call.result = info->exit.rval;
        if (failure == 0) failure = decide(call).value_or(0);
        if (failure != 0)
          ::ptrace(PTRACE_POKEUSER, pid, offsetof(struct user, regs.rax), -static_cast<long>(failure));
        failure = 0;
      }
    }
    return wait_status;
  };
  CliRun run = run_cli(
      args, cwd, [] { return without_leak_check() && trace_me(); }, follow);
  if (!traced) return std::nullopt;
  return run;
#else
  (void)args, (void)cwd, (void)decide;
  return std::nullopt;
#endif
}

}  // namespace scriblon::cli::testing

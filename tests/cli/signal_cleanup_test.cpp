/*
 * Checks, in one forked child per case, that after a name is registered with
 * remove_name_on_signal, an ending signal deletes that file and the process still dies of the same
 * signal. Each case picks a signal and whether it was ignored beforehand, raised inside the
 * EndingSignalsHeld scope, or preceded by stop_removing_name_on_signal. The parent then reads the
 * child's wait status and checks whether `.tmp-name` is still there.
 */
#include "cli/signal_cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "cli_runner.h"

namespace scriblon::cli {
namespace {

// The three flags with defaults decide what the child does before and after registering the name;
// the last two fields are what the parent expects to see.
struct SignalCase {
  std::string what;
  int signal_number;
  bool ignored_before = false;
  bool raised_while_held = false;
  bool forgotten_before = false;
  bool ends_the_process;
  bool removes_the_name;
};

// Runs the case in a child process, which makes the file `.tmp-name` in
// `dir`; returns the child's wait status.
int run_in_child(const SignalCase& c, const testing::TempDir& dir) {
  const pid_t pid = ::fork();
  // The parent only waits here. Everything below runs in the child, which leaves through _exit or
  // dies of the signal.
  if (pid != 0) return testing::wait_for(pid);
  // Ignoring is set before any cleanup is registered, so this case shows how registration treats a
  // signal that was already ignored: the child is expected to survive and the file to stay.
  if (c.ignored_before) std::signal(c.signal_number, SIG_IGN);
  const int directory_fd = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY);
  {
    const EndingSignalsHeld held;
    // O_EXCL makes creation fail if the name already exists. _exit(100) skips the exit handlers
    // inherited from the test process and shows up in the parent as an unexpected exit status.
    if (::openat(directory_fd, ".tmp-name", O_WRONLY | O_CREAT | O_EXCL, 0600) < 0) ::_exit(100);
    // The case expects a signal raised inside this scope not to act before registration: the file
    // is still removed and the process still ends.
    if (c.raised_while_held) ::raise(c.signal_number);
    remove_name_on_signal(directory_fd, ".tmp-name");
  }
  if (c.forgotten_before) {
    const EndingSignalsHeld held;
    stop_removing_name_on_signal();
  }
  // Cases that did not raise inside the held scope raise here, after registration and any
  // forgetting; a signal that is ignored lets the child fall through to _exit(0).
  if (!c.raised_while_held) ::raise(c.signal_number);
  ::_exit(0);
}

TEST(SignalCleanup, AnEndingSignalRemovesTheNameAndStillEndsTheProcess) {
  const SignalCase cases[] = {
      {.what = "SIGINT", .signal_number = SIGINT, .ends_the_process = true, .removes_the_name = true},
      {.what = "SIGHUP", .signal_number = SIGHUP, .ends_the_process = true, .removes_the_name = true},
      {.what = "SIGTERM that came while the name was made",
       .signal_number = SIGTERM,
       .raised_while_held = true,
       .ends_the_process = true,
       .removes_the_name = true},
      {.what = "SIGHUP that the process ignores",
       .signal_number = SIGHUP,
       .ignored_before = true,
       .ends_the_process = false,
       .removes_the_name = false},
      {.what = "SIGTERM once the name is forgotten",
       .signal_number = SIGTERM,
       .forgotten_before = true,
       .ends_the_process = true,
       .removes_the_name = false},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const int wait_status = run_in_child(c, dir);
    if (c.ends_the_process) {
      // Ending by signal means WIFSIGNALED with that same signal number, so cleanup has to let the
      // signal end the process rather than call exit.
      EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == c.signal_number) << wait_status;
    } else {
      EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) << wait_status;
    }
    // The file should be gone exactly when the case expects removal.
    EXPECT_EQ(dir.exists(".tmp-name"), !c.removes_the_name);
  }
}

}  // namespace
}  // namespace scriblon::cli

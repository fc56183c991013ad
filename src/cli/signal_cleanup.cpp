#include "cli/signal_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

namespace scriblon::cli {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, so plain data, only changed while the signals are held.
int watched_directory = -1;
char watched_name[32];
struct sigaction previous_actions[std::size(kEndingSignals)];

sigset_t ending_signals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (int signal_number : kEndingSignals) ::sigaddset(&set, signal_number);
  return set;
}

extern "C" void remove_name_and_end(int signal_number) {
  ::unlinkat(watched_directory, watched_name, 0);
  // SA_RESETHAND has put back the default action: the signal raised again
  // ends the process as soon as this handler returns.
  ::raise(signal_number);
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t set = ending_signals();
  ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void remove_name_on_signal(int directory_fd, const char* name) {
  watched_directory = directory_fd;
  std::strncpy(watched_name, name, sizeof watched_name - 1);
  struct sigaction action {};
  action.sa_handler = remove_name_and_end;
  action.sa_mask = ending_signals();
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previous_actions[i]);
    if (previous_actions[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void stop_removing_name_on_signal() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
  }
  watched_directory = -1;
}

}  // namespace scriblon::cli

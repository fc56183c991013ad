#pragma once

#include <signal.h>

namespace scriblon::cli {

// Holds back SIGINT, SIGTERM and SIGHUP while alive, so that such a signal
// never finds a temporary name made or removed but not yet recorded below.
// Only around steps that cannot wait: an open that may wait for a pipe's
// reader must leave Ctrl-C and SIGTERM free to end the process.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// From now on SIGINT, SIGTERM and SIGHUP first remove `name` (shorter than
// 32 bytes) from the directory `directory_fd` and then end the process as
// they would have; a signal the process ignores stays ignored. One name at a
// time; call with the signals held.
void remove_name_on_signal(int directory_fd, const char* name);

// Forgets the name and gives the signals back their previous handling. Call
// with the signals held.
void stop_removing_name_on_signal();

}  // namespace scriblon::cli

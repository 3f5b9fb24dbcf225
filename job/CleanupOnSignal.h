// Temporary files that SIGINT, SIGTERM or SIGHUP must not leave behind. While a
// name is registered, such a signal removes the file and then ends the program as
// the signal would have. A signal the process was started to ignore stays ignored.
#pragma once

namespace serial_engraver {

// A temporary file by its folder (an open descriptor) and its name in that folder;
// both must stay valid while it is registered.
struct SignalCleanup {
  int folder_fd = -1;
  const char* name = nullptr;
};

// Registers file. Returns false when all slots are taken; the file is then not
// removed on a signal.
bool RemoveOnSignal(const SignalCleanup* file);

// Forgets file again, after it was renamed into place or removed.
void ReleaseOnSignal(const SignalCleanup* file);

}  // namespace serial_engraver

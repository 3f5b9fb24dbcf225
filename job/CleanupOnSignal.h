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

// While one is alive, SIGINT, SIGTERM and SIGHUP are held instead of ending the
// program: a job that has taken its serials then tells its log how it ended (not
// written, and its serials free again, when no byte had reached its place),
// which a program ended in the middle could not. The last one to go delivers a
// held signal, which ends the program as the signal would have.
class HoldSignals {
 public:
  HoldSignals();
  ~HoldSignals();
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;
};

// True when a signal arrived while held and waits to be delivered.
[[nodiscard]] bool SignalHeld();

}  // namespace serial_engraver

/*
 * Loads libzint on the first LoadZint call and keeps the outcome, the functions or the reason for
 * failure, in a function-local static. dlopen is therefore tried at most once per process, and
 * every later call gets the same functions or the same message. loaded_flag records separately
 * that dlopen succeeded.
 */
#include "datamatrix/ZintLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <bit>

namespace serial_engraver::datamatrix {
namespace {

struct Loaded {
  ZintFunctions functions;
  bool complete = false;
  std::string problem;
};

// Set as soon as dlopen succeeds, even when a symbol is then missing, so ZintLibraryLoaded can be
// true while LoadZint returns nullptr.
std::atomic<bool> loaded_flag{false};

template <typename Function>
Function Find(void* handle, const char* name) {
  return std::bit_cast<Function>(dlsym(handle, name));
}

const Loaded& Library() {
  static const Loaded library = [] {
    Loaded result;
    // Local: its names stay its own and meet none of this program's.
    void* handle = dlopen(kZintLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      result.problem = std::string("the Data Matrix library ") + kZintLibraryFile +
                       " could not be loaded (" + (why != nullptr ? why : "unknown reason") + ")";
      return result;
    }
    loaded_flag = true;
    result.functions.create = Find<decltype(result.functions.create)>(handle, "ZBarcode_Create");
    result.functions.encode = Find<decltype(result.functions.encode)>(handle, "ZBarcode_Encode");
    result.functions.destroy = Find<decltype(result.functions.destroy)>(handle, "ZBarcode_Delete");
    // All three must be found; complete is what LoadZint checks, so one missing symbol fails every
    // call.
    result.complete = result.functions.create != nullptr && result.functions.encode != nullptr &&
                      result.functions.destroy != nullptr;
    if (!result.complete) {
      result.problem = std::string("the Data Matrix library ") + kZintLibraryFile +
                       " could not be loaded (it lacks ZBarcode_Create, ZBarcode_Encode or "
                       "ZBarcode_Delete)";
    }
    return result;
  }();
  return library;
}

}  // namespace

const ZintFunctions* LoadZint(std::string& problem) {
  const Loaded& library = Library();
  if (!library.complete) {
    problem = library.problem;
    return nullptr;
  }
  return &library.functions;
}

bool ZintLibraryLoaded() { return loaded_flag; }

}  // namespace serial_engraver::datamatrix

/*
 * Opens a shared library with dlopen when constructed, and keeps dlerror's message as the problem
 * if that fails; Symbol looks names up only on a loaded handle, otherwise returning null.
 */
#include "joblog/OnDemandLibrary.h"

#include <dlfcn.h>

namespace serial_engraver::joblog {

OnDemandLibrary::OnDemandLibrary(const char* file, const char* what)
    : handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    const char* why = dlerror();
    problem_ = std::string(what) + " " + file + " could not be loaded (" +
               (why != nullptr ? why : "unknown reason") + ")";
  }
}

void* OnDemandLibrary::Symbol(const char* name) const {
  return handle_ == nullptr ? nullptr : dlsym(handle_, name);
}

}  // namespace serial_engraver::joblog

// Before any test runs, this test program gets a home and data folder of its own,
// removed at exit: the command line run inside the tests never reads or writes
// the real job log.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class IsolatedHome {
 public:
  IsolatedHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "serial-engraver-home.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ::_exit(99);
    }
    folder_ = pattern;
    ::setenv("HOME", folder_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  }
  ~IsolatedHome() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  IsolatedHome(const IsolatedHome&) = delete;
  IsolatedHome& operator=(const IsolatedHome&) = delete;

 private:
  std::filesystem::path folder_;
};

const IsolatedHome kIsolatedHome;

}  // namespace

// Linked into every test program: the user's settings and data folders
// ($XDG_CONFIG_HOME, $XDG_DATA_HOME) start as empty folders of the run's own,
// so that a ~/.config/tq940/setting.ini of the machine (its language, its
// [ports]) never changes what a test sees or reaches, and no test writes
// into the real home. Tests of those folders set their own on top.
#include <unistd.h>

#include "test_support.h"

namespace {

class OwnUserFolders {
 public:
  OwnUserFolders() : owner_(::getpid()), home_(new tq940::test::TempDir) {
    ::setenv("XDG_CONFIG_HOME", (*home_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (*home_ / "data").c_str(), 1);
  }
  // A forked child that ends through exit() leaves the folder to its parent.
  ~OwnUserFolders() {
    if (::getpid() == owner_) delete home_;
  }
  OwnUserFolders(const OwnUserFolders&) = delete;
  OwnUserFolders& operator=(const OwnUserFolders&) = delete;

 private:
  pid_t owner_;
  tq940::test::TempDir* home_;
};

const OwnUserFolders gOwnUserFolders;

}  // namespace

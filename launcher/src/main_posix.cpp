// vql-launcher: writes the study page and opens it with the desktop's opener.
// Prints nothing, reads no arguments, exit status 0.

#include "page_bytes.hpp"
#include "posix_platform.hpp"
#include "vql/launcher.hpp"

int main() {
  try {
    vql::PosixPlatform platform;
    vql::PosixLauncher::run(platform, vql::page_bytes());
  } catch (...) {
    // Nothing is reported: the exit status is 0 whatever happened.
  }
  return 0;
}

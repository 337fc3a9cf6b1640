// vql-launcher: writes the study page and opens it with the desktop's opener.
// Prints nothing, reads no arguments, exit status 0.

#include "page_bytes.hpp"
#include "system_platform.hpp"

int main() {
  try {
    vql::SystemPlatform platform;
    vql::SystemLauncher::run(platform, vql::page_bytes(), vql::kSystemDesktop);
  } catch (...) {
    // Nothing is reported: the exit status is 0 whatever happened.
  }
  return 0;
}

// VQL_Constants_Units_SigFigs.exe: writes the study page and opens it in the
// default browser. No window, no console, no arguments read, exit status 0.

#include <windows.h>

#include "page_bytes.hpp"
#include "system_platform.hpp"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*arguments: ignored*/, int /*show*/) {
  // A drive without a medium must fail quietly rather than ask the user; only
  // this thread is affected, so the opener still gets the default error mode.
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, nullptr);
  try {
    vql::SystemPlatform platform;
    vql::SystemLauncher::run(platform, vql::page_bytes(), vql::kSystemDesktop);
  } catch (...) {
    // Nothing is reported: the exit status is 0 whatever happened.
  }
  return 0;
}

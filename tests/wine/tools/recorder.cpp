// rundll32.exe of the tests: records how it was started, then exits.
// VQL_RECORD names a folder; each run writes <folder>\<process id>.txt (UTF-8):
//   cmdline <the command line exactly as received>
//   module <this program's path>
//   startup <dwFlags in hex> <wShowWindow>
//   std <file type of standard input> <output> <error>     (2 = a character device such as NUL)
//   probe <path of the handle named by VQL_PROBE_HANDLE, or none>
// The file appears whole (written aside, then renamed).

#include <windows.h>

#include <cstdlib>
#include <string>

#include "text.hpp"

using vql_tools::hex;
using vql_tools::narrow;

namespace {

std::wstring env(const wchar_t* name) {
  wchar_t buf[32768];
  const DWORD n = GetEnvironmentVariableW(name, buf, 32768);
  return n > 0 && n < 32768 ? std::wstring(buf, n) : std::wstring();
}

std::string std_type(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return "none";
  return std::to_string(GetFileType(h));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring folder = env(L"VQL_RECORD");
  if (folder.empty()) return 2;

  std::string text = "cmdline " + narrow(GetCommandLineW()) + "\n";
  wchar_t module[32768];
  const DWORD m = GetModuleFileNameW(nullptr, module, 32768);
  text += "module " + narrow(std::wstring(module, m)) + "\n";

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  text += "startup " + hex(startup.dwFlags) + " " + std::to_string(startup.wShowWindow) + "\n";
  text +=
      "std " + std_type(STD_INPUT_HANDLE) + " " + std_type(STD_OUTPUT_HANDLE) + " " + std_type(STD_ERROR_HANDLE) + "\n";

  std::string probe = "none";
  const std::wstring probe_value = env(L"VQL_PROBE_HANDLE");
  if (!probe_value.empty()) {
    const auto value = static_cast<std::uintptr_t>(std::wcstoull(probe_value.c_str(), nullptr, 10));
    // The handle's value is handed over as a number.
    HANDLE h = reinterpret_cast<HANDLE>(value);  // NOLINT(performance-no-int-to-ptr)
    wchar_t path[32768];
    DWORD flags = 0;
    if (GetHandleInformation(h, &flags)) {
      const DWORD n = GetFinalPathNameByHandleW(h, path, 32768, FILE_NAME_NORMALIZED);
      probe = n > 0 && n < 32768 ? narrow(std::wstring(path, n)) : "unnamed";
    }
  }
  text += "probe " + probe + "\n";

  const std::wstring name = folder + L"\\" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  if (!vql_tools::write_file(name + L".part", text)) return 3;
  return MoveFileExW((name + L".part").c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}

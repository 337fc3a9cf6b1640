// The least a Windows launcher can do: write the same bytes to the same place and
// start the same opener by its full path, with no search, no checks and no
// fallback. The Wine benchmark compares VQL_Constants_Units_SigFigs.exe with this.
// The opener's full path comes from VQL_BENCH_OPENER.

#include <windows.h>

#include <string>

#include "page_bytes.hpp"

namespace {
std::wstring env(const wchar_t* name) {
  wchar_t buf[32768];
  const DWORD n = GetEnvironmentVariableW(name, buf, 32768);
  return n > 0 && n < 32768 ? std::wstring(buf, n) : std::wstring();
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring folder = env(L"LocalAppData") + L"\\Vellquin";
  CreateDirectoryW(folder.c_str(), nullptr);
  CreateDirectoryW((folder + L"\\ConstantsUnitsSigFigs").c_str(), nullptr);
  const std::wstring path = folder + L"\\ConstantsUnitsSigFigs\\VQL_Constants_Units_SigFigs.html";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const std::string_view page = vql::page_bytes();
    DWORD written = 0;
    WriteFile(file, page.data(), static_cast<DWORD>(page.size()), &written, nullptr);
    CloseHandle(file);
  }
  const std::wstring opener = env(L"VQL_BENCH_OPENER");
  std::wstring cmd = L"rundll32 url.dll,FileProtocolHandler " + path;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(opener.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  return 0;
}

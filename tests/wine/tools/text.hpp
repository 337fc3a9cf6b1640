/*
 * Converts text between UTF-8 and UTF-16, reads and writes whole files as raw bytes through Win32
 * calls, and formats numbers as lower-case hexadecimal; the functions are independent of each
 * other and keep no state.
 */
#pragma once
// UTF-8 <-> UTF-16 and whole-file helpers for the test tools.

#include <windows.h>

#include <string>
#include <string_view>

namespace vql_tools {

inline std::wstring widen(std::string_view s) {
  // MultiByteToWideChar fails on a zero length, so empty text returns early. Otherwise the first
  // call measures and the second fills; passing the length keeps a terminator out of the count.
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

inline std::string narrow(std::wstring_view s) {
  if (s.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

inline bool read_file(const std::wstring& path, std::string& out) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  out.clear();
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof(buf), &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  return true;
}

inline bool write_file(const std::wstring& path, std::string_view bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
  // CloseHandle stands first so that the handle is also closed after a failed or short write.
  return CloseHandle(h) && ok;
}

inline std::string hex(unsigned long long v) {
  char buf[32];
  int n = 0;
  // Digits come out lowest first and are reversed below: 26 gives 'a', then '1', and returns "1a".
  // The do loop makes 0 give "0".
  do {
    const unsigned d = static_cast<unsigned>(v % 16);
    buf[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    v /= 16;
  } while (v != 0);
  std::string out;
  while (n > 0) out.push_back(buf[--n]);
  return out;
}

}  // namespace vql_tools

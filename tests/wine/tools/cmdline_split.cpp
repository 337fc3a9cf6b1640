// Prints how CommandLineToArgvW splits each line of a UTF-8 file.
// Usage: cmdline_split IN OUT. OUT gets one line per input line: the argument
// count, then each argument as the hex of its UTF-8 bytes ("-" for empty).

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "text.hpp"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  std::string input;
  if (!vql_tools::read_file(argv[1], input)) return 3;
  std::string out;
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    const std::wstring line = vql_tools::widen(std::string_view(input).substr(at, end - at));
    at = end + 1;
    int n = 0;
    wchar_t** args = CommandLineToArgvW(line.c_str(), &n);
    if (args == nullptr) {
      out += "error\n";
      continue;
    }
    out += std::to_string(n);
    for (int i = 0; i < n; ++i) {
      const std::string arg = vql_tools::narrow(args[i]);
      out += ' ';
      if (arg.empty()) out += '-';
      for (char ch : arg) {
        const auto c = static_cast<unsigned char>(ch);
        const char* digits = "0123456789abcdef";
        out += digits[c >> 4];
        out += digits[c & 15];
      }
    }
    out += '\n';
    LocalFree(args);
  }
  return vql_tools::write_file(argv[2], out) ? 0 : 4;
}

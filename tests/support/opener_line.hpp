#pragma once
// The command line the Windows launcher starts its opener with for a page path:
// the bare name, the entry argument and the path, the path in double quotes
// when it holds a space. Written out here on its own, not with the launcher's
// quoting, for the page paths the tests use (none holds a tab or a double quote).
// Shared by the unit tests (wide strings) and the Wine harness (UTF-8).

#include <string>
#include <string_view>

namespace vql::testing {

template <class String>
String windows_opener_line(const String& page_path) {
  using Char = typename String::value_type;
  const std::string_view head = "rundll32 url.dll,FileProtocolHandler ";
  String line(head.begin(), head.end());
  const bool quoted = page_path.find(Char(' ')) != String::npos;
  if (quoted) line.push_back(Char('"'));
  line.append(page_path);
  if (quoted) line.push_back(Char('"'));
  return line;
}

}  // namespace vql::testing

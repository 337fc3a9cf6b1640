#pragma once
// Splits a Windows command line into arguments the way CommandLineToArgvW and
// the C runtime do, written independently of the launcher's quoting so that the
// two can check each other:
//
//  - the first argument (the program) runs to the first space or tab, or, when it
//    starts with a double quote, to the next double quote; backslashes are plain
//    characters in it;
//  - later arguments are separated by runs of spaces and tabs outside quotes;
//  - 2n backslashes before a double quote give n backslashes, and the quote
//    opens or closes a quoted part; 2n+1 backslashes before a double quote give
//    n backslashes and a literal quote; backslashes before anything else stay;
//  - inside a quoted part, two double quotes in a row give one literal quote and
//    end the quoted part.
//
// The tests check this splitter against Wine's CommandLineToArgvW on a table.

#include <string>
#include <string_view>
#include <vector>

namespace vql::testing {

template <class Char>
std::vector<std::basic_string<Char>> split_windows_command_line(std::basic_string_view<Char> line) {
  using String = std::basic_string<Char>;
  auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
  std::vector<String> args;
  std::size_t i = 0;
  const std::size_t n = line.size();

  String program;
  if (n > 0 && line[0] == Char('"')) {
    i = 1;
    while (i < n && line[i] != Char('"')) program.push_back(line[i++]);
    if (i < n) ++i;
  } else {
    while (i < n && !blank(line[i])) program.push_back(line[i++]);
  }
  args.push_back(program);
  while (i < n && blank(line[i])) ++i;

  while (i < n) {
    String arg;
    bool quoted = false;
    while (i < n) {
      const Char c = line[i];
      if (blank(c) && !quoted) break;
      if (c == Char('\\')) {
        std::size_t run = 0;
        while (i < n && line[i] == Char('\\')) {
          ++run;
          ++i;
        }
        if (i < n && line[i] == Char('"')) {
          arg.append(run / 2, Char('\\'));
          if (run % 2 == 1) {
            arg.push_back(Char('"'));
            ++i;
          }
          // An even run leaves the quote to the branch below.
        } else {
          arg.append(run, Char('\\'));
        }
        continue;
      }
      if (c == Char('"')) {
        ++i;
        if (quoted && i < n && line[i] == Char('"')) {
          arg.push_back(Char('"'));
          ++i;
          quoted = false;
        } else {
          quoted = !quoted;
        }
        continue;
      }
      arg.push_back(c);
      ++i;
    }
    args.push_back(arg);
    while (i < n && blank(line[i])) ++i;
  }
  return args;
}

}  // namespace vql::testing

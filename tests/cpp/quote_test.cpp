// The Windows command line: quoting of each argument, and the round trip
// through the tests' own splitter of the Windows rules.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vql/launcher.hpp"
#include "windows_split.hpp"

namespace {

using vql::WindowsLauncher;
using vql::testing::split_windows_command_line;

TEST(WindowsQuoting, Arguments) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"rundll32", L"rundll32"},
      {L"url.dll,FileProtocolHandler", L"url.dll,FileProtocolHandler"},
      {LR"(D:\Data\Vellquin\x.html)", LR"(D:\Data\Vellquin\x.html)"},
      // A space or a tab encloses the argument; the backslashes in it stay single.
      {LR"(C:\Users\Lab User\x.html)", LR"("C:\Users\Lab User\x.html")"},
      {LR"(\\server\share\a b)", LR"("\\server\share\a b")"},
      {L"a\tb", L"\"a\tb\""},
      {L" ", LR"(" ")"},
      {L"", LR"("")"},
      // Quotes get a backslash; backslash runs double only before a quote.
      {LR"(a"b)", LR"(a\"b)"},
      {LR"(")", LR"(\")"},
      {LR"(a\"b)", LR"(a\\\"b)"},
      {LR"(a\\"b)", LR"(a\\\\\"b)"},
      {LR"(a\\b)", LR"(a\\b)"},
      {LR"(\)", LR"(\)"},
      {LR"(ab\)", LR"(ab\)"},
      {LR"(ab\\)", LR"(ab\\)"},
      // ... and before the closing quote.
      {LR"(a b\)", LR"("a b\\")"},
      {LR"(a b\\)", LR"("a b\\\\")"},
      {LR"(a\\"b c)", LR"("a\\\\\"b c")"},
      {LR"(" \)", LR"("\" \\")"},
      // Other characters never cause quotes.
      {L"a\nb", L"a\nb"},
      {L"Zoë;数据,x", L"Zoë;数据,x"},
  };
  for (const auto& [arg, quoted] : cases) {
    EXPECT_EQ(WindowsLauncher::quote_argument(arg), quoted) << ::testing::PrintToString(arg);
  }
}

TEST(WindowsQuoting, CommandLineJoinsWithSingleSpaces) {
  const std::vector<std::wstring> args = {L"rundll32", L"url.dll,FileProtocolHandler", LR"(C:\Users\Lab User\x.html)"};
  EXPECT_EQ(WindowsLauncher::command(args), LR"(rundll32 url.dll,FileProtocolHandler "C:\Users\Lab User\x.html")");
  const std::vector<std::wstring> with_empty = {L"rundll32", L"", L"x"};
  EXPECT_EQ(WindowsLauncher::command(with_empty), LR"(rundll32 "" x)");
}

TEST(WindowsSplitter, KnownLines) {
  const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> cases = {
      {LR"(p "a b c" d e)", {L"p", L"a b c", L"d", L"e"}},
      {LR"(p "ab\"c" "\\" d)", {L"p", LR"(ab"c)", LR"(\)", L"d"}},
      {LR"(p a\\\b d"e f"g h)", {L"p", LR"(a\\\b)", L"de fg", L"h"}},
      {LR"(p a\\\"b c d)", {L"p", LR"(a\"b)", L"c", L"d"}},
      {LR"(p a\\\\"b c" d e)", {L"p", LR"(a\\b c)", L"d", L"e"}},
      {LR"(p "" x)", {L"p", L"", L"x"}},
      {LR"(p x "")", {L"p", L"x", L""}},
      {L"p  \t a \t ", {L"p", L"a"}},
      {LR"("C:\Program Files\x.exe" a)", {LR"(C:\Program Files\x.exe)", L"a"}},
      {LR"(C:\dir\x.exe\ "a")", {LR"(C:\dir\x.exe\)", L"a"}},
      {L"p", {L"p"}},
  };
  for (const auto& [line, args] : cases) {
    EXPECT_EQ(split_windows_command_line<wchar_t>(line), args) << ::testing::PrintToString(line);
  }
}

// Random arguments made of the characters that matter (spaces, tabs, quotes,
// backslash runs) survive quoting and splitting unchanged.
TEST(WindowsQuoting, RoundTripThroughTheSplitter) {
  std::mt19937 rng(20240611);
  const std::wstring alphabet = L"ab \t\"\\\\\\é";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> count(1, 5);
  std::uniform_int_distribution<int> length(0, 9);
  for (int round = 0; round < 5000; ++round) {
    std::vector<std::wstring> args = {L"rundll32"};
    const int n = count(rng);
    for (int k = 0; k < n; ++k) {
      std::wstring arg;
      const int len = length(rng);
      for (int i = 0; i < len; ++i) arg.push_back(alphabet[pick(rng)]);
      args.push_back(arg);
    }
    const std::wstring line = WindowsLauncher::command(args);
    ASSERT_EQ(split_windows_command_line<wchar_t>(line), args) << ::testing::PrintToString(line);
  }
}

}  // namespace

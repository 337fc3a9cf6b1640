// The tests' splitter of Windows command lines, and the launcher's quoting,
// against Wine's CommandLineToArgvW: a table of tricky lines and a few hundred
// lines quoted by the launcher from random arguments, split once in one Wine
// session by cmdline_split.exe.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "vql/launcher.hpp"
#include "windows_split.hpp"
#include "wine_session.hpp"

namespace {

namespace fs = std::filesystem;
using vql::testing::split_windows_command_line;

std::string utf8(const std::wstring& w) {
  std::string out;
  for (wchar_t wc : w) {
    const auto c = static_cast<char32_t>(wc);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

std::string unhex(const std::string& h) {
  if (h == "-") return "";
  std::string out;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

// Lines whose splitting is easy to get wrong: quotes, doubled quotes, backslash
// runs before quotes and elsewhere, tabs, empty arguments, the program part.
const std::vector<std::string> kTable = {
    R"(p "a b c" d e)",
    R"(p "ab\"c" "\\" d)",
    R"(p a\\\b d"e f"g h)",
    R"(p a\\\"b c d)",
    R"(p a\\\\"b c" d e)",
    R"(p "" x)",
    R"(p x "")",
    "p  \t a \t ",
    "p a\tb \"c\td\"",
    R"("C:\Program Files\x.exe" a)",
    R"(C:\dir\x.exe\ "a")",
    R"("p q"r s)",
    "p",
    R"(p "a""b" c)",
    R"(p "a"""b c)",
    R"(p """ x)",
    R"(p """" x)",
    R"(p a"b"" c d)",
    R"(p "a b\" c)",
    R"(p \"a)",
    R"(p ")",
    R"(p \\\\" x)",
    R"(p \\server\share "\\server\share\a b\\" x\)",
    "p Zo\xc3\xab \"\xe6\x95\xb0 \xe6\x8d\xae\"",
    R"(rundll32 url.dll,FileProtocolHandler "C:\Users\Lab User\x.html")",
};

TEST(WineCommandLine, SplitterAndQuotingAgreeWithCommandLineToArgvW) {
  vql::wine::Paths paths;
  const fs::path root = paths.work / "cmdline";
  fs::remove_all(root);
  fs::create_directories(root);

  std::vector<std::string> lines = kTable;
  std::vector<std::vector<std::string>> quoted_from;  // for the random lines: the arguments quoted
  std::mt19937 rng(7321);
  const std::wstring alphabet = L"ab \t\"\\\\\\é";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> count(1, 4), length(0, 8);
  const std::size_t first_random = lines.size();
  for (int round = 0; round < 400; ++round) {
    std::vector<std::wstring> args = {L"rundll32"};
    for (int k = count(rng); k > 0; --k) {
      std::wstring arg;
      for (int i = length(rng); i > 0; --i) arg.push_back(alphabet[pick(rng)]);
      args.push_back(arg);
    }
    lines.push_back(utf8(vql::WindowsLauncher::command(args)));
    std::vector<std::string> narrow;
    narrow.reserve(args.size());
    for (const std::wstring& a : args) narrow.push_back(utf8(a));
    quoted_from.push_back(narrow);
  }

  std::string input;
  for (const std::string& l : lines) input += l + "\n";
  vql::harness::write_file(root / "lines.txt", input);
  const int rc =
      vql::wine::run_wine(paths,
                          {vql::wine::windows_path(paths.win_dir / "cmdline_split.exe"),
                           vql::wine::windows_path(root / "lines.txt"), vql::wine::windows_path(root / "split.txt")},
                          root / "wine.log");
  ASSERT_EQ(rc, 0) << "cmdline_split.exe failed; see " << (root / "wine.log");

  std::istringstream out(vql::harness::read_file(root / "split.txt"));
  std::string row;
  std::size_t index = 0;
  while (std::getline(out, row)) {
    ASSERT_LT(index, lines.size());
    std::istringstream fields(row);
    std::size_t n = 0;
    fields >> n;
    std::vector<std::string> wine_args;
    std::string h;
    while (fields >> h) wine_args.push_back(unhex(h));
    ASSERT_EQ(wine_args.size(), n) << row;

    const std::string& line = lines[index];
    // UTF-8 never uses the bytes of space, tab, quote or backslash inside a
    // character, so splitting the bytes is splitting the characters.
    EXPECT_EQ(split_windows_command_line<char>(line), wine_args) << "line: " << line;
    if (index >= first_random) {
      EXPECT_EQ(wine_args, quoted_from[index - first_random]) << "quoted line: " << line;
    }
    ++index;
  }
  EXPECT_EQ(index, lines.size()) << "Wine answered for fewer lines than were given";
}

}  // namespace

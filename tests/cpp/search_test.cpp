// Finding the opener: search places, PATH and PATHEXT parsing, the
// current-directory and same-file rules.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_platform.hpp"

namespace {

using vql::FileId;
using vql::Os;
using vql::PosixLauncher;
using vql::WindowsLauncher;
using vql::testing::FakePlatform;
using Win = FakePlatform<Os::windows>;
using Posix = FakePlatform<Os::posix>;

struct File {
  std::wstring path;
  int id = 0;  // equal non-zero ids: the same file under two names; 0: a file of its own; -1: identity unknown
};

struct SearchCase {
  const char* name;
  std::optional<std::wstring> path;
  std::optional<std::wstring> pathext;
  std::optional<std::wstring> no_current_directory;
  std::vector<File> files;
  std::vector<std::wstring> folders;
  std::optional<std::wstring> expected;
};

TEST(WindowsSearch, FindsTheOpener) {
  const std::vector<SearchCase> cases = {
      {"on PATH", LR"(C:\Windows\System32)", {}, {}, {{LR"(C:\Windows\System32\rundll32.exe)"}}, {},
       LR"(C:\Windows\System32\rundll32.exe)"},
      {"first absolute entry wins", LR"(C:\A;C:\B)", {}, {}, {{LR"(C:\A\rundll32.exe)"}, {LR"(C:\B\rundll32.exe)"}},
       {}, LR"(C:\A\rundll32.exe)"},
      {"quoted entry holding a semicolon", LR"("C:\Odd;Dir";C:\B)", {}, {},
       {{LR"(C:\Odd;Dir\rundll32.exe)"}, {LR"(C:\B\rundll32.exe)"}}, {}, LR"(C:\Odd;Dir\rundll32.exe)"},
      {"quotes inside an entry are removed", LR"(C:\"Program Files"\Tools)", {}, {},
       {{LR"(C:\Program Files\Tools\rundll32.exe)"}}, {}, LR"(C:\Program Files\Tools\rundll32.exe)"},
      {"unbalanced quote runs to the end", LR"(C:\A;"C:\B;C:\C)", {}, {}, {{LR"(C:\B;C:\C\rundll32.exe)"}}, {},
       LR"(C:\B;C:\C\rundll32.exe)"},
      {"empty entries skipped", LR"(;;C:\B;;"";)", {}, {}, {{LR"(C:\B\rundll32.exe)"}}, {},
       LR"(C:\B\rundll32.exe)"},
      {"entry normalised", L"C:/X/../B/", {}, {}, {{LR"(C:\B\rundll32.exe)"}}, {}, LR"(C:\B\rundll32.exe)"},
      {"UNC entry", LR"(\\srv\share\bin)", {}, {}, {{LR"(\\srv\share\bin\rundll32.exe)"}}, {},
       LR"(\\srv\share\bin\rundll32.exe)"},
      // PATHEXT
      {"PATHEXT order and lower case", LR"(C:\B)", L".EXE;.COM", {},
       {{LR"(C:\B\rundll32.com)"}, {LR"(C:\B\rundll32.exe)"}}, {}, LR"(C:\B\rundll32.exe)"},
      {"PATHEXT items without a dot", LR"(C:\B)", L"COM;Exe", {}, {{LR"(C:\B\rundll32.exe)"}}, {},
       LR"(C:\B\rundll32.exe)"},
      {"PATHEXT empty items dropped", LR"(C:\B)", L";;.BAT;;.EXE;", {},
       {{LR"(C:\B\rundll32.exe)"}, {LR"(C:\B\rundll32.bat)"}}, {}, LR"(C:\B\rundll32.bat)"},
      {"PATHEXT empty: the default list", LR"(C:\B)", L"", {}, {{LR"(C:\B\rundll32.cmd)"}}, {},
       LR"(C:\B\rundll32.cmd)"},
      {"PATHEXT empty: .com before .exe", LR"(C:\B)", L"", {},
       {{LR"(C:\B\rundll32.exe)"}, {LR"(C:\B\rundll32.com)"}}, {}, LR"(C:\B\rundll32.com)"},
      {"PATHEXT unset: the default list", LR"(C:\B)", {}, {}, {{LR"(C:\B\rundll32.bat)"}}, {},
       LR"(C:\B\rundll32.bat)"},
      {"PATHEXT only separators: the default list", LR"(C:\B)", L";;;", {}, {{LR"(C:\B\rundll32.exe)"}}, {},
       LR"(C:\B\rundll32.exe)"},
      {"PATHEXT without .exe", LR"(C:\B)", L".BAT;.CMD", {}, {{LR"(C:\B\rundll32.exe)"}}, {}, std::nullopt},
      {"no extension is never tried", LR"(C:\B)", {}, {}, {{LR"(C:\B\rundll32)"}}, {}, std::nullopt},
      // Folders are not matches.
      {"folder named like the program", LR"(C:\A)", {}, {}, {{LR"(C:\A\rundll32.bat)"}},
       {LR"(C:\A\rundll32.com)", LR"(C:\A\rundll32.exe)"}, LR"(C:\A\rundll32.bat)"},
      {"folder in one entry, file in the next", LR"(C:\A;C:\B)", {}, {}, {{LR"(C:\B\rundll32.exe)"}},
       {LR"(C:\A\rundll32.exe)"}, LR"(C:\B\rundll32.exe)"},
      // The current directory.
      {"different file in the current directory", LR"(C:\B)", {}, {},
       {{LR"(C:\Work\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}}, {}, std::nullopt},
      {"same file in the current directory", LR"(C:\B)", {}, {},
       {{LR"(C:\Work\rundll32.exe)", 5}, {LR"(C:\B\rundll32.exe)", 5}}, {}, LR"(C:\B\rundll32.exe)"},
      {"current directory match of another extension", LR"(C:\B)", {}, {},
       {{LR"(C:\Work\rundll32.com)", 1}, {LR"(C:\B\rundll32.exe)", 2}}, {}, std::nullopt},
      {"NoDefaultCurrentDirectoryInExePath empty", LR"(C:\B)", {}, L"",
       {{LR"(C:\Work\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}}, {}, LR"(C:\B\rundll32.exe)"},
      {"NoDefaultCurrentDirectoryInExePath any value", LR"(C:\B)", {}, L"0",
       {{LR"(C:\Work\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}}, {}, LR"(C:\B\rundll32.exe)"},
      {"only in the current directory", LR"(C:\B)", {}, {}, {{LR"(C:\Work\rundll32.exe)"}}, {}, std::nullopt},
      {"current directory identity unknown", LR"(C:\B)", {}, {},
       {{LR"(C:\Work\rundll32.exe)", -1}, {LR"(C:\B\rundll32.exe)", 2}}, {}, std::nullopt},
      // Relative entries.
      {"different file under a relative entry", LR"(tools;C:\B)", {}, L"",
       {{LR"(C:\Work\tools\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}}, {}, std::nullopt},
      {"same file under a relative entry", LR"(tools;C:\B)", {}, L"",
       {{LR"(C:\Work\tools\rundll32.exe)", 4}, {LR"(C:\B\rundll32.exe)", 4}}, {}, LR"(C:\B\rundll32.exe)"},
      {"relative entry without a match", LR"(tools;C:\B)", {}, L"", {{LR"(C:\B\rundll32.exe)", 2}}, {},
       LR"(C:\B\rundll32.exe)"},
      {"only under a relative entry", L"tools", {}, L"", {{LR"(C:\Work\tools\rundll32.exe)"}}, {}, std::nullopt},
      {"an entry on the current drive is relative", LR"(\Tools)", {}, L"", {{LR"(C:\Tools\rundll32.exe)"}}, {},
       std::nullopt},
      {"a drive-relative entry is relative", L"C:Tools", {}, L"", {{LR"(C:\Work\Tools\rundll32.exe)"}}, {},
       std::nullopt},
      {"current directory and relative entry, same file as PATH's", LR"(.\bin;C:\B)", {}, {},
       {{LR"(C:\Work\rundll32.exe)", 9}, {LR"(C:\Work\bin\rundll32.exe)", 9}, {LR"(C:\B\rundll32.exe)", 9}}, {},
       LR"(C:\B\rundll32.exe)"},
      // Nothing at all.
      {"no match", LR"(C:\A;C:\B)", {}, {}, {}, {}, std::nullopt},
      {"PATH unset", std::nullopt, {}, L"", {{LR"(C:\B\rundll32.exe)"}}, {}, std::nullopt},
      {"PATH empty", L"", {}, L"", {{LR"(C:\B\rundll32.exe)"}}, {}, std::nullopt},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Win p;
    p.cwd = LR"(C:\Work)";
    p.add_folder(p.cwd);
    if (c.path) p.set_env(L"PATH", *c.path);
    if (c.pathext) p.set_env(L"PATHEXT", *c.pathext);
    if (c.no_current_directory) p.set_env(L"NoDefaultCurrentDirectoryInExePath", *c.no_current_directory);
    for (const std::wstring& folder : c.folders) p.add_folder(folder);
    for (const File& f : c.files) {
      if (f.id < 0) {
        p.add_file_without_id(f.path);
      } else {
        p.add_file(f.path, "MZ",
                   f.id > 0 ? std::optional<FileId>(FileId{1, static_cast<std::uint64_t>(f.id)}) : std::nullopt);
      }
    }
    EXPECT_EQ(WindowsLauncher::find_program(p, L"rundll32"), c.expected);
  }
}

TEST(WindowsSearch, SplitsPathAndPathext) {
  EXPECT_EQ(WindowsLauncher::split_search_path(LR"(C:\A;"C:\B;x";;C:\"C"\D;)"),
            (std::vector<std::wstring>{LR"(C:\A)", LR"(C:\B;x)", LR"(C:\C\D)"}));
  EXPECT_EQ(WindowsLauncher::extensions(std::wstring(L".COM;exe;;.Bat")),
            (std::vector<std::wstring>{L".com", L".exe", L".bat"}));
  const std::vector<std::wstring> defaults = {L".com", L".exe", L".bat", L".cmd"};
  EXPECT_EQ(WindowsLauncher::extensions(std::nullopt), defaults);
  EXPECT_EQ(WindowsLauncher::extensions(std::wstring()), defaults);
  EXPECT_EQ(WindowsLauncher::extensions(std::wstring(L";")), defaults);
}

struct PosixSearchCase {
  const char* name;
  std::optional<std::string> path;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::optional<std::string> expected;
};

TEST(PosixSearch, OnlyAbsoluteEntries) {
  const std::vector<PosixSearchCase> cases = {
      {"first absolute entry", "/usr/local/bin:/usr/bin", {"/usr/bin/xdg-open", "/bin/xdg-open"}, {},
       "/usr/bin/xdg-open"},
      {"relative entry skipped", "bin:/usr/bin", {"/work/bin/xdg-open", "/usr/bin/xdg-open"}, {},
       "/usr/bin/xdg-open"},
      {"only under a relative entry", "bin:./bin:../work/bin", {"/work/bin/xdg-open"}, {}, std::nullopt},
      {"empty entries never mean the current directory", "::/usr/bin:", {"/work/xdg-open"}, {}, std::nullopt},
      {"empty entries skipped", "::/usr/bin:", {"/usr/bin/xdg-open"}, {}, "/usr/bin/xdg-open"},
      {"folder named like the program", "/opt/bin:/usr/bin", {"/usr/bin/xdg-open"}, {"/opt/bin/xdg-open"},
       "/usr/bin/xdg-open"},
      {"entry normalised", "/usr//bin/", {"/usr/bin/xdg-open"}, {}, "/usr/bin/xdg-open"},
      {"PATH unset", std::nullopt, {"/usr/bin/xdg-open"}, {}, std::nullopt},
      {"no match", "/usr/bin", {}, {}, std::nullopt},
  };
  for (const PosixSearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Posix p;
    p.cwd = "/work";
    p.add_folder("/work");
    if (c.path) p.set_env("PATH", *c.path);
    p.set_env("PATHEXT", ".EXE");  // means nothing here
    for (const std::string& folder : c.folders) p.add_folder(folder);
    for (const std::string& file : c.files) p.add_file(file);
    EXPECT_EQ(PosixLauncher::find_program(p, "xdg-open"), c.expected);
  }
}

}  // namespace

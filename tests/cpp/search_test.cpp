// Finding the opener: search places, PATH and PATHEXT parsing, the
// current-directory and same-file rules.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_platform.hpp"

namespace {

using vql::FileId;
using vql::PosixLauncher;
using vql::WindowsLauncher;
using Win = vql::testing::WindowsFake;
using Posix = vql::testing::PosixFake;

// A path to create and how its identity compares with the other files of the case. Cases that do
// not care about identity give the path alone.
struct File {
  std::wstring path;
  int id = 0;  // equal non-zero ids: the same file under two names; 0: a file of its own; -1: identity unknown
};

// The settings and files of one search. For the three variables, unset and empty are different
// inputs, so they are optional and not plain strings.
struct SearchCase {
  const char* name;
  std::optional<std::wstring> path = {};                  // PATH; nothing: unset
  std::optional<std::wstring> pathext = {};               // PATHEXT; nothing: unset
  // Being set is what counts, not the value: L"" and L"0" both keep the current directory out of
  // the search. Unset, the current directory is searched as well.
  std::optional<std::wstring> no_current_directory = {};  // NoDefaultCurrentDirectoryInExePath
  std::vector<File> files = {};
  std::vector<std::wstring> folders = {};
  std::optional<std::wstring> expected = {};  // the program found; nothing: none
};

// Only a match under an absolute PATH entry can be returned. A match in the current directory or
// under a relative entry acts as a veto: if it is a different file, or its identity is unknown,
// the result is nothing at all. With ids 1 and 2 the search gives nothing; with 5 and 5 it gives
// the path in C:\B. A relative entry without a match has no effect.
TEST(WindowsSearch, FindsTheOpener) {
  const std::vector<SearchCase> cases = {
      {.name = "on PATH",
       .path = LR"(C:\Windows\System32)",
       .files = {{LR"(C:\Windows\System32\rundll32.exe)"}},
       .expected = LR"(C:\Windows\System32\rundll32.exe)"},
      {.name = "first absolute entry wins",
       .path = LR"(C:\A;C:\B)",
       .files = {{LR"(C:\A\rundll32.exe)"}, {LR"(C:\B\rundll32.exe)"}},
       .expected = LR"(C:\A\rundll32.exe)"},
      {.name = "quoted entry holding a semicolon",
       .path = LR"("C:\Odd;Dir";C:\B)",
       .files = {{LR"(C:\Odd;Dir\rundll32.exe)"}, {LR"(C:\B\rundll32.exe)"}},
       .expected = LR"(C:\Odd;Dir\rundll32.exe)"},
      {.name = "quotes inside an entry are removed",
       .path = LR"(C:\"Program Files"\Tools)",
       .files = {{LR"(C:\Program Files\Tools\rundll32.exe)"}},
       .expected = LR"(C:\Program Files\Tools\rundll32.exe)"},
      {.name = "unbalanced quote runs to the end",
       .path = LR"(C:\A;"C:\B;C:\C)",
       .files = {{LR"(C:\B;C:\C\rundll32.exe)"}},
       .expected = LR"(C:\B;C:\C\rundll32.exe)"},
      {.name = "empty entries skipped",
       .path = LR"(;;C:\B;;"";)",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "entry normalised",
       .path = L"C:/X/../B/",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "UNC entry",
       .path = LR"(\\srv\share\bin)",
       .files = {{LR"(\\srv\share\bin\rundll32.exe)"}},
       .expected = LR"(\\srv\share\bin\rundll32.exe)"},
      // PATHEXT
      {.name = "PATHEXT order and lower case",
       .path = LR"(C:\B)",
       .pathext = L".EXE;.COM",
       .files = {{LR"(C:\B\rundll32.com)"}, {LR"(C:\B\rundll32.exe)"}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "PATHEXT items without a dot",
       .path = LR"(C:\B)",
       .pathext = L"COM;Exe",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "PATHEXT empty items dropped",
       .path = LR"(C:\B)",
       .pathext = L";;.BAT;;.EXE;",
       .files = {{LR"(C:\B\rundll32.exe)"}, {LR"(C:\B\rundll32.bat)"}},
       .expected = LR"(C:\B\rundll32.bat)"},
      {.name = "PATHEXT empty: the default list",
       .path = LR"(C:\B)",
       .pathext = L"",
       .files = {{LR"(C:\B\rundll32.cmd)"}},
       .expected = LR"(C:\B\rundll32.cmd)"},
      {.name = "PATHEXT empty: .com before .exe",
       .path = LR"(C:\B)",
       .pathext = L"",
       .files = {{LR"(C:\B\rundll32.exe)"}, {LR"(C:\B\rundll32.com)"}},
       .expected = LR"(C:\B\rundll32.com)"},
      {.name = "PATHEXT unset: the default list",
       .path = LR"(C:\B)",
       .files = {{LR"(C:\B\rundll32.bat)"}},
       .expected = LR"(C:\B\rundll32.bat)"},
      {.name = "PATHEXT only separators: the default list",
       .path = LR"(C:\B)",
       .pathext = L";;;",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "PATHEXT without .exe",
       .path = LR"(C:\B)",
       .pathext = L".BAT;.CMD",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .expected = std::nullopt},
      {.name = "no extension is never tried",
       .path = LR"(C:\B)",
       .files = {{LR"(C:\B\rundll32)"}},
       .expected = std::nullopt},
      // Folders are not matches.
      {.name = "folder named like the program",
       .path = LR"(C:\A)",
       .files = {{LR"(C:\A\rundll32.bat)"}},
       .folders = {LR"(C:\A\rundll32.com)", LR"(C:\A\rundll32.exe)"},
       .expected = LR"(C:\A\rundll32.bat)"},
      {.name = "folder in one entry, file in the next",
       .path = LR"(C:\A;C:\B)",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .folders = {LR"(C:\A\rundll32.exe)"},
       .expected = LR"(C:\B\rundll32.exe)"},
      // The current directory.
      {.name = "different file in the current directory",
       .path = LR"(C:\B)",
       .files = {{LR"(C:\Work\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}},
       .expected = std::nullopt},
      {.name = "same file in the current directory",
       .path = LR"(C:\B)",
       .files = {{LR"(C:\Work\rundll32.exe)", 5}, {LR"(C:\B\rundll32.exe)", 5}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "current directory match of another extension",
       .path = LR"(C:\B)",
       .files = {{LR"(C:\Work\rundll32.com)", 1}, {LR"(C:\B\rundll32.exe)", 2}},
       .expected = std::nullopt},
      {.name = "NoDefaultCurrentDirectoryInExePath empty",
       .path = LR"(C:\B)",
       .no_current_directory = L"",
       .files = {{LR"(C:\Work\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "NoDefaultCurrentDirectoryInExePath any value",
       .path = LR"(C:\B)",
       .no_current_directory = L"0",
       .files = {{LR"(C:\Work\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "only in the current directory",
       .path = LR"(C:\B)",
       .files = {{LR"(C:\Work\rundll32.exe)"}},
       .expected = std::nullopt},
      {.name = "current directory identity unknown",
       .path = LR"(C:\B)",
       .files = {{LR"(C:\Work\rundll32.exe)", -1}, {LR"(C:\B\rundll32.exe)", 2}},
       .expected = std::nullopt},
      // Relative entries.
      {.name = "different file under a relative entry",
       .path = LR"(tools;C:\B)",
       .no_current_directory = L"",
       .files = {{LR"(C:\Work\tools\rundll32.exe)", 1}, {LR"(C:\B\rundll32.exe)", 2}},
       .expected = std::nullopt},
      {.name = "same file under a relative entry",
       .path = LR"(tools;C:\B)",
       .no_current_directory = L"",
       .files = {{LR"(C:\Work\tools\rundll32.exe)", 4}, {LR"(C:\B\rundll32.exe)", 4}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "relative entry without a match",
       .path = LR"(tools;C:\B)",
       .no_current_directory = L"",
       .files = {{LR"(C:\B\rundll32.exe)", 2}},
       .expected = LR"(C:\B\rundll32.exe)"},
      {.name = "only under a relative entry",
       .path = L"tools",
       .no_current_directory = L"",
       .files = {{LR"(C:\Work\tools\rundll32.exe)"}},
       .expected = std::nullopt},
      {.name = "an entry on the current drive is relative",
       .path = LR"(\Tools)",
       .no_current_directory = L"",
       .files = {{LR"(C:\Tools\rundll32.exe)"}},
       .expected = std::nullopt},
      {.name = "a drive-relative entry is relative",
       .path = L"C:Tools",
       .no_current_directory = L"",
       .files = {{LR"(C:\Work\Tools\rundll32.exe)"}},
       .expected = std::nullopt},
      {.name = "current directory and relative entry, same file as PATH's",
       .path = LR"(.\bin;C:\B)",
       .files = {{LR"(C:\Work\rundll32.exe)", 9}, {LR"(C:\Work\bin\rundll32.exe)", 9}, {LR"(C:\B\rundll32.exe)", 9}},
       .expected = LR"(C:\B\rundll32.exe)"},
      // Nothing at all.
      {.name = "no match", .path = LR"(C:\A;C:\B)", .expected = std::nullopt},
      {.name = "PATH unset",
       .path = std::nullopt,
       .no_current_directory = L"",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .expected = std::nullopt},
      {.name = "PATH empty",
       .path = L"",
       .no_current_directory = L"",
       .files = {{LR"(C:\B\rundll32.exe)"}},
       .expected = std::nullopt},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Win p;
    // Relative entries are resolved from here, so "tools" means C:\Work\tools. The cases place
    // their conflicting files to match.
    p.cwd = LR"(C:\Work)";
    p.add_folder(p.cwd);
    // Set only when the case has a value, so that a missing value really tests an unset variable.
    if (c.path) p.set_env(L"PATH", *c.path);
    if (c.pathext) p.set_env(L"PATHEXT", *c.pathext);
    // An empty text is passed on as well, since it must switch the current directory off just like
    // "0".
    if (c.no_current_directory) p.set_env(L"NoDefaultCurrentDirectoryInExePath", *c.no_current_directory);
    // Folders named like the program are put in place so that a search testing for mere existence
    // would pick them.
    for (const std::wstring& folder : c.folders) p.add_folder(folder);
    for (const File& f : c.files) {
      // A negative id makes a file whose identity cannot be read. That differs from id 0, where
      // the fake is given no particular id but the file still counts as one of its own.
      if (f.id < 0) {
        p.add_file_without_id(f.path);
      } else {
        // The first part of the id is the same for all files here, so the case's number alone
        // decides. Two paths with id 5 both become FileId{1, 5} and count as one file; ids 1 and 2
        // stay apart.
        p.add_file(f.path, "MZ",
                   f.id > 0 ? std::optional<FileId>(FileId{1, static_cast<std::uint64_t>(f.id)}) : std::nullopt);
      }
    }
    // The name is given without an extension, because the search adds those from PATHEXT. The
    // expected paths have them in lower case even where PATHEXT says ".EXE".
    EXPECT_EQ(WindowsLauncher::find_program(p, L"rundll32"), c.expected);
  }
}

// Checks the two parsers on their own, so a failure here separates a parsing mistake from a
// mistake in the search rules.
TEST(WindowsSearch, SplitsPathAndPathext) {
  // The semicolon inside the quotes does not split, so C:\B;x stays one entry. The quotes around C
  // are dropped without ending the entry, which gives C:\C\D. The empty entry in the middle and
  // the one after the last semicolon disappear, leaving three.
  EXPECT_EQ(WindowsLauncher::split_search_path(LR"(C:\A;"C:\B;x";;C:\"C"\D;)"),
            (std::vector<std::wstring>{LR"(C:\A)", LR"(C:\B;x)", LR"(C:\C\D)"}));
  // Each item is put in lower case and given a dot if it has none: exe becomes .exe and .Bat
  // becomes .bat. The empty item is dropped and the order is kept, since the order decides which
  // file wins.
  EXPECT_EQ(WindowsLauncher::extensions(std::wstring(L".COM;exe;;.Bat")),
            (std::vector<std::wstring>{L".com", L".exe", L".bat"}));
  // The order matters: with both files in one folder, .com is found before .exe. The list applies
  // when parsing leaves no item, so unset, empty and a lone semicolon all lead to it.
  const std::vector<std::wstring> defaults = {L".com", L".exe", L".bat", L".cmd"};
  EXPECT_EQ(WindowsLauncher::extensions(std::nullopt), defaults);
  EXPECT_EQ(WindowsLauncher::extensions(std::wstring()), defaults);
  EXPECT_EQ(WindowsLauncher::extensions(std::wstring(L";")), defaults);
}

// Has no file identities, unlike the Windows table, because a match outside the absolute entries
// is passed over here and never compared.
struct PosixSearchCase {
  const char* name;
  std::optional<std::string> path = {};  // PATH; nothing: unset
  std::vector<std::string> files = {};
  std::vector<std::string> folders = {};
  // The full path found, or nothing when no absolute entry holds the program.
  std::optional<std::string> expected = {};
};

// Differs from the Windows rule in one important way: a file under a relative entry does not veto
// the result. With "bin:/usr/bin" and a copy in both folders, the one in /usr/bin is returned,
// while on Windows a different file under the relative entry would give nothing.
TEST(PosixSearch, OnlyAbsoluteEntries) {
  const std::vector<PosixSearchCase> cases = {
      {.name = "first absolute entry",
       .path = "/usr/local/bin:/usr/bin",
       .files = {"/usr/bin/xdg-open", "/bin/xdg-open"},
       .expected = "/usr/bin/xdg-open"},
      {.name = "relative entry skipped",
       .path = "bin:/usr/bin",
       .files = {"/work/bin/xdg-open", "/usr/bin/xdg-open"},
       .expected = "/usr/bin/xdg-open"},
      {.name = "only under a relative entry",
       .path = "bin:./bin:../work/bin",
       .files = {"/work/bin/xdg-open"},
       .expected = std::nullopt},
      {.name = "empty entries never mean the current directory",
       .path = "::/usr/bin:",
       .files = {"/work/xdg-open"},
       .expected = std::nullopt},
      {.name = "empty entries skipped",
       .path = "::/usr/bin:",
       .files = {"/usr/bin/xdg-open"},
       .expected = "/usr/bin/xdg-open"},
      {.name = "folder named like the program",
       .path = "/opt/bin:/usr/bin",
       .files = {"/usr/bin/xdg-open"},
       .folders = {"/opt/bin/xdg-open"},
       .expected = "/usr/bin/xdg-open"},
      {.name = "entry normalised",
       .path = "/usr//bin/",
       .files = {"/usr/bin/xdg-open"},
       .expected = "/usr/bin/xdg-open"},
      {.name = "PATH unset", .path = std::nullopt, .files = {"/usr/bin/xdg-open"}, .expected = std::nullopt},
      {.name = "no match", .path = "/usr/bin", .expected = std::nullopt},
  };
  for (const PosixSearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Posix p;
    // From here "bin", "./bin" and "../work/bin" all lead to /work/bin. That folder holds a copy
    // in the relative cases, so resolving such an entry would give a wrong match instead of none.
    p.cwd = "/work";
    p.add_folder("/work");
    // When PATH is unset the search must give nothing even though /usr/bin/xdg-open exists, so no
    // built-in list of folders may take its place.
    if (c.path) p.set_env("PATH", *c.path);
    p.set_env("PATHEXT", ".EXE");  // means nothing here
    // A folder such as /opt/bin/xdg-open has the right name on an earlier entry, and the search
    // must go on to the next one.
    for (const std::string& folder : c.folders) p.add_folder(folder);
    for (const std::string& file : c.files) p.add_file(file);
    // The name is matched as it stands, with no extension added.
    EXPECT_EQ(PosixLauncher::find_program(p, "xdg-open"), c.expected);
  }
}

}  // namespace

// Path rules: join with normalisation, absolute paths, parents, trailing separators.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vql/launcher.hpp"

namespace {

using vql::PosixLauncher;
using vql::WindowsLauncher;

std::wstring join_all(const std::vector<std::wstring>& parts) {
  switch (parts.size()) {
    case 1: return WindowsLauncher::join({parts[0]});
    case 2: return WindowsLauncher::join({parts[0], parts[1]});
    case 3: return WindowsLauncher::join({parts[0], parts[1], parts[2]});
    default: ADD_FAILURE() << "unexpected part count"; return {};
  }
}

std::string join_all(const std::vector<std::string>& parts) {
  switch (parts.size()) {
    case 1: return PosixLauncher::join({parts[0]});
    case 2: return PosixLauncher::join({parts[0], parts[1]});
    case 3: return PosixLauncher::join({parts[0], parts[1], parts[2]});
    default: ADD_FAILURE() << "unexpected part count"; return {};
  }
}

struct WindowsJoin {
  std::vector<std::wstring> parts;
  std::wstring expected;
};

TEST(WindowsPaths, JoinNormalises) {
  const std::vector<WindowsJoin> cases = {
      {{LR"(D:\Data)", L"Vellquin", L"ConstantsUnitsSigFigs"}, LR"(D:\Data\Vellquin\ConstantsUnitsSigFigs)"},
      {{LR"(D:\Data\)", L"Vellquin"}, LR"(D:\Data\Vellquin)"},
      {{L"D:/Data", L"Vellquin"}, LR"(D:\Data\Vellquin)"},
      {{L"D:/Data/", L"Vellquin"}, LR"(D:\Data\Vellquin)"},
      {{LR"(D:\\Data\\\)", LR"(\Vellquin)"}, LR"(D:\Data\Vellquin)"},
      {{LR"(D:\Data\.\sub\.)", L"x"}, LR"(D:\Data\sub\x)"},
      {{LR"(D:\Data\old\..)", L"x"}, LR"(D:\Data\x)"},
      {{LR"(D:\a\b\..\..\c)", L"x"}, LR"(D:\c\x)"},
      // `..` never climbs above a root.
      {{LR"(D:\..\..)", L"x"}, LR"(D:\x)"},
      {{LR"(D:\)"}, LR"(D:\)"},
      {{LR"(D:\.)"}, LR"(D:\)"},
      {{L"D:", L"x"}, LR"(D:\x)"},
      // A drive-relative path keeps its prefix and its leading `..`.
      {{LR"(D:x\..\..\y)"}, LR"(D:..\y)"},
      // Spaces and other characters are kept as they are; case too.
      {{LR"(C:\Users\Lab User\AppData\Local)", L"Vellquin"}, LR"(C:\Users\Lab User\AppData\Local\Vellquin)"},
      {{LR"(c:\DATA\Données Zoë)", L"数据"}, LR"(c:\DATA\Données Zoë\数据)"},
      {{LR"(D:\a b\ c \x)"}, LR"(D:\a b\ c \x)"},
      // UNC: the server and share survive, `..` stops at them.
      {{LR"(\\server\share\dir)", L"x"}, LR"(\\server\share\dir\x)"},
      {{LR"(\\server\share\..\..)", L"x"}, LR"(\\server\share\x)"},
      {{L"//server/share/dir/", L"x"}, LR"(\\server\share\dir\x)"},
      {{LR"(\\server\\share)", L"x"}, LR"(\\server\share\x)"},
      {{LR"(\\server\share)"}, LR"(\\server\share)"},
      // Rooted on the current drive, and relative paths.
      {{LR"(\Data)", L"x"}, LR"(\Data\x)"},
      {{L".", L"rundll32.exe"}, L"rundll32.exe"},
      {{LR"(..\tools)", L"a"}, LR"(..\tools\a)"},
      {{LR"(a\..\..\b)"}, LR"(..\b)"},
      {{L"."}, L"."},
      {{L""}, L"."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(join_all(c.parts), c.expected) << "parts[0] = " << ::testing::PrintToString(c.parts[0]);
  }
}

TEST(WindowsPaths, SameFolderWhateverTheSeparatorForm) {
  // "D:\Data", "D:\Data\" and "D:/Data" name the same page path.
  const std::wstring expected = LR"(D:\Data\Vellquin\ConstantsUnitsSigFigs\VQL_Constants_Units_SigFigs.html)";
  for (const std::wstring base : {LR"(D:\Data)", LR"(D:\Data\)", L"D:/Data", L"D:/Data/", LR"(D:\Data\.)"}) {
    const std::wstring folder = WindowsLauncher::join({base, L"Vellquin", L"ConstantsUnitsSigFigs"});
    EXPECT_EQ(WindowsLauncher::join({folder, L"VQL_Constants_Units_SigFigs.html"}), expected)
        << ::testing::PrintToString(base);
  }
}

struct PosixJoin {
  std::vector<std::string> parts;
  std::string expected;
};

TEST(PosixPaths, JoinNormalises) {
  const std::vector<PosixJoin> cases = {
      {{"/home/u/.local/share", "Vellquin", "ConstantsUnitsSigFigs"},
       "/home/u/.local/share/Vellquin/ConstantsUnitsSigFigs"},
      {{"/tmp/", "x"}, "/tmp/x"},
      {{"//tmp//a/", "x"}, "/tmp/a/x"},
      {{"/a/b/../..", "..", "x"}, "/x"},
      {{"/a/./b/."}, "/a/b"},
      {{"/a\\b", "x"}, "/a\\b/x"},  // a backslash is an ordinary character here
      {{"/"}, "/"},
      {{"a/./b"}, "a/b"},
      {{"../a"}, "../a"},
      {{"/d/caf\xc3\xa9 x", "y"}, "/d/caf\xc3\xa9 x/y"},
  };
  for (const auto& c : cases) EXPECT_EQ(join_all(c.parts), c.expected) << c.parts[0];
}

TEST(Paths, AbsoluteOrNot) {
  const std::vector<std::pair<std::wstring, bool>> windows = {
      {LR"(D:\Data)", true},    {L"d:/data", true},      {LR"(\\server\share)", true},
      {L"//server/share", true}, {LR"(D:\)", true},       {L"D:", false},
      {L"D:Data", false},        {LR"(\Data)", false},    {L"/Data", false},
      {L"Data", false},          {LR"(.\Data)", false},   {LR"(..\Data)", false},
      {L"", false},              {LR"(1:\Data)", false},  {LR"(\\\x)", false},
  };
  for (const auto& [path, absolute] : windows) {
    EXPECT_EQ(WindowsLauncher::is_absolute(path), absolute) << ::testing::PrintToString(path);
  }
  const std::vector<std::pair<std::string, bool>> posix = {
      {"/home", true}, {"/", true}, {"home", false}, {"./home", false}, {"", false}, {"C:\\x", false},
  };
  for (const auto& [path, absolute] : posix) EXPECT_EQ(PosixLauncher::is_absolute(path), absolute) << path;
}

TEST(Paths, Parent) {
  const std::vector<std::pair<std::wstring, std::wstring>> windows = {
      {LR"(D:\a\b)", LR"(D:\a)"},
      {LR"(D:\a)", LR"(D:\)"},
      {LR"(D:\)", L""},
      {LR"(\\server\share\a\b)", LR"(\\server\share\a)"},
      {LR"(\\server\share\a)", LR"(\\server\share)"},
      {LR"(\\server\share)", L""},
      {LR"(a\b)", L"a"},
      {L"a", L""},
  };
  for (const auto& [path, above] : windows) {
    EXPECT_EQ(WindowsLauncher::parent(path), above) << ::testing::PrintToString(path);
  }
  const std::vector<std::pair<std::string, std::string>> posix = {
      {"/a/b", "/a"}, {"/a", "/"}, {"/", ""}, {"a/b", "a"}, {"a", ""},
  };
  for (const auto& [path, above] : posix) EXPECT_EQ(PosixLauncher::parent(path), above) << path;
}

TEST(Paths, TrailingSeparatorDroppedExceptAtARoot) {
  const std::vector<std::pair<std::wstring, std::wstring>> windows = {
      {LR"(C:\Users\me\AppData\Local\Temp\)", LR"(C:\Users\me\AppData\Local\Temp)"},
      {LR"(C:\Temp)", LR"(C:\Temp)"},
      {LR"(C:\)", LR"(C:\)"},
      {LR"(\\server\share\tmp\)", LR"(\\server\share\tmp)"},
      {L"", L""},
  };
  for (const auto& [path, expected] : windows) {
    EXPECT_EQ(WindowsLauncher::drop_trailing_separator(path), expected) << ::testing::PrintToString(path);
  }
  EXPECT_EQ(PosixLauncher::drop_trailing_separator("/tmp/"), "/tmp");
  EXPECT_EQ(PosixLauncher::drop_trailing_separator("/"), "/");
}

}  // namespace

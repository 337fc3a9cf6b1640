// Path rules: join with normalisation, absolute paths, parents, trailing separators.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vql/launcher.hpp"

namespace {

using vql::PosixLauncher;
using vql::WindowsLauncher;

// Checks `fn` on each row of a table of inputs and expected results.
template <class In, class Out, class Fn>
void expect_each(const std::vector<std::pair<In, Out>>& rows, Fn fn) {
  // A failed row does not stop the loop, so one run reports every wrong row. The rows of a table
  // share this one check, so the printed input is what tells them apart.
  for (const auto& [in, expected] : rows) EXPECT_EQ(fn(in), expected) << ::testing::PrintToString(in);
}

// Joins parts held as strings, through the overload over a span of views.
template <class Rules>
typename Rules::String join_all(const std::vector<typename Rules::String>& parts) {
  // The views hold no characters of their own. They point into `parts`, which the caller keeps
  // alive until join has returned its own string.
  const std::vector<typename Rules::View> views(parts.begin(), parts.end());
  return Rules::join(views);
}

// A `..` cancels the part before it. In D:\a\b\..\..\c the two remove b and a, leaving D:\c. With
// nothing left to cancel, it is dropped behind a root but kept in a relative path: in a\..\..\b
// the first cancels a, the second stays, and the result is ..\b. A path that cancels out to
// nothing becomes "." rather than an empty string.
TEST(WindowsPaths, JoinNormalises) {
  expect_each<std::vector<std::wstring>, std::wstring>(
      {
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
      },
      join_all<WindowsLauncher>);
}

TEST(WindowsPaths, SameFolderWhateverTheSeparatorForm) {
  // "D:\Data", "D:\Data\" and "D:/Data" name the same page path.
  const std::wstring expected = LR"(D:\Data\Vellquin\ConstantsUnitsSigFigs\VQL_Constants_Units_SigFigs.html)";
  for (const std::wstring base : {LR"(D:\Data)", LR"(D:\Data\)", L"D:/Data", L"D:/Data/", LR"(D:\Data\.)"}) {
    // The joined folder goes back into join for the file name, so joining must leave an already
    // normalised path as it is. D:/Data/ has already become D:\Data here.
    const std::wstring folder = WindowsLauncher::join({base, L"Vellquin", L"ConstantsUnitsSigFigs"});
    EXPECT_EQ(WindowsLauncher::join({folder, L"VQL_Constants_Units_SigFigs.html"}), expected)
        << ::testing::PrintToString(base);
  }
}

// Two leading slashes mean nothing special here and shrink to one, unlike the UNC prefix on
// Windows. Parts are resolved as one path: after /a/b/../.. has reached the root, the `..` in the
// next part has nothing to cancel, so x lands at /x.
TEST(PosixPaths, JoinNormalises) {
  expect_each<std::vector<std::string>, std::string>(
      {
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
      },
      join_all<PosixLauncher>);
}

// On Windows a path is absolute only if neither the current drive nor a current folder affects it.
// D:Data depends on the folder current on D, and \Data on the current drive. The POSIX temp_folder
// relies on this check to pass over a relative TMPDIR.
TEST(Paths, AbsoluteOrNot) {
  expect_each<std::wstring, bool>(
      {
          {LR"(D:\Data)", true},
          {L"d:/data", true},
          {LR"(\\server\share)", true},
          {L"//server/share", true},
          {LR"(D:\)", true},
          {L"D:", false},
          {L"D:Data", false},
          {LR"(\Data)", false},
          {L"/Data", false},
          {L"Data", false},
          {LR"(.\Data)", false},
          {LR"(..\Data)", false},
          {L"", false},
          {LR"(1:\Data)", false},
          {LR"(\\\x)", false},
      },
      WindowsLauncher::is_absolute);
  expect_each<std::string, bool>(
      {
          {"/home", true},
          {"/", true},
          {"home", false},
          {"./home", false},
          {"", false},
          {"C:\\x", false},
      },
      PosixLauncher::is_absolute);
}

// make_folders climbs by parent when a folder above is missing, and an empty result ends the
// climb, so a root must not return itself. The parent of D:\a keeps its separator, because D:
// alone would mean the current folder on that drive.
TEST(Paths, Parent) {
  expect_each<std::wstring, std::wstring>(
      {
          {LR"(D:\a\b)", LR"(D:\a)"},
          {LR"(D:\a)", LR"(D:\)"},
          {LR"(D:\)", L""},
          {LR"(\\server\share\a\b)", LR"(\\server\share\a)"},
          {LR"(\\server\share\a)", LR"(\\server\share)"},
          {LR"(\\server\share)", L""},
          {LR"(a\b)", L"a"},
          {L"a", L""},
      },
      WindowsLauncher::parent);
  // For a missing /a/b the climb goes to /a, then /, then stops at the empty string.
  expect_each<std::string, std::string>(
      {
          {"/a/b", "/a"},
          {"/a", "/"},
          {"/", ""},
          {"a/b", "a"},
          {"a", ""},
      },
      PosixLauncher::parent);
}

TEST(Paths, TrailingSeparatorDroppedExceptAtARoot) {
  expect_each<std::wstring, std::wstring>(
      {
          {LR"(C:\Users\me\AppData\Local\Temp\)", LR"(C:\Users\me\AppData\Local\Temp)"},
          {LR"(C:\Temp)", LR"(C:\Temp)"},
          {LR"(C:\)", LR"(C:\)"},
          {LR"(\\server\share\tmp\)", LR"(\\server\share\tmp)"},
          {L"", L""},
      },
      WindowsLauncher::drop_trailing_separator);
  // Stripping "/" would leave an empty string, which is no longer absolute.
  expect_each<std::string, std::string>({{"/tmp/", "/tmp"}, {"/", "/"}}, PosixLauncher::drop_trailing_separator);
}

}  // namespace

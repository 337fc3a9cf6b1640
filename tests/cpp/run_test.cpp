// The whole start-up against the in-memory system: which folder, which file,
// what happens when writing fails, which command starts the opener.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_platform.hpp"
#include "opener_line.hpp"

namespace {

using vql::PosixLauncher;
using vql::WindowsLauncher;
using vql::testing::windows_opener_line;
using Win = vql::testing::WindowsFake;
using Posix = vql::testing::PosixFake;

// Bytes a text-mode or C-string slip would damage: CR LF, NUL, a BOM-like start, UTF-8.
const std::string kPage = std::string("\xef\xbb\xbfstart\r\nline\0after NUL\n\xc2\xb7 end</html>", 38);

// The one program that windows_system places. Its folder is the first PATH entry there, so the
// search is expected to return exactly this path.
const std::wstring kRundll = LR"(C:\Windows\System32\rundll32.exe)";
const std::wstring kTemp = LR"(C:\Users\me\AppData\Local\Temp)";
const std::wstring kTail = LR"(\Vellquin\ConstantsUnitsSigFigs\VQL_Constants_Units_SigFigs.html)";
// The page placed straight in the temporary folder, without the two subfolders. This is not the
// same as kTemp + kTail, which is the first choice when LocalAppData cannot be used.
const std::wstring kFallback = kTemp + LR"(\VQL_Constants_Units_SigFigs.html)";

void windows_system(Win& p) {
  p.cwd = LR"(C:\Work)";
  p.add_folder(p.cwd);
  p.temp = kTemp;
  p.add_folder(kTemp);
  p.add_folder(LR"(D:\Data)");
  p.add_folder(LR"(C:\Users\Lab User\AppData\Local)");
  p.add_folder(LR"(\\server\share\profiles\me)");
  p.add_folder(LR"(E:\Données\Zoë 数据)");
  p.add_file(kRundll, "MZ");
  p.set_env(L"PATH", LR"(C:\Windows\System32;C:\Windows)");
}

// One LocalAppData value and the page path it must lead to.
struct BaseCase {
  const char* name;
  // No value leaves the variable unset, while L"" sets it to an empty text. Both are expected to
  // end in the temporary folder, but they are separate inputs.
  std::optional<std::wstring> local_app_data;
  std::wstring expected_path;
};

// An absolute value is normalised and used, and a value that is unset, empty, blank or relative
// gives way to the temporary folder. For example, D:\Data\.\x\.. drops the dot, lets the dot-dot
// cancel x and leaves D:\Data. D:Data names a drive but no root, so it counts as relative.
TEST(WindowsRun, BaseFolderChoice) {
  const std::vector<BaseCase> cases = {
      {"plain", LR"(D:\Data)", LR"(D:\Data)" + kTail},
      {"space", LR"(C:\Users\Lab User\AppData\Local)", LR"(C:\Users\Lab User\AppData\Local)" + kTail},
      {"trailing backslash", LR"(D:\Data\)", LR"(D:\Data)" + kTail},
      {"forward slashes", L"D:/Data", LR"(D:\Data)" + kTail},
      {"dot parts", LR"(D:\Data\.\x\..)", LR"(D:\Data)" + kTail},
      {"dot-dot above the root stays on the drive", LR"(D:\Data\..\..\..)", LR"(D:)" + kTail},
      {"unc", LR"(\\server\share\profiles\me)", LR"(\\server\share\profiles\me)" + kTail},
      {"unicode", LR"(E:\Données\Zoë 数据)", LR"(E:\Données\Zoë 数据)" + kTail},
      {"folder not there yet", LR"(D:\Data\new\deeper)", LR"(D:\Data\new\deeper)" + kTail},
      {"unset", std::nullopt, kTemp + kTail},
      {"empty", L"", kTemp + kTail},
      // Relative values would write below whatever the current directory is.
      {"relative", L"Data", kTemp + kTail},
      {"dot relative", LR"(.\Data)", kTemp + kTail},
      {"dot-dot relative", LR"(..\..\Data)", kTemp + kTail},
      {"current drive root", LR"(\Data)", kTemp + kTail},
      {"drive relative", L"D:Data", kTemp + kTail},
      {"blank", L" ", kTemp + kTail},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake for each case, so the request and start lists checked below hold this case's
    // entries alone.
    Win p;
    windows_system(p);
    if (c.local_app_data) p.set_env(L"LocalAppData", *c.local_app_data);

    const std::wstring opened = WindowsLauncher::run(p, kPage);

    EXPECT_EQ(opened, c.expected_path);
    // The ASSERT stops the test before node() is dereferenced for a page that is not there.
    ASSERT_TRUE(p.is_file(c.expected_path));
    EXPECT_EQ(p.node(c.expected_path)->bytes, kPage);
    // Cut at the last backslash, this is the deepest folder, such as
    // D:\Data\Vellquin\ConstantsUnitsSigFigs. The launcher must ask for it in a single request, so
    // the parents have to come from that request too, even for D:\Data\new\deeper, where several
    // levels are absent.
    const std::wstring folder = c.expected_path.substr(0, c.expected_path.rfind(L'\\'));
    ASSERT_EQ(p.folder_requests.size(), 1u);
    EXPECT_EQ(p.folder_requests[0].first, folder);
    EXPECT_EQ(p.folder_requests[0].second, 0755u);
    // One write means that the first path worked and the fallback was not tried.
    ASSERT_EQ(p.write_requests.size(), 1u);
    EXPECT_EQ(p.write_requests[0].first, c.expected_path);
    EXPECT_EQ(p.write_requests[0].second, 0644u);
    EXPECT_EQ(p.files().size(), 2u) << "only the opener and the page";
    ASSERT_EQ(p.starts.size(), 1u);
    EXPECT_EQ(p.starts[0].program, kRundll);
    // The expected line comes from a helper here. The next test compares with text written out in
    // full, so the two do not lean on the same source.
    EXPECT_EQ(p.starts[0].command, windows_opener_line(c.expected_path));
  }
}

// Pins the command line character by character. D:\Data holds no space, so its page path stays
// bare. The path under Lab User is put in double quotes, and the quotes enclose the path alone,
// not the url.dll part before it.
TEST(WindowsRun, CommandLinesOfTheExamples) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {LR"(D:\Data)",
       LR"(rundll32 url.dll,FileProtocolHandler D:\Data\Vellquin\ConstantsUnitsSigFigs\VQL_Constants_Units_SigFigs.html)"},
      {LR"(C:\Users\Lab User\AppData\Local)",
       LR"(rundll32 url.dll,FileProtocolHandler "C:\Users\Lab User\AppData\Local\Vellquin\ConstantsUnitsSigFigs\VQL_Constants_Units_SigFigs.html")"},
  };
  for (const auto& [local, line] : cases) {
    Win p;
    windows_system(p);
    p.set_env(L"LocalAppData", local);
    WindowsLauncher::run(p, kPage);
    ASSERT_EQ(p.starts.size(), 1u);
    EXPECT_EQ(p.starts[0].command, line);
  }
}

TEST(WindowsRun, EnvironmentNamesWithoutCase) {
  // The fake, like Windows, finds "LOCALAPPDATA" when "LocalAppData" is asked for.
  Win p;
  windows_system(p);
  // windows_system sets no LocalAppData, so this spelling is the only source of the value. A
  // lookup that minded case would find nothing and the result would be kTemp + kTail.
  p.set_env(L"LOCALAPPDATA", LR"(D:\Data)");
  EXPECT_EQ(WindowsLauncher::run(p, kPage), LR"(D:\Data)" + kTail);
}

TEST(WindowsRun, OverwritesALongerFileInPlace) {
  Win p;
  windows_system(p);
  p.set_env(L"LocalAppData", LR"(D:\Data)");
  const std::wstring path = LR"(D:\Data)" + kTail;
  // 5000 bytes against the 38 of kPage, so old bytes left after the page would show up in the
  // comparison. The explicit id lets the last check tell a rewrite of the same file from a delete
  // followed by a new file.
  p.add_file(path, std::string(5000, 'z'), vql::FileId{3, 33});
  WindowsLauncher::run(p, kPage);
  EXPECT_EQ(p.node(path)->bytes, kPage);
  EXPECT_EQ(p.node(path)->id, (vql::FileId{3, 33}));
}

// A case names only the fields it needs. The defaults stand for an unset LocalAppData, no extra
// setup, no opener start, no writes and no page.
struct FallbackCase {
  const char* name;
  std::optional<std::wstring> local_app_data = {};
  // May stay empty, as in "missing drive". The loop tests it before the call, because calling an
  // empty std::function throws.
  std::function<void(Win&)> arrange = {};
  std::wstring opens = {};                   // the page path the opener gets; empty: it is not started
  std::vector<std::wstring> writes = {};     // every write asked for, in order
  // With a usable LocalAppData only the fallback asks, which gives 1. Without one, the choice of
  // the base folder asks first and the fallback asks again, which gives 2.
  int temp_asks = 0;                         // how often the temporary folder is asked for
  std::optional<std::wstring> page_at = {};  // where the page's bytes end up, if anywhere
};

// Walks the chain after a failed write: the primary path, then kFallback, then the opener. No
// third place is tried. The opener is started with the fallback path even when that write failed
// too, and stays unstarted only when the temporary folder gives no absolute path to fall back to.
TEST(WindowsRun, Fallback) {
  const std::wstring data = LR"(D:\Data)";
  const std::wstring primary = data + kTail;
  // The primary path when LocalAppData is unset: the temporary folder with both subfolders.
  const std::wstring temp_primary = kTemp + kTail;
  const std::vector<FallbackCase> cases = {
      {.name = "folder in the way of the file",
       .local_app_data = data,
       .arrange = [&](Win& p) { p.add_folder(primary); },
       .opens = kFallback,
       .writes = {primary, kFallback},
       .temp_asks = 1,
       .page_at = kFallback},
      {.name = "file in the way of the folder",
       .local_app_data = data,
       .arrange = [](Win& p) { p.add_file(LR"(D:\Data\Vellquin)"); },
       .opens = kFallback,
       .writes = {primary, kFallback},
       .temp_asks = 1,
       .page_at = kFallback},
      {.name = "read-only page file",
       .local_app_data = data,
       .arrange = [&](Win& p) { p.add_file(primary, "old", std::nullopt, true); },
       .opens = kFallback,
       .writes = {primary, kFallback},
       .temp_asks = 1,
       .page_at = kFallback},
      {.name = "folder refuses writing",
       .local_app_data = data,
       .arrange = [&](Win& p) { p.refuse_under(data); },
       .opens = kFallback,
       .writes = {primary, kFallback},
       .temp_asks = 1,
       .page_at = kFallback},
      {.name = "missing drive",
       .local_app_data = LR"(Q:\Nowhere)",
       .opens = kFallback,
       .writes = {LR"(Q:\Nowhere)" + kTail, kFallback},
       .temp_asks = 1,
       .page_at = kFallback},
      {.name = "write fails part-way",
       .local_app_data = data,
       .arrange = [&](Win& p) { p.fail_write(primary, 7); },
       .opens = kFallback,
       .writes = {primary, kFallback},
       .temp_asks = 1,
       .page_at = kFallback},
      {.name = "fallback fails too: still opened",
       .local_app_data = data,
       .arrange =
           [&](Win& p) {
             // A folder at each of the two paths makes both writes fail. The opener must still be
             // given kFallback, although no file there holds the page.
             p.add_folder(primary);
             p.add_folder(kFallback);
           },
       .opens = kFallback,
       .writes = {primary, kFallback},
       .temp_asks = 1,
       .page_at = std::nullopt},
      {.name = "unset, and the temporary subfolders fail",
       .local_app_data = std::nullopt,
       .arrange = [](Win& p) { p.add_file(kTemp + LR"(\Vellquin)"); },
       .opens = kFallback,
       .writes = {temp_primary, kFallback},
       .temp_asks = 2,
       .page_at = kFallback},
      {.name = "temporary folder unknown",
       .local_app_data = std::nullopt,
       .arrange = [](Win& p) { p.temp = L""; },
       .opens = L"",
       .writes = {},
       .temp_asks = 2,
       .page_at = std::nullopt},
      {.name = "temporary folder relative",
       .local_app_data = std::nullopt,
       .arrange = [](Win& p) { p.temp = L"Temp"; },
       .opens = L"",
       .writes = {},
       .temp_asks = 2,
       .page_at = std::nullopt},
      {.name = "primary fails and the temporary folder is unknown",
       .local_app_data = data,
       .arrange =
           [&](Win& p) {
             // The folder blocks the primary path, and the empty temporary folder leaves no
             // fallback path. So the list of writes ends after the primary one and the opener is
             // not started.
             p.add_folder(primary);
             p.temp = L"";
           },
       .opens = L"",
       .writes = {primary},
       .temp_asks = 1,
       .page_at = std::nullopt},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Win p;
    windows_system(p);
    if (c.local_app_data) p.set_env(L"LocalAppData", *c.local_app_data);
    // Runs after windows_system, so a case can override what that set, such as p.temp.
    if (c.arrange) c.arrange(p);

    const std::wstring opened = WindowsLauncher::run(p, kPage);

    EXPECT_EQ(opened, c.opens);
    // Holds the paths without their modes, in the order of the requests, so that one comparison
    // covers which paths were tried, how many and in what order.
    std::vector<std::wstring> asked;
    for (const auto& [path, mode] : p.write_requests) {
      asked.push_back(path);
      EXPECT_EQ(mode, 0644u);
    }
    EXPECT_EQ(asked, c.writes);
    EXPECT_EQ(p.temp_asks, c.temp_asks);
    // An empty path is also what run must return when there is nothing to open, so c.opens serves
    // both checks.
    if (c.opens.empty()) {
      EXPECT_TRUE(p.starts.empty());
    } else {
      ASSERT_EQ(p.starts.size(), 1u);
      EXPECT_EQ(p.starts[0].command, windows_opener_line(c.opens));
    }
    // Cases without a page skip this. The check of the known files below still applies to them.
    if (c.page_at) {
      ASSERT_TRUE(p.is_file(*c.page_at));
      EXPECT_EQ(p.node(*c.page_at)->bytes, kPage);
    }
    // Never any file beyond the opener, what the case set up, the primary and the fallback path.
    for (const std::wstring& f : p.files()) {
      // The names are folded before the comparison because the fake lists its files in that form.
      // The two Vellquin entries are the files that cases put in the way of a folder. The Q: path
      // is left out on purpose: a file appearing on the missing drive fails the test.
      const bool known = f == Win::fold(kRundll) || f == Win::fold(primary) || f == Win::fold(kFallback) ||
                         f == Win::fold(temp_primary) || f == Win::fold(LR"(D:\Data\Vellquin)") ||
                         f == Win::fold(kTemp + LR"(\Vellquin)");
      EXPECT_TRUE(known) << ::testing::PrintToString(f);
    }
  }
}

TEST(WindowsRun, ReadOnlyFileIsLeftAlone) {
  Win p;
  windows_system(p);
  p.set_env(L"LocalAppData", LR"(D:\Data)");
  const std::wstring primary = LR"(D:\Data)" + kTail;
  // The last argument makes the file read-only, and std::nullopt gives it no particular identity.
  p.add_file(primary, "old", std::nullopt, true);
  WindowsLauncher::run(p, kPage);
  // The table above only checks where the page ends up. This shows that the old content survives,
  // so the launcher neither clears the read-only mark and writes nor replaces the file.
  EXPECT_EQ(p.node(primary)->bytes, "old");
  EXPECT_EQ(p.node(kFallback)->bytes, kPage);
}

TEST(WindowsRun, NoOpenerStillWritesThePage) {
  Win p;
  windows_system(p);
  p.set_env(L"LocalAppData", LR"(D:\Data)");
  // Replaces the PATH from windows_system with a folder that holds no opener. The current
  // directory holds none either.
  p.set_env(L"PATH", LR"(C:\Nothing\Here)");
  // The page path is returned although nothing was started, so the return value alone does not
  // tell whether an opener ran.
  EXPECT_EQ(WindowsLauncher::run(p, kPage), LR"(D:\Data)" + kTail);
  EXPECT_EQ(p.node(LR"(D:\Data)" + kTail)->bytes, kPage);
  EXPECT_TRUE(p.starts.empty());
}

// ---- POSIX rules -------------------------------------------------------------

struct PosixBaseCase {
  const char* name;
  // Each may be unset (no value), empty or relative, and these are distinct inputs. The empty
  // defaults let a case name only the variables it sets.
  std::optional<std::string> local_app_data = {}, xdg_data_home = {}, home = {};
  std::string expected_path;
};

// The order is LocalAppData, XDG_DATA_HOME, HOME with /.local/share added, then the temporary
// folder. A value that is unset, empty or relative passes the choice on to the next one. With
// LocalAppData "data" and XDG_DATA_HOME "/xdg", the page goes below /xdg.
TEST(PosixRun, BaseFolderChoice) {
  // Starts with the slash that joins it to the base. In the "dot-dot parts" case the value climbs
  // to the root and stays there, so the expected path is this tail alone, with one leading slash
  // and not two.
  const std::string tail = "/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html";
  const std::vector<PosixBaseCase> cases = {
      {.name = "LocalAppData first",
       .local_app_data = "/data",
       .xdg_data_home = "/xdg",
       .home = "/home/u",
       .expected_path = "/data" + tail},
      {.name = "trailing slash", .local_app_data = "/data/", .expected_path = "/data" + tail},
      {.name = "XDG_DATA_HOME next", .xdg_data_home = "/xdg", .home = "/home/u", .expected_path = "/xdg" + tail},
      {.name = "empty LocalAppData",
       .local_app_data = "",
       .xdg_data_home = "/xdg",
       .home = "/home/u",
       .expected_path = "/xdg" + tail},
      {.name = "relative LocalAppData",
       .local_app_data = "data",
       .xdg_data_home = "/xdg",
       .home = "/home/u",
       .expected_path = "/xdg" + tail},
      {.name = "HOME last", .home = "/home/u", .expected_path = "/home/u/.local/share" + tail},
      {.name = "relative XDG_DATA_HOME",
       .xdg_data_home = "xdg",
       .home = "/home/u",
       .expected_path = "/home/u/.local/share" + tail},
      {.name = "empty XDG_DATA_HOME",
       .xdg_data_home = "",
       .home = "/home/u/",
       .expected_path = "/home/u/.local/share" + tail},
      {.name = "nothing", .expected_path = "/tmp" + tail},
      {.name = "relative HOME", .home = "home/u", .expected_path = "/tmp" + tail},
      {.name = "dot-dot parts", .local_app_data = "/data/a/../b/../../..", .expected_path = tail},
  };
  for (const PosixBaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Posix p;
    p.cwd = "/work";
    p.add_folder("/work");
    p.temp = "/tmp";
    // The bases exist beforehand, but /home/u/.local/share does not, so the HOME cases also need
    // the launcher to create the folders in between.
    for (const char* folder : {"/tmp", "/data", "/xdg", "/home/u"}) p.add_folder(folder);
    p.add_file("/usr/bin/xdg-open");
    p.set_env("PATH", "/usr/local/bin:/usr/bin:/bin");
    if (c.local_app_data) p.set_env("LocalAppData", *c.local_app_data);
    if (c.xdg_data_home) p.set_env("XDG_DATA_HOME", *c.xdg_data_home);
    if (c.home) p.set_env("HOME", *c.home);

    EXPECT_EQ(PosixLauncher::run(p, kPage), c.expected_path);
    ASSERT_TRUE(p.is_file(c.expected_path));
    EXPECT_EQ(p.node(c.expected_path)->bytes, kPage);
    ASSERT_EQ(p.starts.size(), 1u);
    EXPECT_EQ(p.starts[0].program, "/usr/bin/xdg-open");
    // On POSIX the command is a list of arguments, so a path needs no quoting. The first argument
    // is the bare name, while program holds the full path that was found.
    EXPECT_EQ(p.starts[0].command, (std::vector<std::string>{"xdg-open", c.expected_path}));
  }
}

TEST(PosixRun, FallsBackToTheTemporaryFolder) {
  Posix p;
  p.cwd = "/work";
  p.temp = "/tmp";
  p.add_folder("/tmp");
  // A folder at the exact page path makes the first write fail.
  p.add_folder("/data/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html");
  p.add_file("/usr/bin/xdg-open");
  p.set_env("PATH", "/usr/bin");
  p.set_env("LocalAppData", "/data");
  EXPECT_EQ(PosixLauncher::run(p, kPage), "/tmp/VQL_Constants_Units_SigFigs.html");
  EXPECT_EQ(p.node("/tmp/VQL_Constants_Units_SigFigs.html")->bytes, kPage);
  ASSERT_EQ(p.starts.size(), 1u);
  EXPECT_EQ(p.starts[0].command, (std::vector<std::string>{"xdg-open", "/tmp/VQL_Constants_Units_SigFigs.html"}));
}

// The same start-up on macOS: the opener is `open`, found the same way (only
// on absolute PATH entries) and given the page path alone.
TEST(PosixRun, MacDesktopOpensWithOpen) {
  Posix p;
  p.cwd = "/work";
  p.add_folder("/work");
  p.temp = "/tmp";
  p.add_folder("/tmp");
  p.add_folder("/Users/u/Library");
  p.add_file("/usr/bin/open");
  // A match in the current directory, which would be taken if that directory were searched.
  p.add_file("/work/open");
  // Its folder comes before /usr/bin on PATH, so a search for the wrong opener name would stop
  // here.
  p.add_file("/opt/bin/xdg-open");
  p.set_env("PATH", "bin:/opt/bin:/usr/bin");
  p.set_env("XDG_DATA_HOME", "/Users/u/Library");
  const std::string page = "/Users/u/Library/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html";
  // The third argument selects the opener. The calls above leave it out and expect xdg-open.
  EXPECT_EQ(PosixLauncher::run(p, kPage, vql::Desktop::macos), page);
  EXPECT_EQ(p.node(page)->bytes, kPage);
  ASSERT_EQ(p.starts.size(), 1u);
  EXPECT_EQ(p.starts[0].program, "/usr/bin/open");
  EXPECT_EQ(p.starts[0].command, (std::vector<std::string>{"open", page}));
}

}  // namespace

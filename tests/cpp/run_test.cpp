// The whole start-up against the in-memory system: which folder, which file,
// what happens when writing fails, which command starts the opener.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_platform.hpp"

namespace {

using vql::Os;
using vql::PosixLauncher;
using vql::WindowsLauncher;
using vql::testing::FakePlatform;
using Win = FakePlatform<Os::windows>;
using Posix = FakePlatform<Os::posix>;

// Bytes a text-mode or C-string slip would damage: CR LF, NUL, a BOM-like start, UTF-8.
const std::string kPage = std::string("\xef\xbb\xbfstart\r\nline\0after NUL\n\xc2\xb7 end</html>", 38);

const std::wstring kRundll = LR"(C:\Windows\System32\rundll32.exe)";
const std::wstring kTemp = LR"(C:\Users\me\AppData\Local\Temp)";
const std::wstring kTail = LR"(\Vellquin\ConstantsUnitsSigFigs\VQL_Constants_Units_SigFigs.html)";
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

std::wstring command_for(const std::wstring& path) {
  const bool quote = path.find(L' ') != std::wstring::npos;
  return L"rundll32 url.dll,FileProtocolHandler " + (quote ? L"\"" + path + L"\"" : path);
}

struct BaseCase {
  const char* name;
  std::optional<std::wstring> local_app_data;
  std::wstring expected_path;
};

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
    Win p;
    windows_system(p);
    if (c.local_app_data) p.set_env(L"LocalAppData", *c.local_app_data);

    const std::wstring opened = WindowsLauncher::run(p, kPage);

    EXPECT_EQ(opened, c.expected_path);
    ASSERT_TRUE(p.is_file(c.expected_path));
    EXPECT_EQ(p.node(c.expected_path)->bytes, kPage);
    const std::wstring folder = c.expected_path.substr(0, c.expected_path.rfind(L'\\'));
    ASSERT_EQ(p.folder_requests.size(), 1u);
    EXPECT_EQ(p.folder_requests[0].first, folder);
    EXPECT_EQ(p.folder_requests[0].second, 0755u);
    ASSERT_EQ(p.write_requests.size(), 1u);
    EXPECT_EQ(p.write_requests[0].first, c.expected_path);
    EXPECT_EQ(p.write_requests[0].second, 0644u);
    EXPECT_EQ(p.files().size(), 2u) << "only the opener and the page";
    ASSERT_EQ(p.starts.size(), 1u);
    EXPECT_EQ(p.starts[0].program, kRundll);
    EXPECT_EQ(p.starts[0].command, command_for(c.expected_path));
  }
}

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
  p.set_env(L"LOCALAPPDATA", LR"(D:\Data)");
  EXPECT_EQ(WindowsLauncher::run(p, kPage), LR"(D:\Data)" + kTail);
}

TEST(WindowsRun, OverwritesALongerFileInPlace) {
  Win p;
  windows_system(p);
  p.set_env(L"LocalAppData", LR"(D:\Data)");
  const std::wstring path = LR"(D:\Data)" + kTail;
  p.add_file(path, std::string(5000, 'z'), vql::FileId{3, 33});
  WindowsLauncher::run(p, kPage);
  EXPECT_EQ(p.node(path)->bytes, kPage);
  EXPECT_EQ(p.node(path)->id, (vql::FileId{3, 33}));
}

struct FallbackCase {
  const char* name;
  std::optional<std::wstring> local_app_data;
  std::function<void(Win&)> arrange;
  std::wstring expected_opened;            // empty: the opener is not started
  std::vector<std::wstring> expected_writes;
  int expected_temp_asks;
  std::optional<std::wstring> expected_page_at;  // where the page's bytes end up, if anywhere
};

TEST(WindowsRun, Fallback) {
  const std::wstring primary = LR"(D:\Data)" + kTail;
  const std::wstring temp_primary = kTemp + kTail;
  const std::vector<FallbackCase> cases = {
      {"folder in the way of the file", LR"(D:\Data)", [&](Win& p) { p.add_folder(primary); }, kFallback,
       {primary, kFallback}, 1, kFallback},
      {"file in the way of the folder", LR"(D:\Data)", [](Win& p) { p.add_file(LR"(D:\Data\Vellquin)"); },
       kFallback, {primary, kFallback}, 1, kFallback},
      {"read-only page file", LR"(D:\Data)", [&](Win& p) { p.add_file(primary, "old", std::nullopt, true); },
       kFallback, {primary, kFallback}, 1, kFallback},
      {"folder refuses writing", LR"(D:\Data)", [](Win& p) { p.refuse_under(LR"(D:\Data)"); }, kFallback,
       {primary, kFallback}, 1, kFallback},
      {"missing drive", LR"(Q:\Nowhere)", [](Win&) {}, kFallback, {LR"(Q:\Nowhere)" + kTail, kFallback}, 1,
       kFallback},
      {"write fails part-way", LR"(D:\Data)", [&](Win& p) { p.fail_write(primary, 7); }, kFallback,
       {primary, kFallback}, 1, kFallback},
      {"fallback fails too: still opened", LR"(D:\Data)",
       [&](Win& p) {
         p.add_folder(primary);
         p.add_folder(kFallback);
       },
       kFallback, {primary, kFallback}, 1, std::nullopt},
      {"unset, and the temporary subfolders fail", std::nullopt,
       [](Win& p) { p.add_file(kTemp + LR"(\Vellquin)"); }, kFallback, {temp_primary, kFallback}, 2, kFallback},
      {"temporary folder unknown", std::nullopt, [](Win& p) { p.temp = L""; }, L"", {}, 2, std::nullopt},
      {"temporary folder relative", std::nullopt, [](Win& p) { p.temp = L"Temp"; }, L"", {}, 2, std::nullopt},
      {"primary fails and the temporary folder is unknown", LR"(D:\Data)",
       [&](Win& p) {
         p.add_folder(primary);
         p.temp = L"";
       },
       L"", {primary}, 1, std::nullopt},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Win p;
    windows_system(p);
    if (c.local_app_data) p.set_env(L"LocalAppData", *c.local_app_data);
    c.arrange(p);

    const std::wstring opened = WindowsLauncher::run(p, kPage);

    EXPECT_EQ(opened, c.expected_opened);
    std::vector<std::wstring> writes;
    for (const auto& [path, mode] : p.write_requests) {
      writes.push_back(path);
      EXPECT_EQ(mode, 0644u);
    }
    EXPECT_EQ(writes, c.expected_writes);
    EXPECT_EQ(p.temp_asks, c.expected_temp_asks);
    if (c.expected_opened.empty()) {
      EXPECT_TRUE(p.starts.empty());
    } else {
      ASSERT_EQ(p.starts.size(), 1u);
      EXPECT_EQ(p.starts[0].command, command_for(c.expected_opened));
    }
    if (c.expected_page_at) {
      ASSERT_TRUE(p.is_file(*c.expected_page_at));
      EXPECT_EQ(p.node(*c.expected_page_at)->bytes, kPage);
    }
    // Never any file beyond the opener, what the case set up, the primary and the fallback path.
    for (const std::wstring& f : p.files()) {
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
  p.add_file(primary, "old", std::nullopt, true);
  WindowsLauncher::run(p, kPage);
  EXPECT_EQ(p.node(primary)->bytes, "old");
  EXPECT_EQ(p.node(kFallback)->bytes, kPage);
}

TEST(WindowsRun, NoOpenerStillWritesThePage) {
  Win p;
  windows_system(p);
  p.set_env(L"LocalAppData", LR"(D:\Data)");
  p.set_env(L"PATH", LR"(C:\Nothing\Here)");
  EXPECT_EQ(WindowsLauncher::run(p, kPage), LR"(D:\Data)" + kTail);
  EXPECT_EQ(p.node(LR"(D:\Data)" + kTail)->bytes, kPage);
  EXPECT_TRUE(p.starts.empty());
}

// ---- POSIX rules -------------------------------------------------------------

struct PosixBaseCase {
  const char* name;
  std::optional<std::string> local_app_data, xdg_data_home, home;
  std::string expected_path;
};

TEST(PosixRun, BaseFolderChoice) {
  const std::string tail = "/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html";
  const std::vector<PosixBaseCase> cases = {
      {"LocalAppData first", "/data", "/xdg", "/home/u", "/data" + tail},
      {"trailing slash", "/data/", std::nullopt, std::nullopt, "/data" + tail},
      {"XDG_DATA_HOME next", std::nullopt, "/xdg", "/home/u", "/xdg" + tail},
      {"empty LocalAppData", "", "/xdg", "/home/u", "/xdg" + tail},
      {"relative LocalAppData", "data", "/xdg", "/home/u", "/xdg" + tail},
      {"HOME last", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share" + tail},
      {"relative XDG_DATA_HOME", std::nullopt, "xdg", "/home/u", "/home/u/.local/share" + tail},
      {"empty XDG_DATA_HOME", std::nullopt, "", "/home/u/", "/home/u/.local/share" + tail},
      {"nothing", std::nullopt, std::nullopt, std::nullopt, "/tmp" + tail},
      {"relative HOME", std::nullopt, std::nullopt, "home/u", "/tmp" + tail},
      {"dot-dot parts", "/data/a/../b/../../..", std::nullopt, std::nullopt, tail},
  };
  for (const PosixBaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Posix p;
    p.cwd = "/work";
    p.add_folder("/work");
    p.temp = "/tmp";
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
    EXPECT_EQ(p.starts[0].command, (std::vector<std::string>{"xdg-open", c.expected_path}));
  }
}

TEST(PosixRun, FallsBackToTheTemporaryFolder) {
  Posix p;
  p.cwd = "/work";
  p.temp = "/tmp";
  p.add_folder("/tmp");
  p.add_folder("/data/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html");
  p.add_file("/usr/bin/xdg-open");
  p.set_env("PATH", "/usr/bin");
  p.set_env("LocalAppData", "/data");
  EXPECT_EQ(PosixLauncher::run(p, kPage), "/tmp/VQL_Constants_Units_SigFigs.html");
  EXPECT_EQ(p.node("/tmp/VQL_Constants_Units_SigFigs.html")->bytes, kPage);
  ASSERT_EQ(p.starts.size(), 1u);
  EXPECT_EQ(p.starts[0].command, (std::vector<std::string>{"xdg-open", "/tmp/VQL_Constants_Units_SigFigs.html"}));
}

}  // namespace

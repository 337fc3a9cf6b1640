// The real VQL_Constants_Units_SigFigs.exe under Wine. Every case gets its own
// folders, an exact Windows environment block and current directory (set by the
// tests' starter.exe, because Wine would otherwise fill LocalAppData, PATH and
// the temporary folder from its own profile), and the tests' recorder named
// rundll32.exe, which writes down the command line it was started with. All
// cases run in one Wine session; each is then checked on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "launcher_harness.hpp"
#include "opener_line.hpp"
#include "wine_session.hpp"

namespace {

using namespace vql::harness;
using vql::testing::windows_opener_line;
using vql::wine::windows_path;

const std::string kTail = "\\Vellquin\\ConstantsUnitsSigFigs\\" + kPageFile;
// "Données Zoë 数据" in UTF-8.
const std::string kUnicodeFolder =
    "Donn\xc3\xa9"
    "es Zo\xc3\xab \xe6\x95\xb0\xe6\x8d\xae";

// Built on the first call, so the environment variables behind Paths are read when the session
// starts and not while the list of cases is being built.
vql::wine::Paths& paths() {
  static vql::wine::Paths p;
  return p;
}

// What one case asks of the starter. Session::run fills in the defaults, lets the case's arrange
// function change them, and then turns the result into script lines; `before` and `after` are
// copied into the script as they stand, around the run line.
struct Setup {
  std::vector<std::pair<std::string, std::string>> env;
  std::string cwd;
  std::string args;
  std::vector<std::string> before, after;  // extra starter commands around the run
  int copies = 1;
  std::string exe;
  bool probe = false;

  void set(const std::string& name, const std::string& value) {
    // Removing the old entry first keeps one entry per name. Names are compared with exact case,
    // so a case has to spell a variable as Session::run does: setting "Path" would leave the
    // default "PATH" in the block beside it.
    unset(name);
    env.emplace_back(name, value);
  }
  void unset(const std::string& name) {
    env.erase(std::remove_if(env.begin(), env.end(), [&](const auto& v) { return v.first == name; }), env.end());
  }
};

using WineCase = Case<Setup>;

// Drive letters that cases map to folders of their own (prefix/dosdevices).
// Set by the cases as they are arranged, read when the session starts.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::map<char, fs::path> g_drives;

// Only notes the mapping; Session::run makes the link once all cases are arranged. The cases share
// one prefix, so each needs a letter of its own, in lower case as in dosdevices, and never c or z:
// C: holds the Windows folder and Z: carries every path from windows_path.
void map_drive(char letter, const fs::path& target) {
  fs::create_directories(target);
  g_drives[letter] = target;
}

// ---- Checks shared by the cases ----------------------------------------------

// The recorder ran once, started the way the launcher starts its opener, with
// this page path (as Windows names it) on its command line.
void expect_opened(const Outcome& o, const std::string& windows_page_path, const fs::path& program) {
  // A failed ASSERT returns from this helper only, and the calling check goes on. It also guards
  // the records[0] below.
  ASSERT_EQ(o.records.size(), 1u) << "the opener should have run once";
  const Record& r = o.records[0];
  EXPECT_EQ(r.at("cmdline"), windows_opener_line(windows_page_path));
  EXPECT_EQ(r.at("module"), windows_path(program));
  EXPECT_EQ(r.at("startup"), "101 0") << "STARTF_USESHOWWINDOW|STARTF_USESTDHANDLES, SW_HIDE";
  EXPECT_EQ(r.at("std"), "2 2 2") << "standard handles on the NUL device";
}

// The page written below `base` (a host folder) and opened under `windows_base`, its Windows name.
void expect_below(const CaseDir& c, const Outcome& o, const fs::path& base, const std::string& windows_base) {
  expect_page_written(o, primary_under(base));
  expect_opened(o, windows_base + kTail, c.opener());
}

// The ordinary outcome: the page at LocalAppData's path, opened with the PATH recorder.
void expect_primary(const CaseDir& c, const Outcome& o) { expect_below(c, o, c.data(), windows_path(c.data())); }

// LocalAppData not usable: the page in the temporary folder's subfolders.
void expect_in_temp(const CaseDir& c, const Outcome& o) { expect_below(c, o, c.tmp(), windows_path(c.tmp())); }

// For cases where the page cannot be written at its ordinary place. fallback() names the page file
// itself, so its path is passed whole, without kTail.
void expect_fallback(const CaseDir& c, const Outcome& o) {
  expect_page_written(o, c.fallback());
  expect_opened(o, windows_path(c.fallback()), c.opener());
}

// LocalAppData set to `value`, which names the folder "Data" on the drive
// `letter`; the page lands there and the opener gets "<LETTER>:\Data\...".
WineCase data_on_drive(const std::string& name, char letter, const std::string& value) {
  return {name,
          [=](const CaseDir& c, Setup& s) {
            map_drive(letter, c.dir / "drive");
            fs::create_directories(c.dir / "drive" / "Data");
            s.set("LocalAppData", value);
          },
          [=](const CaseDir& c, const Outcome& o) {
            // Upper-cases the letter: 'd' - 'a' + 'A' is 'D', so the opener must get "D:\Data"
            // followed by kTail. The same form is expected when the value was "E:\Data\" or
            // "F:/Data": no doubled backslash and no forward slash.
            const char drive = static_cast<char>(letter - 'a' + 'A');
            expect_below(c, o, c.dir / "drive" / "Data", std::string(1, drive) + ":\\Data");
          }};
}

// ---- The cases ---------------------------------------------------------------

std::vector<WineCase> cases() {
  // Building the list only makes closures. No folder is created and no drive noted until
  // Session::run calls a case's arrange function. Names must be unique, since they key the folders
  // and the outcomes, and free of spaces, since the starter's answers are split at white space.
  return {
      {"plain", [](const CaseDir&, Setup& s) { s.probe = true; },
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         // expect_primary may have failed on an empty record list and still returned here, so the
         // list is checked again before it is indexed.
         if (!o.records.empty()) {
           EXPECT_EQ(o.records[0].at("probe"), "none") << "a handle leaked";
         }
       }},
      {"probe_control",  // the probe is seen when it is inherited, so "none" above means something
       [](const CaseDir& c, Setup& s) {
         s.probe = true;
         // The starter runs the recorder directly in place of the launcher, so the probe handle
         // reaches it without the launcher in between. The file name looked for below is the one
         // Session::run builds from the case name.
         s.exe = windows_path(c.opener());
       },
       [](const CaseDir&, const Outcome& o) {
         ASSERT_EQ(o.records.size(), 1u);
         EXPECT_NE(o.records[0].at("probe").find("probe-probe_control.txt"), std::string::npos);
       }},
      data_on_drive("drive_d", 'd', "D:\\Data"),
      data_on_drive("trailing_backslash", 'e', "E:\\Data\\"),
      data_on_drive("forward_slashes", 'f', "F:/Data"),
      {"space",
       [](const CaseDir& c, Setup& s) {
         map_drive('h', c.dir / "drive");
         fs::create_directories(c.dir / "drive" / "Users" / "Lab User" / "AppData" / "Local");
         s.set("LocalAppData", "H:\\Users\\Lab User\\AppData\\Local");
       },
       [](const CaseDir& c, const Outcome& o) {
         const fs::path local = c.dir / "drive" / "Users" / "Lab User" / "AppData" / "Local";
         expect_page_at(primary_under(local));
         ASSERT_EQ(o.records.size(), 1u);
         // The command line is spelled out here instead of being built by windows_opener_line, so
         // this case also pins down the quoting without relying on that helper.
         EXPECT_EQ(o.records[0].at("cmdline"),
                   "rundll32 url.dll,FileProtocolHandler \"H:\\Users\\Lab User\\AppData\\Local\\Vellquin\\"
                   "ConstantsUnitsSigFigs\\VQL_Constants_Units_SigFigs.html\"");
       }},
      {"unicode",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.dir / kUnicodeFolder);
         s.set("LocalAppData", windows_path(c.dir / kUnicodeFolder));
       },
       [](const CaseDir& c, const Outcome& o) {
         const fs::path base = c.dir / kUnicodeFolder;
         expect_below(c, o, base, windows_path(base));
       }},
      {"unset", [](const CaseDir&, Setup& s) { s.unset("LocalAppData"); }, expect_in_temp},
      {"empty", [](const CaseDir&, Setup& s) { s.set("LocalAppData", ""); }, expect_in_temp},
      {"temp_at_drive_root",
       [](const CaseDir& c, Setup& s) {
         map_drive('g', c.dir / "drive");
         s.unset("LocalAppData");
         // The base expected below is "G:" without the backslash, because kTail starts with one;
         // the page path must come out as "G:\Vellquin\..." and not "G:\\Vellquin\...".
         s.set("TMP", "G:\\");
         s.set("TEMP", "G:\\");
       },
       [](const CaseDir& c, const Outcome& o) { expect_below(c, o, c.dir / "drive", "G:"); }},
      {"folder_in_the_way", [](const CaseDir& c, Setup&) { fs::create_directories(c.primary()); }, expect_fallback},
      {"page_folder_blocked_by_a_file",
       [](const CaseDir& c, Setup&) { write_file(c.data() / "Vellquin", "in the way"); }, expect_fallback},
      {"hidden_longer_file",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.primary().parent_path());
         // More than three times the page's length, so that writing over the old content without
         // cutting it off would leave a tail, which the size check below would notice.
         write_file(c.primary(), std::string(page().size() * 3 + 17, 'x'));
         s.before.push_back("hide " + windows_path(c.primary()));
         s.after.push_back("attrib " + windows_path(c.primary()));
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         EXPECT_EQ(fs::file_size(c.primary()), page().size());
         ASSERT_EQ(o.attribs.size(), 1u);
         // The attribute word comes back as hexadecimal text; 0x2 is FILE_ATTRIBUTE_HIDDEN. It is
         // queried by the `after` command, once the launcher has run.
         EXPECT_NE(std::stoul(o.attribs[0], nullptr, 16) & 0x2u, 0u) << "hidden attribute lost";
         expect_opened(o, windows_path(c.data()) + kTail, c.opener());
       }},
      {"read_only_file",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.primary().parent_path());
         write_file(c.primary(), "old");
         s.before.push_back("readonly " + windows_path(c.primary()));
       },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_EQ(read_file(c.primary()), "old") << "a read-only file was written";
         expect_fallback(c, o);
       }},
      {"arguments_ignored",
       [](const CaseDir&, Setup& s) { s.args = R"(--help /? "x y" \\server\q "" -- LocalAppData=C:\x)"; },
       expect_primary},
      {"other_rundll32_in_current_directory",
       [](const CaseDir& c, Setup&) { fs::copy_file(c.opener(), c.cwd() / "rundll32.exe"); }, expect_primary_unopened},
      {"other_rundll32_in_current_directory_ignored",
       [](const CaseDir& c, Setup& s) {
         // A copy is a different file even though its bytes are equal. Without the variable set
         // below, the same copy keeps the page from being opened, as the case before this one
         // expects; a hard link to the PATH recorder, in the next case, does not.
         fs::copy_file(c.opener(), c.cwd() / "rundll32.exe");
         // Windows looks at whether this variable exists, not at its value. With it set, the
         // current directory is left out of the program search, and the recorder on PATH is
         // expected to run.
         s.set("NoDefaultCurrentDirectoryInExePath", "");
       },
       expect_primary},
      {"same_rundll32_in_current_directory",
       [](const CaseDir& c, Setup&) { fs::create_hard_link(c.opener(), c.cwd() / "rundll32.exe"); }, expect_primary},
      {"no_rundll32",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.dir / "empty");
         s.set("PATH", windows_path(c.dir / "empty"));
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_written(o, c.primary());
         expect_not_opened(o);
       }},
      {"relative_path_entry",
       [](const CaseDir& c, Setup& s) {
         s.cwd = windows_path(c.dir);
         s.set("PATH", "bin");
       },
       expect_primary_unopened},
      {"quoted_path_entry",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.dir / "odd;dir");
         fs::copy_file(c.opener(), c.dir / "odd;dir" / "rundll32.exe");
         fs::create_directories(c.dir / "empty");
         // The folder's name contains the list separator, so only the quotes hold it together;
         // split at each semicolon it would fall into two useless pieces. The empty entry in front
         // and the folder without a program behind it must not disturb the search.
         s.set("PATH", ";\"" + windows_path(c.dir / "odd;dir") + "\";" + windows_path(c.dir / "empty"));
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_opened(o, windows_path(c.data()) + kTail, c.dir / "odd;dir" / "rundll32.exe");
       }},
      {"pathext_upper_case", [](const CaseDir&, Setup& s) { s.set("PATHEXT", ".BAT;.EXE"); }, expect_primary},
      {"pathext_without_exe", [](const CaseDir&, Setup& s) { s.set("PATHEXT", ".BAT;.CMD"); }, expect_primary_unopened},
      {"two_at_once", [](const CaseDir&, Setup& s) { s.copies = 2; },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_EQ(o.exits.size(), 2u);
         expect_page_written(o, c.primary());
         ASSERT_EQ(o.records.size(), 2u) << "each launcher opens the page once";
         for (const Record& r : o.records) {
           EXPECT_EQ(r.at("cmdline"), windows_opener_line(windows_path(c.data()) + kTail));
         }
       }},
      {"relative_local_app_data", [](const CaseDir&, Setup& s) { s.set("LocalAppData", "rel\\data"); },
       [](const CaseDir& c, const Outcome& o) {
         // Treated as not available: the temporary folder's subfolders, nothing below the current directory.
         expect_in_temp(c, o);
         EXPECT_FALSE(fs::exists(c.cwd() / "rel"));
       }},
      {"dot_dot_local_app_data",
       [](const CaseDir& c, Setup& s) {
         // Step by step: x\.. and y\.. cancel out, the next .. leaves the data folder, and data\.
         // enters it again, so the ordinary path is expected. x and y do not exist, and the checks
         // below make sure that resolving the path did not create them.
         s.set("LocalAppData", windows_path(c.data()) + "\\x\\..\\y\\..\\..\\data\\.");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         EXPECT_FALSE(fs::exists(c.data() / "x"));
         EXPECT_FALSE(fs::exists(c.data() / "y"));
       }},
      {"unwritable_local_app_data", [](const CaseDir&, Setup& s) { s.set("LocalAppData", "Z:\\proc\\1"); },
       [](const CaseDir& c, const Outcome& o) {
         // Z:\proc\1 is the host's /proc/1, where no folder can be created. The path is well
         // formed, so the fallback is expected here and not the temporary folder.
         EXPECT_FALSE(fs::exists("/proc/1/Vellquin"));
         expect_fallback(c, o);
       }},
  };
}

// ---- The session -----------------------------------------------------------

class Session {
 public:
  // The first test to call this runs the whole Wine session for all cases, even if only one test
  // was selected; later calls reuse the results.
  static Session& get() {
    static Session s;
    return s;
  }
  const Outcome& outcome(const std::string& name) const { return outcomes_.at(name); }
  const CaseDir& dir(const std::string& name) const { return dirs_.at(name); }
  std::string failure;

 private:
  Session() {
    // An exception leaving the constructor would leave the static uninitialised, and every
    // following test would start the session anew. Keeping the message instead lets each test fail
    // at once on `failure`.
    try {
      run();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }

  // The order matters: every case is arranged and scripted first, which also fills g_drives; then
  // the drive links are made, Wine runs once over the whole script, and last the starter's answers
  // and the recorders' files are sorted into one Outcome per case.
  void run() {
    const auto& p = paths();
    const fs::path root = p.work / "launcher";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string launcher = windows_path(p.win_dir / "VQL_Constants_Units_SigFigs.exe");

    std::string script;
    std::map<std::string, std::set<fs::path>> before;
    for (const WineCase& wc : cases()) {
      const CaseDir c{root / wc.name, "rundll32.exe"};
      c.create(p.win_dir / "rundll32.exe");
      Setup s;
      s.exe = launcher;
      s.cwd = windows_path(c.cwd());
      s.set("SystemRoot", "C:\\windows");
      s.set("LocalAppData", windows_path(c.data()));
      s.set("TMP", windows_path(c.tmp()));
      s.set("TEMP", windows_path(c.tmp()));
      s.set("PATH", windows_path(c.bin()));
      s.set("VQL_RECORD", windows_path(c.rec()));
      // Called after the defaults are set, so that a case can replace or unset them, and before
      // the script lines are written from the result.
      wc.arrange(c, s);

      script += "case " + wc.name + "\n";
      for (const auto& [name, value] : s.env) script += "env " + name + "=" + value + "\n";
      script += "cwd " + s.cwd + "\n";
      if (!s.args.empty()) script += "args " + s.args + "\n";
      if (s.probe) script += "probe " + windows_path(root / ("probe-" + wc.name + ".txt")) + "\n";
      for (const std::string& line : s.before) script += line + "\n";
      script += "run " + std::to_string(s.copies) + " " + s.exe + "\n";
      for (const std::string& line : s.after) script += line + "\n";

      // Taken after arrange, so files that a case puts in place itself do not count as new after
      // the run.
      before[wc.name] = c.files();
      dirs_.emplace(wc.name, c);
      // Also creates the entry that the parser below looks up with at(), so an answer for an
      // unknown case name throws and ends up in `failure`.
      outcomes_[wc.name].settled = true;  // until the starter says otherwise
    }

    // Drive letters for the cases that asked for one.
    const fs::path dosdevices = p.prefix / "dosdevices";
    for (const auto& [letter, target] : g_drives) {
      const fs::path link = dosdevices / (std::string(1, letter) + ":");
      // A link left in the prefix by an earlier run would make the creation fail. remove() takes
      // away the link itself, not the folder it points to, and a missing link is no error.
      fs::remove(link);
      fs::create_directory_symlink(target, link);
    }

    write_file(root / "script.txt", script);
    const int rc = vql::wine::run_wine(
        p, {windows_path(p.win_dir / "starter.exe"), windows_path(root / "script.txt"), windows_path(root / "out.txt")},
        root / "wine.log");
    if (rc != 0) throw std::runtime_error("starter.exe exited with " + std::to_string(rc) + "; see wine.log");

    std::istringstream lines(read_file(root / "out.txt"));
    std::string kind, name, value;
    // Each line is a kind, a case name and the rest as value: "exit plain 0" gives "exit", "plain"
    // and, after the one separating space is dropped, "0". The value may hold further spaces.
    while (lines >> kind >> name) {
      std::getline(lines, value);
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      Outcome& o = outcomes_.at(name);
      // A non-numeric exit or output value makes the conversion throw, which fails the session.
      // Zero output and "settled yes" leave no trace, and a kind not known here is kept as an
      // error of its case.
      if (kind == "exit") o.exits.push_back(std::stoi(value));
      else if (kind == "output" && std::stol(value) != 0) o.output += value + " bytes\n";  // only the count is known
      else if (kind == "settled" && value != "yes") o.settled = false;
      else if (kind == "attrib") o.attribs.push_back(value);
      else if (kind != "output" && kind != "settled") o.errors.push_back(kind + " " + value);
    }

    for (auto& [n, o] : outcomes_) {
      const CaseDir& c = dirs_.at(n);
      o.records = read_records(c.rec());
      o.new_files = c.files_added_since(before[n]);
    }
  }

  std::map<std::string, Outcome> outcomes_;
  std::map<std::string, CaseDir> dirs_;
};

class WineLauncher : public ::testing::TestWithParam<WineCase> {};

TEST_P(WineLauncher, Case) {
  const Session& s = Session::get();
  ASSERT_EQ(s.failure, "");
  const WineCase& wc = GetParam();
  const Outcome& o = s.outcome(wc.name);
  expect_ran_cleanly(o);
  // A fatal failure inside expect_ran_cleanly only returns from that helper, so the test has to
  // stop here itself before the case's own check looks at an incomplete outcome.
  if (::testing::Test::HasFatalFailure()) return;
  wc.check(s.dir(wc.name), o);
}

// This calls cases() a second time, so the check functions belong to other objects than the
// arrange functions Session::run called. Nothing can pass between the two through captures; a
// check has to work its paths out again from the CaseDir and finds its outcome by name.
INSTANTIATE_TEST_SUITE_P(Cases, WineLauncher, ::testing::ValuesIn(cases()), kCaseName);

}  // namespace

// The real VQL_Constants_Units_SigFigs.exe under Wine. Every case gets its own
// folders, an exact Windows environment block and current directory (set by the
// tests' starter.exe, because Wine would otherwise fill LocalAppData, PATH and
// the temporary folder from its own profile), and the tests' recorder named
// rundll32.exe, which writes down the command line it was started with. All
// cases run in one Wine session; each is then checked on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "wine_session.hpp"

namespace {

namespace fs = std::filesystem;
using vql::wine::read_file;
using vql::wine::windows_path;
using vql::wine::write_file;

const std::string kFile = "VQL_Constants_Units_SigFigs.html";
const std::string kTail = "\\Vellquin\\ConstantsUnitsSigFigs\\" + kFile;

vql::wine::Paths& paths() {
  static vql::wine::Paths p;
  return p;
}

std::string page() {
  static const std::string bytes = read_file(paths().page);
  return bytes;
}

fs::path primary_under(const fs::path& base) { return base / "Vellquin" / "ConstantsUnitsSigFigs" / kFile; }

std::string opener_line(const std::string& windows_page_path) {
  const bool space = windows_page_path.find(' ') != std::string::npos;
  return "rundll32 url.dll,FileProtocolHandler " + (space ? "\"" + windows_page_path + "\"" : windows_page_path);
}

// One case's folders: data (LocalAppData by default), tmp (TMP and TEMP), bin
// (PATH, holding the recorder), rec (where recordings land), cwd.
struct CaseDir {
  std::string name;
  fs::path dir;
  fs::path data() const { return dir / "data"; }
  fs::path tmp() const { return dir / "tmp"; }
  fs::path bin() const { return dir / "bin"; }
  fs::path rec() const { return dir / "rec"; }
  fs::path cwd() const { return dir / "cwd"; }
  fs::path recorder() const { return bin() / "rundll32.exe"; }
  fs::path primary() const { return primary_under(data()); }
  fs::path fallback() const { return tmp() / kFile; }
};

struct Setup {
  std::vector<std::pair<std::string, std::string>> env;
  std::string cwd;
  std::string args;
  std::vector<std::string> before, after;  // extra starter commands around the run
  int copies = 1;
  std::string exe;
  bool probe = false;

  void set(const std::string& name, const std::string& value) {
    unset(name);
    env.emplace_back(name, value);
  }
  void unset(const std::string& name) {
    env.erase(std::remove_if(env.begin(), env.end(), [&](const auto& v) { return v.first == name; }), env.end());
  }
};

struct Record {
  std::map<std::string, std::string> fields;  // cmdline, module, startup, std, probe
};

struct Outcome {
  std::vector<int> exits;
  std::vector<long> outputs;
  std::vector<std::string> settled;
  std::vector<std::string> attribs;
  std::vector<std::string> errors;
  std::vector<Record> records;
  std::set<fs::path> new_files;  // files that appeared in the case's folder (recordings aside)
};

struct WineCase {
  std::string name;
  std::function<void(const CaseDir&, Setup&)> arrange;
  std::function<void(const CaseDir&, const Outcome&)> check;
};

void PrintTo(const WineCase& c, std::ostream* os) { *os << c.name; }

// Drive letters that cases map to folders of their own (prefix/dosdevices).
std::map<char, fs::path> g_drives;

void map_drive(char letter, const fs::path& target) {
  fs::create_directories(target);
  g_drives[letter] = target;
}

// ---- Checks shared by the cases ----------------------------------------------

void expect_page_at(const fs::path& p) {
  ASSERT_TRUE(fs::is_regular_file(p)) << p;
  EXPECT_TRUE(read_file(p) == page()) << "the bytes at " << p << " differ from the page artefact";
}

void expect_only_new_files(const Outcome& o, std::set<fs::path> expected) {
  EXPECT_EQ(o.new_files, expected);
}

void expect_opened(const CaseDir& c, const Outcome& o, const std::string& windows_page_path,
                   const fs::path& program) {
  ASSERT_EQ(o.records.size(), 1u) << "the opener should have run once";
  const auto& f = o.records[0].fields;
  EXPECT_EQ(f.at("cmdline"), opener_line(windows_page_path));
  EXPECT_EQ(f.at("module"), windows_path(program));
  EXPECT_EQ(f.at("startup"), "101 0") << "STARTF_USESHOWWINDOW|STARTF_USESTDHANDLES, SW_HIDE";
  EXPECT_EQ(f.at("std"), "2 2 2") << "standard handles on the NUL device";
  (void)c;
}

void expect_not_opened(const Outcome& o) { EXPECT_TRUE(o.records.empty()) << "no opener should have run"; }

// The ordinary outcome: the page at LocalAppData's path, opened with the PATH recorder.
void expect_primary(const CaseDir& c, const Outcome& o) {
  expect_page_at(c.primary());
  expect_only_new_files(o, {c.primary()});
  expect_opened(c, o, windows_path(c.data()) + kTail, c.recorder());
}

void expect_fallback(const CaseDir& c, const Outcome& o) {
  expect_page_at(c.fallback());
  expect_opened(c, o, windows_path(c.fallback()), c.recorder());
}

// ---- The cases ---------------------------------------------------------------

std::vector<WineCase> cases() {
  return {
      {"plain",
       [](const CaseDir&, Setup& s) { s.probe = true; },
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         if (!o.records.empty()) {
           EXPECT_EQ(o.records[0].fields.at("probe"), "none") << "a handle leaked";
         }
       }},
      {"probe_control",  // the probe is seen when it is inherited, so "none" above means something
       [](const CaseDir& c, Setup& s) {
         s.probe = true;
         s.exe = windows_path(c.recorder());
       },
       [](const CaseDir&, const Outcome& o) {
         ASSERT_EQ(o.records.size(), 1u);
         EXPECT_NE(o.records[0].fields.at("probe").find("probe-probe_control.txt"), std::string::npos);
       }},
      {"drive_d",
       [](const CaseDir& c, Setup& s) {
         map_drive('d', c.dir / "drive");
         fs::create_directories(c.dir / "drive" / "Data");
         s.set("LocalAppData", "D:\\Data");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.dir / "drive" / "Data"));
         expect_only_new_files(o, {primary_under(c.dir / "drive" / "Data")});
         ASSERT_EQ(o.records.size(), 1u);
         EXPECT_EQ(o.records[0].fields.at("cmdline"),
                   "rundll32 url.dll,FileProtocolHandler "
                   "D:\\Data\\Vellquin\\ConstantsUnitsSigFigs\\VQL_Constants_Units_SigFigs.html");
       }},
      {"trailing_backslash",
       [](const CaseDir& c, Setup& s) {
         map_drive('e', c.dir / "drive");
         fs::create_directories(c.dir / "drive" / "Data");
         s.set("LocalAppData", "E:\\Data\\");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.dir / "drive" / "Data"));
         expect_only_new_files(o, {primary_under(c.dir / "drive" / "Data")});
         expect_opened(c, o, "E:\\Data" + kTail, c.recorder());
       }},
      {"forward_slashes",
       [](const CaseDir& c, Setup& s) {
         map_drive('f', c.dir / "drive");
         fs::create_directories(c.dir / "drive" / "Data");
         s.set("LocalAppData", "F:/Data");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.dir / "drive" / "Data"));
         expect_opened(c, o, "F:\\Data" + kTail, c.recorder());
       }},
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
         EXPECT_EQ(o.records[0].fields.at("cmdline"),
                   "rundll32 url.dll,FileProtocolHandler \"H:\\Users\\Lab User\\AppData\\Local\\Vellquin\\"
                   "ConstantsUnitsSigFigs\\VQL_Constants_Units_SigFigs.html\"");
       }},
      {"unicode",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.dir / "Donn\xc3\xa9""es Zo\xc3\xab \xe6\x95\xb0\xe6\x8d\xae");
         s.set("LocalAppData", windows_path(c.dir / "Donn\xc3\xa9""es Zo\xc3\xab \xe6\x95\xb0\xe6\x8d\xae"));
       },
       [](const CaseDir& c, const Outcome& o) {
         const fs::path base = c.dir / "Donn\xc3\xa9""es Zo\xc3\xab \xe6\x95\xb0\xe6\x8d\xae";
         expect_page_at(primary_under(base));
         expect_only_new_files(o, {primary_under(base)});
         expect_opened(c, o, windows_path(base) + kTail, c.recorder());
       }},
      {"unset",
       [](const CaseDir&, Setup& s) { s.unset("LocalAppData"); },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.tmp()));
         expect_only_new_files(o, {primary_under(c.tmp())});
         expect_opened(c, o, windows_path(c.tmp()) + kTail, c.recorder());
       }},
      {"empty",
       [](const CaseDir&, Setup& s) { s.set("LocalAppData", ""); },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.tmp()));
         expect_only_new_files(o, {primary_under(c.tmp())});
         expect_opened(c, o, windows_path(c.tmp()) + kTail, c.recorder());
       }},
      {"temp_at_drive_root",
       [](const CaseDir& c, Setup& s) {
         map_drive('g', c.dir / "drive");
         s.unset("LocalAppData");
         s.set("TMP", "G:\\");
         s.set("TEMP", "G:\\");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.dir / "drive"));
         expect_opened(c, o, "G:" + kTail, c.recorder());
       }},
      {"folder_in_the_way",
       [](const CaseDir& c, Setup&) { fs::create_directories(c.primary()); },
       [](const CaseDir& c, const Outcome& o) {
         expect_fallback(c, o);
         expect_only_new_files(o, {c.fallback()});
       }},
      {"page_folder_blocked_by_a_file",
       [](const CaseDir& c, Setup&) { write_file(c.data() / "Vellquin", "in the way"); },
       [](const CaseDir& c, const Outcome& o) {
         expect_fallback(c, o);
         expect_only_new_files(o, {c.fallback()});
       }},
      {"hidden_longer_file",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.primary().parent_path());
         write_file(c.primary(), std::string(page().size() * 3 + 17, 'x'));
         s.before.push_back("hide " + windows_path(c.primary()));
         s.after.push_back("attrib " + windows_path(c.primary()));
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         EXPECT_EQ(fs::file_size(c.primary()), page().size());
         ASSERT_EQ(o.attribs.size(), 1u);
         EXPECT_NE(std::stoul(o.attribs[0], nullptr, 16) & 0x2u, 0u) << "hidden attribute lost";
         expect_opened(c, o, windows_path(c.data()) + kTail, c.recorder());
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
         expect_only_new_files(o, {c.fallback()});
       }},
      {"arguments_ignored",
       [](const CaseDir&, Setup& s) { s.args = R"(--help /? "x y" \\server\q "" -- LocalAppData=C:\x)"; },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"other_rundll32_in_current_directory",
       [](const CaseDir& c, Setup&) { fs::copy_file(c.recorder(), c.cwd() / "rundll32.exe"); },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_not_opened(o);
       }},
      {"other_rundll32_in_current_directory_ignored",
       [](const CaseDir& c, Setup& s) {
         fs::copy_file(c.recorder(), c.cwd() / "rundll32.exe");
         s.set("NoDefaultCurrentDirectoryInExePath", "");
       },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"same_rundll32_in_current_directory",
       [](const CaseDir& c, Setup&) { fs::create_hard_link(c.recorder(), c.cwd() / "rundll32.exe"); },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"no_rundll32",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.dir / "empty");
         s.set("PATH", windows_path(c.dir / "empty"));
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_only_new_files(o, {c.primary()});
         expect_not_opened(o);
       }},
      {"relative_path_entry",
       [](const CaseDir& c, Setup& s) {
         s.cwd = windows_path(c.dir);
         s.set("PATH", "bin");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_not_opened(o);
       }},
      {"quoted_path_entry",
       [](const CaseDir& c, Setup& s) {
         fs::create_directories(c.dir / "odd;dir");
         fs::copy_file(c.recorder(), c.dir / "odd;dir" / "rundll32.exe");
         fs::create_directories(c.dir / "empty");
         s.set("PATH", ";\"" + windows_path(c.dir / "odd;dir") + "\";" + windows_path(c.dir / "empty"));
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_opened(c, o, windows_path(c.data()) + kTail, c.dir / "odd;dir" / "rundll32.exe");
       }},
      {"pathext_upper_case",
       [](const CaseDir&, Setup& s) { s.set("PATHEXT", ".BAT;.EXE"); },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"pathext_without_exe",
       [](const CaseDir&, Setup& s) { s.set("PATHEXT", ".BAT;.CMD"); },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_not_opened(o);
       }},
      {"two_at_once",
       [](const CaseDir&, Setup& s) { s.copies = 2; },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_EQ(o.exits.size(), 2u);
         expect_page_at(c.primary());
         expect_only_new_files(o, {c.primary()});
         ASSERT_EQ(o.records.size(), 2u) << "each launcher opens the page once";
         for (const Record& r : o.records) {
           EXPECT_EQ(r.fields.at("cmdline"), opener_line(windows_path(c.data()) + kTail));
         }
       }},
      {"relative_local_app_data",
       [](const CaseDir&, Setup& s) { s.set("LocalAppData", "rel\\data"); },
       [](const CaseDir& c, const Outcome& o) {
         // Treated as not available: the temporary folder's subfolders, nothing below the current directory.
         expect_page_at(primary_under(c.tmp()));
         expect_only_new_files(o, {primary_under(c.tmp())});
         EXPECT_FALSE(fs::exists(c.cwd() / "rel"));
         expect_opened(c, o, windows_path(c.tmp()) + kTail, c.recorder());
       }},
      {"dot_dot_local_app_data",
       [](const CaseDir& c, Setup& s) {
         s.set("LocalAppData", windows_path(c.data()) + "\\x\\..\\y\\..\\..\\data\\.");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         EXPECT_FALSE(fs::exists(c.data() / "x"));
         EXPECT_FALSE(fs::exists(c.data() / "y"));
       }},
      {"unwritable_local_app_data",
       [](const CaseDir&, Setup& s) { s.set("LocalAppData", "Z:\\proc\\1"); },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_FALSE(fs::exists("/proc/1/Vellquin"));
         expect_fallback(c, o);
         expect_only_new_files(o, {c.fallback()});
       }},
  };
}

// ---- The session -----------------------------------------------------------

std::set<fs::path> files_under(const fs::path& dir, const fs::path& skip) {
  std::set<fs::path> out;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_directory()) out.insert(it->path());
  }
  return out;
}

class Session {
 public:
  static Session& get() {
    static Session s;
    return s;
  }
  const Outcome& outcome(const std::string& name) const { return outcomes_.at(name); }
  const CaseDir& dir(const std::string& name) const { return dirs_.at(name); }
  std::string failure;

 private:
  Session() {
    try {
      run();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }

  void run() {
    const auto& p = paths();
    const fs::path root = p.work / "launcher";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string launcher = windows_path(p.win_dir / "VQL_Constants_Units_SigFigs.exe");

    std::string script;
    std::map<std::string, std::set<fs::path>> before;
    for (const WineCase& wc : cases()) {
      CaseDir c{wc.name, root / wc.name};
      for (const fs::path& d : {c.data(), c.tmp(), c.bin(), c.rec(), c.cwd()}) fs::create_directories(d);
      fs::copy_file(p.win_dir / "rundll32.exe", c.recorder());
      Setup s;
      s.exe = launcher;
      s.cwd = windows_path(c.cwd());
      s.set("SystemRoot", "C:\\windows");
      s.set("LocalAppData", windows_path(c.data()));
      s.set("TMP", windows_path(c.tmp()));
      s.set("TEMP", windows_path(c.tmp()));
      s.set("PATH", windows_path(c.bin()));
      s.set("VQL_RECORD", windows_path(c.rec()));
      wc.arrange(c, s);

      script += "case " + wc.name + "\n";
      for (const auto& [name, value] : s.env) script += "env " + name + "=" + value + "\n";
      script += "cwd " + s.cwd + "\n";
      if (!s.args.empty()) script += "args " + s.args + "\n";
      if (s.probe) script += "probe " + windows_path(root / ("probe-" + wc.name + ".txt")) + "\n";
      for (const std::string& line : s.before) script += line + "\n";
      script += "run " + std::to_string(s.copies) + " " + s.exe + "\n";
      for (const std::string& line : s.after) script += line + "\n";

      before[wc.name] = files_under(c.dir, c.rec());
      dirs_.emplace(wc.name, c);
      outcomes_[wc.name];
    }

    // Drive letters for the cases that asked for one.
    const fs::path dosdevices = p.prefix / "dosdevices";
    for (const auto& [letter, target] : g_drives) {
      const fs::path link = dosdevices / (std::string(1, letter) + ":");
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
    while (lines >> kind >> name) {
      std::getline(lines, value);
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      Outcome& o = outcomes_.at(name);
      if (kind == "exit") o.exits.push_back(std::stoi(value));
      else if (kind == "output") o.outputs.push_back(std::stol(value));
      else if (kind == "settled") o.settled.push_back(value);
      else if (kind == "attrib") o.attribs.push_back(value);
      else o.errors.push_back(kind + " " + value);
    }

    for (auto& [n, o] : outcomes_) {
      const CaseDir& c = dirs_.at(n);
      for (const auto& entry : fs::directory_iterator(c.rec())) {
        if (entry.path().extension() != ".txt") continue;
        Record r;
        std::istringstream rec(read_file(entry.path()));
        std::string line;
        while (std::getline(rec, line)) {
          const auto gap = line.find(' ');
          r.fields[line.substr(0, gap)] = gap == std::string::npos ? "" : line.substr(gap + 1);
        }
        o.records.push_back(r);
      }
      const std::set<fs::path> after = files_under(c.dir, c.rec());
      for (const fs::path& f : after) {
        if (!before[n].contains(f)) o.new_files.insert(f);
      }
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
  EXPECT_TRUE(o.errors.empty()) << ::testing::PrintToString(o.errors);
  ASSERT_FALSE(o.exits.empty()) << "the program did not run";
  for (int code : o.exits) EXPECT_EQ(code, 0) << "exit status";
  for (long bytes : o.outputs) EXPECT_EQ(bytes, 0) << "the program printed something";
  for (const std::string& settled : o.settled) EXPECT_EQ(settled, "yes") << "a started process did not end";
  wc.check(s.dir(wc.name), o);
}

INSTANTIATE_TEST_SUITE_P(Cases, WineLauncher, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<WineCase>& param_info) { return param_info.param.name; });

}  // namespace

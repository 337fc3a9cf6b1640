// The host launcher (vql-launcher) run for real. Each case gets its own folders
// for LocalAppData, XDG_DATA_HOME, HOME and TMPDIR, an exact environment, and the
// tests' recorder as xdg-open on PATH. The test process is a child subreaper, so
// it can wait for the detached opener too and never misses a late recording.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kFile = "VQL_Constants_Units_SigFigs.html";

std::string need_env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') throw std::runtime_error(std::string("missing environment variable ") + name);
  return v;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

const std::string& page() {
  static const std::string bytes = read_file(need_env("VQL_PAGE"));
  return bytes;
}

fs::path primary_under(const fs::path& base) { return base / "Vellquin" / "ConstantsUnitsSigFigs" / kFile; }

unsigned mode_of(const fs::path& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return 0;
  return static_cast<unsigned>(st.st_mode) & 07777u;
}

struct CaseDir {
  fs::path dir;
  fs::path data() const { return dir / "data"; }
  fs::path xdg() const { return dir / "xdg"; }
  fs::path home() const { return dir / "home"; }
  fs::path tmp() const { return dir / "tmp"; }
  fs::path bin() const { return dir / "bin"; }
  fs::path rec() const { return dir / "rec"; }
  fs::path cwd() const { return dir / "cwd"; }
  fs::path opener() const { return bin() / "xdg-open"; }
  fs::path primary() const { return primary_under(data()); }
  fs::path fallback() const { return tmp() / kFile; }
};

struct Launch {
  std::map<std::string, std::string> env;
  fs::path cwd;
  std::vector<std::string> args;
  int copies = 1;
  mode_t umask = 022;
  bool close_standard_streams = false;
};

struct Record {
  std::vector<std::string> args;
  std::string exe;
  std::map<int, std::string> fds;
  std::string session;
};

struct Outcome {
  std::vector<int> statuses;  // raw wait statuses
  std::string output;         // standard output and error together
  bool settled = false;       // every descendant ended in time
  bool timed_out = false;     // a launcher had to be killed
  std::vector<Record> records;
  std::set<fs::path> new_files;
};

struct HostCase {
  std::string name;
  std::function<void(const CaseDir&, Launch&)> arrange;
  std::function<void(const CaseDir&, const Outcome&)> check;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

// ---- Running -------------------------------------------------------------------

std::set<fs::path> files_under(const fs::path& dir, const fs::path& skip) {
  std::set<fs::path> out;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_directory() || it->is_symlink()) out.insert(it->path());
  }
  return out;
}

Outcome launch(const CaseDir& c, const Launch& s) {
  const std::string launcher = need_env("VQL_LAUNCHER");
  std::vector<std::string> env_text;
  for (const auto& [k, v] : s.env) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& v : env_text) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_text = {launcher};
  argv_text.insert(argv_text.end(), s.args.begin(), s.args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out_pipe[2], gate[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(gate, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // A descriptor the launcher inherits (not close-on-exec); the opener must not get it.
  const int extra = ::open(c.dir.c_str(), O_RDONLY | O_DIRECTORY);

  std::vector<pid_t> pids;
  for (int i = 0; i < s.copies; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      char go;
      ::close(gate[1]);
      while (::read(gate[0], &go, 1) < 0 && errno == EINTR) {
      }
      ::umask(s.umask);
      if (::chdir(s.cwd.c_str()) != 0) ::_exit(121);
      if (s.close_standard_streams) {
        ::close(0);
        ::close(1);
        ::close(2);
      } else {
        const int null_fd = ::open("/dev/null", O_RDONLY);
        ::dup2(null_fd, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(out_pipe[1], 2);
      }
      ::dup2(extra, 9);  // fd 9 stays open across exec
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(122);
    }
    pids.push_back(pid);
  }
  ::close(extra);
  ::close(out_pipe[1]);
  ::close(gate[0]);
  ::close(gate[1]);  // every copy starts now

  // The launchers must finish on their own: past the deadline they are killed and
  // the case fails (a launcher that blocks, on a FIFO say, shows up here).
  Outcome o;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto remaining_ms = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
  };
  char buf[4096];
  pollfd pfd{out_pipe[0], POLLIN, 0};
  while (remaining_ms() > 0) {
    const int r = ::poll(&pfd, 1, remaining_ms());
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    const ssize_t n = ::read(out_pipe[0], buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    o.output.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out_pipe[0]);
  for (pid_t pid : pids) {
    int status = -1;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (remaining_ms() == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        o.timed_out = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    o.statuses.push_back(status);
  }
  // The openers were detached; as the subreaper we are their parent now.
  const auto settle_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < settle_deadline) {
    int status;
    const pid_t r = ::waitpid(-1, &status, WNOHANG);
    if (r < 0 && errno == ECHILD) {
      o.settled = true;
      break;
    }
    if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  for (const auto& entry : fs::directory_iterator(c.rec())) {
    if (entry.path().extension() != ".txt") continue;
    Record r;
    std::istringstream in(read_file(entry.path()));
    std::string line;
    while (std::getline(in, line)) {
      const auto gap = line.find(' ');
      const std::string key = line.substr(0, gap), value = line.substr(gap + 1);
      if (key == "arg") r.args.push_back(value);
      else if (key == "exe") r.exe = value;
      else if (key == "session") r.session = value;
      else if (key == "fd") r.fds[std::stoi(value.substr(0, value.find(' ')))] = value.substr(value.find(' ') + 1);
    }
    o.records.push_back(r);
  }
  return o;
}

// ---- Checks --------------------------------------------------------------------

void expect_page_at(const fs::path& p) {
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << p;
  EXPECT_TRUE(read_file(p) == page()) << "the bytes at " << p << " differ from the page artefact";
}

void expect_opened(const Outcome& o, const fs::path& page_path, const fs::path& program) {
  ASSERT_EQ(o.records.size(), 1u) << "the opener should have run once";
  const Record& r = o.records[0];
  EXPECT_EQ(r.args, (std::vector<std::string>{"xdg-open", page_path.string()}));
  EXPECT_EQ(r.exe, fs::canonical(program).string());
  EXPECT_EQ(r.fds, (std::map<int, std::string>{{0, "/dev/null"}, {1, "/dev/null"}, {2, "/dev/null"}}))
      << "standard streams on /dev/null and nothing else inherited";
  EXPECT_EQ(r.session, "own") << "the opener is detached into a session of its own";
}

void expect_not_opened(const Outcome& o) { EXPECT_TRUE(o.records.empty()) << "no opener should have run"; }

void expect_primary(const CaseDir& c, const Outcome& o) {
  expect_page_at(c.primary());
  EXPECT_EQ(o.new_files, std::set<fs::path>{c.primary()});
  expect_opened(o, c.primary(), c.opener());
}

void expect_fallback(const CaseDir& c, const Outcome& o) {
  expect_page_at(c.fallback());
  EXPECT_EQ(o.new_files, std::set<fs::path>{c.fallback()});
  expect_opened(o, c.fallback(), c.opener());
}

// ---- The cases -----------------------------------------------------------------

std::vector<HostCase> cases() {
  return {
      {"local_app_data", [](const CaseDir&, Launch&) {},
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         EXPECT_EQ(mode_of(c.primary()), 0644u);
         EXPECT_EQ(mode_of(c.data() / "Vellquin"), 0755u);
         EXPECT_EQ(mode_of(c.primary().parent_path()), 0755u);
       }},
      {"modes_asked_for", [](const CaseDir&, Launch& s) { s.umask = 0; },
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         EXPECT_EQ(mode_of(c.primary()), 0644u);
         EXPECT_EQ(mode_of(c.data() / "Vellquin"), 0755u);
         EXPECT_EQ(mode_of(c.primary().parent_path()), 0755u);
       }},
      {"xdg_data_home", [](const CaseDir&, Launch& s) { s.env.erase("LocalAppData"); },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.xdg()));
         expect_opened(o, primary_under(c.xdg()), c.opener());
       }},
      {"empty_local_app_data", [](const CaseDir&, Launch& s) { s.env["LocalAppData"] = ""; },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.xdg()));
         EXPECT_EQ(o.new_files, std::set<fs::path>{primary_under(c.xdg())});
       }},
      {"relative_local_app_data", [](const CaseDir&, Launch& s) { s.env["LocalAppData"] = "rel/data"; },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.xdg()));
         EXPECT_EQ(o.new_files, std::set<fs::path>{primary_under(c.xdg())});
         EXPECT_FALSE(fs::exists(c.cwd() / "rel"));
       }},
      {"home",
       [](const CaseDir&, Launch& s) {
         s.env.erase("LocalAppData");
         s.env.erase("XDG_DATA_HOME");
       },
       [](const CaseDir& c, const Outcome& o) {
         const fs::path p = primary_under(c.home() / ".local" / "share");
         expect_page_at(p);
         expect_opened(o, p, c.opener());
       }},
      {"relative_xdg_data_home",
       [](const CaseDir&, Launch& s) {
         s.env.erase("LocalAppData");
         s.env["XDG_DATA_HOME"] = "xdg";
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.home() / ".local" / "share"));
         EXPECT_FALSE(fs::exists(c.cwd() / "xdg"));
         EXPECT_EQ(o.new_files.size(), 1u);
       }},
      {"temporary_folder",
       [](const CaseDir&, Launch& s) {
         s.env.erase("LocalAppData");
         s.env.erase("XDG_DATA_HOME");
         s.env.erase("HOME");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.tmp()));
         EXPECT_EQ(o.new_files, std::set<fs::path>{primary_under(c.tmp())});
         expect_opened(o, primary_under(c.tmp()), c.opener());
       }},
      {"folder_in_the_way", [](const CaseDir& c, Launch&) { fs::create_directories(c.primary()); },
       [](const CaseDir& c, const Outcome& o) { expect_fallback(c, o); }},
      {"page_folder_blocked_by_a_file",
       [](const CaseDir& c, Launch&) { write_file(c.data() / "Vellquin", "in the way"); },
       [](const CaseDir& c, const Outcome& o) { expect_fallback(c, o); }},
      {"unwritable_local_app_data", [](const CaseDir&, Launch& s) { s.env["LocalAppData"] = "/proc/1"; },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_FALSE(fs::exists("/proc/1/Vellquin"));
         expect_fallback(c, o);
       }},
      {"longer_file_cut_in_place",
       [](const CaseDir& c, Launch&) {
         fs::create_directories(c.primary().parent_path());
         write_file(c.primary(), std::string(page().size() * 3 + 17, 'x'));
         fs::permissions(c.primary(), fs::perms::owner_read | fs::perms::owner_write);
         fs::create_hard_link(c.primary(), c.dir / "second-name");
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         // The same file, cut and rewritten: its other name sees the page, its mode stays.
         EXPECT_TRUE(read_file(c.dir / "second-name") == page());
         EXPECT_EQ(mode_of(c.primary()), 0600u);
         expect_opened(o, c.primary(), c.opener());
       }},
      {"link_at_the_page_path",
       [](const CaseDir& c, Launch&) {
         fs::create_directories(c.primary().parent_path());
         write_file(c.dir / "victim", "keep me");
         fs::create_symlink(c.dir / "victim", c.primary());
       },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_EQ(read_file(c.dir / "victim"), "keep me") << "the link was followed";
         expect_fallback(c, o);
       }},
      {"fifo_at_the_page_path",
       [](const CaseDir& c, Launch&) {
         fs::create_directories(c.primary().parent_path());
         ASSERT_EQ(::mkfifo(c.primary().c_str(), 0644), 0);
       },
       [](const CaseDir& c, const Outcome& o) { expect_fallback(c, o); }},
      {"arguments_ignored",
       [](const CaseDir& c, Launch& s) { s.args = {"--help", "-v", (c.dir / "elsewhere").string(), ""}; },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"opener_only_in_current_directory_or_relative_entries",
       [](const CaseDir& c, Launch& s) {
         fs::copy_file(c.opener(), c.cwd() / "xdg-open");
         fs::create_directories(c.cwd() / "relbin");
         fs::copy_file(c.opener(), c.cwd() / "relbin" / "xdg-open");
         fs::remove(c.opener());
         s.env["PATH"] = "relbin::.:" + c.bin().string();
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_not_opened(o);
       }},
      {"relative_entry_before_the_opener",
       [](const CaseDir& c, Launch& s) {
         fs::copy_file(c.opener(), c.cwd() / "xdg-open");
         s.env["PATH"] = ".:" + c.bin().string();
       },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"folder_named_like_the_opener",
       [](const CaseDir& c, Launch& s) {
         fs::create_directories(c.dir / "first" / "xdg-open");
         s.env["PATH"] = (c.dir / "first").string() + ":" + c.bin().string();
       },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"no_opener",
       [](const CaseDir& c, Launch& s) {
         fs::create_directories(c.dir / "empty");
         s.env["PATH"] = (c.dir / "empty").string();
       },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(c.primary());
         expect_not_opened(o);
       }},
      {"two_at_once", [](const CaseDir&, Launch& s) { s.copies = 2; },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_EQ(o.statuses.size(), 2u);
         expect_page_at(c.primary());
         EXPECT_EQ(o.new_files, std::set<fs::path>{c.primary()});
         ASSERT_EQ(o.records.size(), 2u) << "each launcher opens the page once";
         for (const Record& r : o.records) {
           EXPECT_EQ(r.args, (std::vector<std::string>{"xdg-open", c.primary().string()}));
         }
       }},
      {"dot_dot_local_app_data",
       [](const CaseDir& c, Launch& s) { s.env["LocalAppData"] = c.data().string() + "/x/../y/../../data/."; },
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         EXPECT_FALSE(fs::exists(c.data() / "x"));
       }},
      {"standard_streams_closed", [](const CaseDir&, Launch& s) { s.close_standard_streams = true; },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
  };
}

class HostLauncher : public ::testing::TestWithParam<HostCase> {
 protected:
  static void SetUpTestSuite() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::signal(SIGPIPE, SIG_IGN);
  }
};

TEST_P(HostLauncher, Case) {
  const HostCase& hc = GetParam();
  const CaseDir c{fs::path(need_env("VQL_WORK")) / hc.name};
  fs::remove_all(c.dir);
  for (const fs::path& d : {c.data(), c.xdg(), c.home(), c.tmp(), c.bin(), c.rec(), c.cwd()}) {
    fs::create_directories(d);
  }
  fs::copy_file(need_env("VQL_RECORDER"), c.opener());

  Launch s;
  s.cwd = c.cwd();
  s.env = {{"LocalAppData", c.data().string()}, {"XDG_DATA_HOME", c.xdg().string()},
           {"HOME", c.home().string()},         {"TMPDIR", c.tmp().string()},
           {"PATH", c.bin().string()},          {"VQL_RECORD", c.rec().string()}};
  hc.arrange(c, s);
  if (::testing::Test::HasFatalFailure()) return;
  const std::set<fs::path> before = files_under(c.dir, c.rec());

  Outcome o = launch(c, s);
  for (const fs::path& f : files_under(c.dir, c.rec())) {
    if (!before.contains(f)) o.new_files.insert(f);
  }

  EXPECT_FALSE(o.timed_out) << "the launcher did not exit within 20 s";
  for (int status : o.statuses) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  }
  EXPECT_EQ(o.output, "") << "the launcher printed something";
  EXPECT_TRUE(o.settled) << "a started process did not end";
  hc.check(c, o);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostLauncher, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<HostCase>& param_info) { return param_info.param.name; });

}  // namespace

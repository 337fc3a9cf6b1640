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
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "launcher_harness.hpp"

namespace {

using namespace vql::harness;

unsigned mode_of(const fs::path& p) {
  // lstat reports on the entry itself and does not follow a symbolic link. A path that cannot be
  // read gives 0, which matches none of the modes the checks expect. The mask keeps the permission
  // bits with set-id and sticky, and drops the file type.
  struct stat st = {};
  if (::lstat(p.c_str(), &st) != 0) return 0;
  return static_cast<unsigned>(st.st_mode) & 07777u;
}

// How the launcher is started. The test fills in a working default, and a case's arrange step
// changes what it wants to try.
struct Launch {
  // The complete environment of the launcher. Nothing is added from the test process, so erasing a
  // name here really leaves it unset.
  std::map<std::string, std::string> env;
  fs::path cwd;
  std::vector<std::string> args;
  // Number of launchers started together from the same settings.
  int copies = 1;
  mode_t umask = 022;
  // Starts the launcher with descriptors 0, 1 and 2 closed, so the next files it opens may be
  // given these numbers.
  bool close_standard_streams = false;
};

using HostCase = Case<Launch>;

// ---- Running -------------------------------------------------------------------

Outcome launch(const CaseDir& c, const Launch& s) {
  const std::string launcher = need_env("VQL_LAUNCHER");
  // Owns the text that the pointers in envp refer to. It has to be complete before the pointers
  // are taken and must not change until the children have called execve. All of this is prepared
  // before fork, which leaves little to do in the child.
  std::vector<std::string> env_text;
  for (const auto& [k, v] : s.env) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  envp.reserve(env_text.size() + 1);
  for (std::string& v : env_text) envp.push_back(v.data());
  envp.push_back(nullptr);
  // The launcher's own path is argument zero, and the case's arguments follow it.
  std::vector<std::string> argv_text = {launcher};
  argv_text.insert(argv_text.end(), s.args.begin(), s.args.end());
  std::vector<char*> argv;
  argv.reserve(argv_text.size() + 1);
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  // out_pipe collects what the launchers print. Nothing is ever written to gate; it holds the
  // children back until its write end is closed everywhere.
  int out_pipe[2], gate[2];
  // Close-on-exec keeps these descriptors out of the launcher. Only the copies made with dup2
  // survive, because dup2 does not carry the flag over.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(gate, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // A descriptor the launcher inherits (not close-on-exec); the opener must not get it.
  const int extra = ::open(c.dir.c_str(), O_RDONLY | O_DIRECTORY);

  std::vector<pid_t> pids;
  for (int i = 0; i < s.copies; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The read waits until the last write end of the gate is gone and then returns 0. The child
      // must first close its own inherited write end, or it would wait for itself.
      char go = 0;
      ::close(gate[1]);
      while (::read(gate[0], &go, 1) < 0 && errno == EINTR) {
      }
      ::umask(s.umask);
      // 121 marks a failed change of folder and 122 below a failed execve, so both can be told
      // apart in the recorded exits.
      if (::chdir(s.cwd.c_str()) != 0) ::_exit(121);
      if (s.close_standard_streams) {
        ::close(0);
        ::close(1);
        ::close(2);
      } else {
        // Opened without close-on-exec, so this descriptor also reaches the launcher under its own
        // number, one more that must not get through to the opener.
        const int null_fd = ::open("/dev/null", O_RDONLY);
        ::dup2(null_fd, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(out_pipe[1], 2);
      }
      ::dup2(extra, 9);  // fd 9 stays open across exec
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(122);
    }
    // Kept in starting order, and the exits are collected in the same order.
    pids.push_back(pid);
  }
  ::close(extra);
  ::close(out_pipe[1]);
  ::close(gate[0]);
  ::close(gate[1]);  // every copy starts now

  // The launchers must finish on their own: past the deadline they are killed and
  // the case fails (a launcher that blocks, on a FIFO say, shows up here).
  Outcome o;
  // One deadline for reading the output and for waiting on all copies together, not 20 s for each.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto remaining_ms = [&] {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Never below zero, because poll takes a negative timeout as a wait without end.
    return static_cast<int>(std::max<long long>(0, left.count()));
  };
  char buf[4096];
  pollfd pfd{out_pipe[0], POLLIN, 0};
  // Reads before waiting for the launchers, so one that prints a lot cannot block on a full pipe.
  // The end of file comes when the last holder of the write end is gone, which is why this process
  // closed its own copy above.
  while (remaining_ms() > 0) {
    const int r = ::poll(&pfd, 1, remaining_ms());
    if (r < 0 && errno == EINTR) continue;
    // 0 means the time is up. The loop below then finds no time left and kills a launcher that is
    // still running.
    if (r <= 0) break;
    const ssize_t n = ::read(out_pipe[0], buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    o.output.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out_pipe[0]);
  for (pid_t pid : pids) {
    int status = -1;
    // Asks without blocking, so the deadline can be kept. It waits for this one pid, which leaves
    // the openers to the later loop.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (remaining_ms() == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        o.errors.push_back("the launcher did not exit within 20 s");
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A launcher ended by a signal, including the SIGKILL above, is recorded as -1, which no
    // normal exit can give.
    o.exits.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  // The openers were detached; as the subreaper we are their parent now.
  const auto settle_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Has to come after the launchers are collected, because waiting for -1 takes any child and
  // would swallow their exit status. ECHILD means no child is left, so the openers have ended as
  // well. If the time runs out first, settled is not set here.
  while (std::chrono::steady_clock::now() < settle_deadline) {
    int status = 0;
    const pid_t r = ::waitpid(-1, &status, WNOHANG);
    if (r < 0 && errno == ECHILD) {
      o.settled = true;
      break;
    }
    // 0 means children are still running. After one was collected, the loop asks again at once.
    if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Read only now, since an opener that was still running could add its record later.
  o.records = read_records(c.rec());
  return o;
}

// ---- Checks --------------------------------------------------------------------

// The descriptors the opener had open: number, and what each refers to.
std::map<int, std::string> open_descriptors(const Record& r) {
  std::map<int, std::string> out;
  // An entry such as "0 /dev/null" is split at the first space into the key 0 and the value
  // /dev/null. Later spaces stay in the value.
  for (const std::string& fd : r.all("fd")) out[std::stoi(fd.substr(0, fd.find(' ')))] = fd.substr(fd.find(' ') + 1);
  return out;
}

// The opener must have run exactly once. The ASSERT leaves only this function, and it protects the
// access to the first record.
void expect_opened(const Outcome& o, const fs::path& page_path, const fs::path& program) {
  ASSERT_EQ(o.records.size(), 1u) << "the opener should have run once";
  const Record& r = o.records[0];
  // Exactly two arguments: the bare name and the page path.
  EXPECT_EQ(r.all("arg"), (std::vector<std::string>{"xdg-open", page_path.string()}));
  // The program is compared by its file and not by its name, which matters where a case puts
  // copies of the opener elsewhere. canonical resolves links in the expected path first.
  EXPECT_EQ(r.at("exe"), fs::canonical(program).string());
  // The whole map is compared, so one descriptor too many fails, such as the 9 that launch leaves
  // open.
  EXPECT_EQ(open_descriptors(r), (std::map<int, std::string>{{0, "/dev/null"}, {1, "/dev/null"}, {2, "/dev/null"}}))
      << "standard streams on /dev/null and nothing else inherited";
  EXPECT_EQ(r.at("session"), "own") << "the opener is detached into a session of its own";
}

// The page at the first-choice path, and the opener from the absolute PATH entry started on it.
void expect_primary(const CaseDir& c, const Outcome& o) {
  expect_page_written(o, c.primary());
  expect_opened(o, c.primary(), c.opener());
}

// The same two checks for the page placed directly in the temporary folder.
void expect_fallback(const CaseDir& c, const Outcome& o) {
  expect_page_written(o, c.fallback());
  expect_opened(o, c.fallback(), c.opener());
}

// The page at the primary path with the modes asked for, whatever the umask.
void expect_primary_with_modes(const CaseDir& c, const Outcome& o) {
  expect_primary(c, o);
  // Needs both umask cases. Under 022 a request for 0666 would also give 0644, and 0777 would give
  // 0755, so a wrong request would pass. With umask 0 the requested modes appear unchanged.
  EXPECT_EQ(mode_of(c.primary()), 0644u);
  EXPECT_EQ(mode_of(c.data() / "Vellquin"), 0755u);
  // Both folders that the launcher creates are checked, not just the last one.
  EXPECT_EQ(mode_of(c.primary().parent_path()), 0755u);
}

// ---- The cases -----------------------------------------------------------------

std::vector<HostCase> cases() {
  // Each entry has a name, a step that changes the setup before the launch, and a check of the
  // outcome after it. The name also becomes the case's folder, so it must be unique and usable as
  // a file name.
  return {
      {"local_app_data", [](const CaseDir&, Launch&) {}, expect_primary_with_modes},
      {"modes_asked_for", [](const CaseDir&, Launch& s) { s.umask = 0; }, expect_primary_with_modes},
      {"xdg_data_home", [](const CaseDir&, Launch& s) { s.env.erase("LocalAppData"); },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_at(primary_under(c.xdg()));
         expect_opened(o, primary_under(c.xdg()), c.opener());
       }},
      {"empty_local_app_data", [](const CaseDir&, Launch& s) { s.env["LocalAppData"] = ""; },
       [](const CaseDir& c, const Outcome& o) { expect_page_written(o, primary_under(c.xdg())); }},
      {"relative_local_app_data", [](const CaseDir&, Launch& s) { s.env["LocalAppData"] = "rel/data"; },
       [](const CaseDir& c, const Outcome& o) {
         expect_page_written(o, primary_under(c.xdg()));
         // A relative value must be passed over, not resolved from the current directory, so not
         // even its first folder may appear there.
         EXPECT_FALSE(fs::exists(c.cwd() / "rel"));
       }},
      {"home",
       [](const CaseDir&, Launch& s) {
         s.env.erase("LocalAppData");
         s.env.erase("XDG_DATA_HOME");
       },
       [](const CaseDir& c, const Outcome& o) {
         // HOME is not used directly: the page goes below .local/share in it.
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
         // Exactly one new file, so the page was not also written somewhere else.
         EXPECT_EQ(o.new_files.size(), 1u);
       }},
      {"temporary_folder",
       [](const CaseDir&, Launch& s) {
         s.env.erase("LocalAppData");
         s.env.erase("XDG_DATA_HOME");
         s.env.erase("HOME");
       },
       [](const CaseDir& c, const Outcome& o) {
         // Here the temporary folder is the base, so the page lies below the two subfolders and
         // not at the fallback path.
         expect_page_written(o, primary_under(c.tmp()));
         expect_opened(o, primary_under(c.tmp()), c.opener());
       }},
      {"folder_in_the_way", [](const CaseDir& c, Launch&) { fs::create_directories(c.primary()); },
       [](const CaseDir& c, const Outcome& o) { expect_fallback(c, o); }},
      {"page_folder_blocked_by_a_file",
       [](const CaseDir& c, Launch&) { write_file(c.data() / "Vellquin", "in the way"); },
       [](const CaseDir& c, const Outcome& o) { expect_fallback(c, o); }},
      {"unwritable_local_app_data", [](const CaseDir&, Launch& s) { s.env["LocalAppData"] = "/proc/1"; },
       [](const CaseDir& c, const Outcome& o) {
         // No folder can be created under /proc, even by root, so this case also holds when the
         // tests run with full rights.
         EXPECT_FALSE(fs::exists("/proc/1/Vellquin"));
         expect_fallback(c, o);
       }},
      {"longer_file_cut_in_place",
       [](const CaseDir& c, Launch&) {
         fs::create_directories(c.primary().parent_path());
         // Longer than the page, so that old bytes left behind it would be noticed.
         write_file(c.primary(), std::string(page().size() * 3 + 17, 'x'));
         // 0600 differs from the 0644 that new pages get, so the check can tell whether the
         // existing file's mode was kept.
         fs::permissions(c.primary(), fs::perms::owner_read | fs::perms::owner_write);
         // A second name for the same file. If the launcher wrote a new file and renamed it over
         // the page path, this name would keep the old bytes.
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
         // The target of the link lies outside the page folder and can be written, so a launcher
         // following the link would succeed and change this text.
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
         // Nothing reads from this FIFO, so a plain blocking open for writing would wait forever
         // and run into the deadline.
         ASSERT_EQ(::mkfifo(c.primary().c_str(), 0644), 0);
       },
       [](const CaseDir& c, const Outcome& o) { expect_fallback(c, o); }},
      {"arguments_ignored",
       [](const CaseDir& c, Launch& s) {
         // Includes two option-like texts, a path and an empty argument. The path would show up as
         // a new file if it were used.
         s.args = {"--help", "-v", (c.dir / "elsewhere").string(), ""};
       },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"opener_only_in_current_directory_or_relative_entries",
       [](const CaseDir& c, Launch& s) {
         // The copies are working recorders, so starting one of them would leave a record. They
         // must be made before the original is removed below.
         fs::copy_file(c.opener(), c.cwd() / "xdg-open");
         fs::create_directories(c.cwd() / "relbin");
         fs::copy_file(c.opener(), c.cwd() / "relbin" / "xdg-open");
         fs::remove(c.opener());
         // The entries are relbin, an empty one, the dot and the absolute folder. The first three
         // could lead to a copy, and the only absolute one no longer holds the opener, so the page
         // is written but not opened.
         s.env["PATH"] = "relbin::.:" + c.bin().string();
       },
       expect_primary_unopened},
      {"relative_entry_before_the_opener",
       [](const CaseDir& c, Launch& s) {
         // This copy comes first on PATH and records just like the real opener. Only the exe check
         // in expect_opened shows which of the two ran.
         fs::copy_file(c.opener(), c.cwd() / "xdg-open");
         s.env["PATH"] = ".:" + c.bin().string();
       },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"folder_named_like_the_opener",
       [](const CaseDir& c, Launch& s) {
         // Folders normally carry the execute bit, so a test for that bit alone would accept this
         // one.
         fs::create_directories(c.dir / "first" / "xdg-open");
         s.env["PATH"] = (c.dir / "first").string() + ":" + c.bin().string();
       },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
      {"no_opener",
       [](const CaseDir& c, Launch& s) {
         fs::create_directories(c.dir / "empty");
         s.env["PATH"] = (c.dir / "empty").string();
       },
       expect_primary_unopened},
      {"two_at_once", [](const CaseDir&, Launch& s) { s.copies = 2; },
       [](const CaseDir& c, const Outcome& o) {
         EXPECT_EQ(o.exits.size(), 2u);
         expect_page_at(c.primary());
         // The two launchers write the same path, and no further file may remain beside it.
         EXPECT_EQ(o.new_files, std::set<fs::path>{c.primary()});
         // expect_opened asks for a single record, so the two are checked here instead.
         ASSERT_EQ(o.records.size(), 2u) << "each launcher opens the page once";
         for (const Record& r : o.records) {
           EXPECT_EQ(r.all("arg"), (std::vector<std::string>{"xdg-open", c.primary().string()}));
         }
       }},
      {"dot_dot_local_app_data",
       [](const CaseDir& c, Launch& s) { s.env["LocalAppData"] = c.data().string() + "/x/../y/../../data/."; },
       [](const CaseDir& c, const Outcome& o) {
         expect_primary(c, o);
         // The value is worked out as text: x and y are each cancelled by a dot-dot, the next one
         // climbs out of the data folder, and "data" leads back in. The folder x does not exist,
         // so it must be neither needed nor created.
         EXPECT_FALSE(fs::exists(c.data() / "x"));
       }},
      {"standard_streams_closed", [](const CaseDir&, Launch& s) { s.close_standard_streams = true; },
       [](const CaseDir& c, const Outcome& o) { expect_primary(c, o); }},
  };
}

class HostLauncher : public ::testing::TestWithParam<HostCase> {
 protected:
  // Runs once before the first case. Without the subreaper setting a detached opener would pass to
  // another process when its launcher ends, and the last loop in launch would see ECHILD while the
  // opener was still running.
  static void SetUpTestSuite() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    (void)::signal(SIGPIPE, SIG_IGN);
  }
};

// The order matters: arrange the case, list the files, launch, and list what is new.
TEST_P(HostLauncher, Case) {
  const HostCase& hc = GetParam();
  // Each case works in a folder of its own, so files from one cannot decide the result of another.
  const CaseDir c{fs::path(need_env("VQL_WORK")) / hc.name, "xdg-open"};
  c.create(need_env("VQL_RECORDER"));

  Launch s;
  s.cwd = c.cwd();
  // The defaults make all bases usable and put the opener on PATH, so a case without changes ends
  // at the primary path.
  s.env = {{"LocalAppData", c.data().string()}, {"XDG_DATA_HOME", c.xdg().string()}, {"HOME", c.home().string()},
           {"TMPDIR", c.tmp().string()},        {"PATH", c.bin().string()},          {"VQL_RECORD", c.rec().string()}};
  hc.arrange(c, s);
  // A failed ASSERT in arrange leaves only that function, so the test has to stop here itself and
  // not launch with half a setup.
  if (::testing::Test::HasFatalFailure()) return;
  // Taken after arrange, so the files a case puts in place do not count as new.
  const std::set<fs::path> before = c.files();

  Outcome o = launch(c, s);
  o.new_files = c.files_added_since(before);

  // The general checks that apply to all cases come before the case's own.
  expect_ran_cleanly(o);
  hc.check(c, o);
}

// cases() is called while the tests are being registered, before SetUpTestSuite. Work on files
// therefore belongs inside the arrange and check functions, not in the table itself.
INSTANTIATE_TEST_SUITE_P(Cases, HostLauncher, ::testing::ValuesIn(cases()), kCaseName);

}  // namespace

#pragma once
// Running Windows programs under Wine from the host tests: the paths CTest hands
// over, Windows names of host paths, and one quiet Wine run.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher_harness.hpp"

namespace vql::wine {

namespace fs = std::filesystem;
using harness::need_env;

struct Paths {
  fs::path wine = need_env("VQL_WINE");          // the Wine loader (wine64)
  fs::path prefix = need_env("VQL_WINEPREFIX");  // the throwaway prefix
  fs::path win_dir = need_env("VQL_WIN_DIR");    // the Windows build: launcher and tools
  fs::path work = need_env("VQL_WORK");          // scratch folder of this test
};

// Wine's Z: drive is the host's root folder.
inline std::string windows_path(const fs::path& host) {
  std::string s = fs::absolute(host).lexically_normal().string();
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return "Z:" + s;
}

// Runs `wine program args...` in the prefix with no display, Wine's messages
// going to `log`. Returns the exit status (or -1).
inline int run_wine(const Paths& paths, const std::vector<std::string>& args, const fs::path& log) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    const std::string name = v.substr(0, v.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "WINEPREFIX" || name == "WINEDEBUG" ||
        name == "WINEDLLOVERRIDES") {
      continue;
    }
    env_text.push_back(v);
  }
  env_text.push_back("WINEPREFIX=" + paths.prefix.string());
  env_text.push_back("WINEDEBUG=-all");
  env_text.push_back("WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d");
  std::vector<char*> envp;
  envp.reserve(env_text.size() + 1);
  for (std::string& v : env_text) envp.push_back(v.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv_text = {paths.wine.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argv_text.size() + 1);
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Wine's output and its long-lived server go to the log, never to CTest's pipe.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vql::wine

// xdg-open of the host tests: records how it was started, then exits.
// VQL_RECORD names a folder; each run writes <folder>/<pid>.txt:
//   arg <each argument, argv[0] first>
//   exe <the program file>
//   fd <number> <what it refers to>     (every open descriptor)
//   session own|inherited               (whether it leads a session of its own)
// The file appears whole (written aside, then renamed).

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string link_target(const std::string& path) {
  char buf[4096];
  const ssize_t n = ::readlink(path.c_str(), buf, sizeof(buf));
  return n < 0 ? std::string("?") : std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("VQL_RECORD");
  if (folder == nullptr) return 2;
  std::string text;
  for (int i = 0; i < argc; ++i) text += std::string("arg ") + argv[i] + "\n";
  text += "exe " + link_target("/proc/self/exe") + "\n";
  if (DIR* d = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
      if (e->d_name[0] == '.') continue;
      char* end = nullptr;
      const long fd = std::strtol(e->d_name, &end, 10);
      if (*end != '\0' || fd == own) continue;
      text += "fd " + std::to_string(fd) + " " + link_target(std::string("/proc/self/fd/") + e->d_name) + "\n";
    }
    ::closedir(d);
  }
  text += std::string("session ") + (::getsid(0) == ::getpid() ? "own" : "inherited") + "\n";

  const std::string name = std::string(folder) + "/" + std::to_string(::getpid()) + ".txt";
  FILE* f = std::fopen((name + ".part").c_str(), "wb");
  if (f == nullptr) return 3;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) return 4;
  return std::rename((name + ".part").c_str(), name.c_str()) == 0 ? 0 : 5;
}

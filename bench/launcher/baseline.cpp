// The least a launcher can do: write the same bytes to the same place and start
// the same opener, with no search, no checks and no fallback. The benchmark
// compares vql-launcher with this.
// The opener's absolute path comes from VQL_BENCH_OPENER.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "page_bytes.hpp"

extern char** environ;

int main() {
  const std::string folder = std::string(std::getenv("LocalAppData")) + "/Vellquin";
  ::mkdir(folder.c_str(), 0755);
  ::mkdir((folder + "/ConstantsUnitsSigFigs").c_str(), 0755);
  const std::string path = folder + "/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string_view page = vql::page_bytes();
  if (::write(fd, page.data(), page.size()) < 0) return 0;
  ::close(fd);
  const char* opener = std::getenv("VQL_BENCH_OPENER");
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
  // fork and exec, as vql-launcher does (posix_spawn would wait for the exec).
  if (::fork() == 0) {
    ::execve(opener, argv, environ);
    ::_exit(127);
  }
  return 0;
}

// Times programs from start to exit, side by side: each round runs every
// program once, in an order that rotates from round to round, and waits for
// the processes they started before the next run (untimed). Prints the median,
// the 10th and 90th percentiles in microseconds, and each median's ratio to
// the last program's.
// Usage: timer ROUNDS NAME=PROGRAM... (the environment is passed on unchanged)

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double run_once(const std::string& program) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execve(program.c_str(), argv, environ);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", program.c_str());
    std::exit(1);
  }
  // The started opener is our child now (subreaper): let it finish, untimed.
  while (::waitpid(-1, &status, 0) > 0 || errno == EINTR) {
  }
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  const int rounds = std::atoi(argv[1]);
  std::vector<std::string> names, programs;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    names.push_back(a.substr(0, a.find('=')));
    programs.push_back(a.substr(a.find('=') + 1));
  }
  const std::size_t n = programs.size();
  std::vector<std::vector<double>> times(n);
  for (std::size_t k = 0; k < n; ++k) run_once(programs[k]);  // warm-up
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (k + static_cast<std::size_t>(r)) % n;
      times[i].push_back(run_once(programs[i]));
    }
  }
  const double reference = percentile(times[n - 1], 0.5);
  for (std::size_t i = 0; i < n; ++i) {
    const double median = percentile(times[i], 0.5);
    std::printf("  %-14s median %8.1f us   p10 %8.1f   p90 %8.1f   ratio %.3f\n", names[i].c_str(), median,
                percentile(times[i], 0.1), percentile(times[i], 0.9), median / reference);
  }
  return 0;
}

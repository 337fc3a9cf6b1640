// Times Windows programs side by side inside one Wine session: start to exit of
// each program, alternating, ROUNDS times; prints each median and its ratio to
// the last program's. Children the programs start are not waited for.
// Usage: timer_win.exe ROUNDS [--set VAR=VALUE]... NAME=PROGRAM...
// (the last program is the baseline; --set gives the programs an environment
// variable, since Wine sets some, such as LocalAppData, from its own profile)

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fwprintf(stderr, L"usage: timer_win ROUNDS NAME=PROGRAM NAME=PROGRAM...\n");
    return 2;
  }
  const int rounds = _wtoi(argv[1]);
  std::vector<std::wstring> names, programs;
  for (int i = 2; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--set" && i + 1 < argc) {
      const std::wstring kv = argv[++i];
      const auto at = kv.find(L'=');
      SetEnvironmentVariableW(kv.substr(0, at).c_str(), kv.substr(at + 1).c_str());
      continue;
    }
    const auto eq = arg.find(L'=');
    names.push_back(arg.substr(0, eq));
    programs.push_back(arg.substr(eq + 1));
  }
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  std::vector<std::vector<double>> times(programs.size());
  for (int r = -5; r < rounds; ++r) {  // five rounds of warm-up
    for (std::size_t p = 0; p < programs.size(); ++p) {
      std::wstring cmd = L"\"" + programs[p] + L"\"";
      STARTUPINFOW si{};
      si.cb = sizeof(si);
      PROCESS_INFORMATION pi{};
      LARGE_INTEGER t0, t1;
      QueryPerformanceCounter(&t0);
      if (!CreateProcessW(programs[p].c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fwprintf(stderr, L"cannot start %ls\n", programs[p].c_str());
        return 1;
      }
      WaitForSingleObject(pi.hProcess, INFINITE);
      QueryPerformanceCounter(&t1);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
      if (r >= 0)
        times[p].push_back(static_cast<double>(t1.QuadPart - t0.QuadPart) * 1e6 / static_cast<double>(freq.QuadPart));
    }
  }
  std::vector<double> medians;
  for (auto& t : times) {
    std::sort(t.begin(), t.end());
    medians.push_back(t[t.size() / 2]);
  }
  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::wprintf(L"  %-14ls median %9.1f us   ratio %.3f\n", names[p].c_str(), medians[p], medians[p] / medians.back());
  }
  return 0;
}

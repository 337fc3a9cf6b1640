// Runs the launcher under controlled conditions, for many cases in one Wine
// session. Usage: starter SCRIPT OUT. SCRIPT is UTF-8, one command a line:
//
//   case NAME        start a new case: empty environment, no current directory, no arguments
//   env NAME=VALUE   add a variable to the case's environment block (given exactly)
//   cwd PATH         the case's current directory
//   args TEXT        what follows the program's quoted path on its command line
//   probe PATH       open PATH as an inheritable handle that the launcher inherits,
//                    and name its value in VQL_PROBE_HANDLE
//   run N EXE        start N copies of EXE at once; wait for them and for every
//                    process they started
//   hide PATH        add the hidden attribute
//   readonly PATH    add the read-only attribute
//   attrib PATH      report the attributes
//
// OUT gets, per case: "exit NAME CODE" for each copy, "output NAME BYTES" (what
// the copies wrote to standard output and error together), "settled NAME yes|no"
// (whether every started process had ended in time), "attrib NAME HEX|missing",
// and "error NAME TEXT" when the starter itself failed.

#include <windows.h>

#include <string>
#include <vector>

#include "text.hpp"

using vql_tools::hex;
using vql_tools::narrow;
using vql_tools::widen;

namespace {

struct Case {
  std::string name;
  std::vector<std::wstring> env;
  std::wstring cwd;
  std::wstring args;
  HANDLE probe = nullptr;
};

// The report, gathered by every step and written at the end.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::string out;

void report(const Case& c, const std::string& kind, const std::string& value) {
  out += kind + " " + c.name + " " + value + "\n";
}

std::vector<wchar_t> environment_block(const std::vector<std::wstring>& vars) {
  std::vector<wchar_t> block;
  for (const std::wstring& v : vars) {
    block.insert(block.end(), v.begin(), v.end());
    block.push_back(L'\0');
  }
  if (block.empty()) block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

void run(const Case& c, const std::wstring& exe, int copies, const std::wstring& capture_path) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE capture = CreateFileW(capture_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (capture == INVALID_HANDLE_VALUE || nul == INVALID_HANDLE_VALUE || job == nullptr) {
    report(c, "error", "cannot prepare the run");
    return;
  }

  std::vector<wchar_t> block = environment_block(c.env);
  std::vector<PROCESS_INFORMATION> started;
  for (int i = 0; i < copies; ++i) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = capture;
    startup.hStdError = capture;
    std::wstring line = L"\"" + exe + L"\"" + (c.args.empty() ? L"" : L" " + c.args);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                        block.data(), c.cwd.empty() ? nullptr : c.cwd.c_str(), &startup, &process)) {
      report(c, "error", "CreateProcessW failed " + std::to_string(GetLastError()));
      continue;
    }
    AssignProcessToJobObject(job, process.hProcess);
    started.push_back(process);
  }
  // All copies were created suspended; let them go together.
  for (const PROCESS_INFORMATION& p : started) ResumeThread(p.hThread);
  for (const PROCESS_INFORMATION& p : started) {
    DWORD code = 259;
    if (WaitForSingleObject(p.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(p.hProcess, &code);
    report(c, "exit", std::to_string(code));
    CloseHandle(p.hThread);
    CloseHandle(p.hProcess);
  }
  // The processes the launchers started belong to the job too: wait until none is left.
  bool settled = false;
  for (int waited = 0; waited < 30000; waited += 20) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof(info), nullptr) &&
        info.ActiveProcesses == 0) {
      settled = true;
      break;
    }
    Sleep(20);
  }
  report(c, "settled", settled ? "yes" : "no");
  CloseHandle(job);
  CloseHandle(nul);
  LARGE_INTEGER size{};
  GetFileSizeEx(capture, &size);
  report(c, "output", std::to_string(size.QuadPart));
  CloseHandle(capture);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  std::string script;
  if (!vql_tools::read_file(argv[1], script)) return 3;
  const std::wstring out_path = argv[2];

  Case c;
  std::size_t at = 0;
  while (at < script.size()) {
    std::size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(at, end - at);
    at = end + 1;
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::wstring rest = space == std::string::npos ? L"" : widen(line.substr(space + 1));

    if (command == "case") {
      if (c.probe != nullptr) CloseHandle(c.probe);
      c = Case{};
      c.name = narrow(rest);
    } else if (command == "env") {
      c.env.push_back(rest);
    } else if (command == "cwd") {
      c.cwd = rest;
    } else if (command == "args") {
      c.args = rest;
    } else if (command == "probe") {
      SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
      c.probe = CreateFileW(rest.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      c.env.push_back(L"VQL_PROBE_HANDLE=" + std::to_wstring(reinterpret_cast<std::uintptr_t>(c.probe)));
    } else if (command == "run") {
      const std::size_t gap = rest.find(L' ');
      const int copies = gap == std::wstring::npos ? 0 : _wtoi(rest.substr(0, gap).c_str());
      if (copies < 1) {
        report(c, "error", "bad run command");
      } else {
        run(c, rest.substr(gap + 1), copies, out_path + L"." + widen(c.name) + L".capture");
      }
    } else if (command == "hide" || command == "readonly") {
      const DWORD a = GetFileAttributesW(rest.c_str());
      const DWORD add = command == "hide" ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_READONLY;
      if (a == INVALID_FILE_ATTRIBUTES ||
          !SetFileAttributesW(rest.c_str(), (a & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) | add)) {
        report(c, "error", "cannot set attributes");
      }
    } else if (command == "attrib") {
      const DWORD a = GetFileAttributesW(rest.c_str());
      report(c, "attrib", a == INVALID_FILE_ATTRIBUTES ? std::string("missing") : hex(a));
    } else if (!command.empty()) {
      report(c, "error", "unknown command " + command);
    }
  }
  return vql_tools::write_file(out_path, out) ? 0 : 4;
}

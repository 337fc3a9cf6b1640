// The six platform operations with the wide-character Win32 API.
#include "system_platform.hpp"

#include <windows.h>

#include <vector>

namespace vql {
namespace {

using Rules = Launcher<Os::windows>;

// Closes a handle on every way out; close() reports whether closing worked.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  bool valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  bool close() {
    const bool ok = CloseHandle(h_) != FALSE;
    h_ = nullptr;
    return ok;
  }

 private:
  HANDLE h_;
};

bool is_folder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool create_folder(const std::wstring& path) {
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS && is_folder(path);
}

}  // namespace

std::optional<std::wstring> SystemPlatform::env(const std::wstring& name) {
  std::wstring value(128, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      // Zero is both "unset" and "set to the empty string"; the error tells them apart.
      if (GetLastError() == ERROR_SUCCESS) return std::wstring();
      return std::nullopt;
    }
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.assign(n, L'\0');  // too small: n is the size needed, terminator included
  }
  return std::nullopt;  // the value kept growing under us
}

std::wstring SystemPlatform::temp_folder() {
  using TempPathFn = DWORD(WINAPI*)(DWORD, LPWSTR);
  TempPathFn get_temp_path = &GetTempPathW;
  // GetTempPath2W exists only on newer systems, so it is looked up at run time.
  if (HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll")) {
    if (FARPROC proc = GetProcAddress(kernel32, "GetTempPath2W")) {
      // Through void(*)() so that the compiler accepts the change of signature.
      get_temp_path = reinterpret_cast<TempPathFn>(reinterpret_cast<void (*)()>(proc));
    }
  }
  std::wstring folder(MAX_PATH + 1, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD n = get_temp_path(static_cast<DWORD>(folder.size()), folder.data());
    if (n == 0) return std::wstring();
    if (n < folder.size()) {
      folder.resize(n);
      return Rules::drop_trailing_separator(folder);
    }
    folder.assign(n, L'\0');
  }
  return std::wstring();
}

bool SystemPlatform::make_folders(const std::wstring& path, unsigned /*mode: no effect on Windows*/) {
  if (path.empty()) return false;
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_PATH_NOT_FOUND) {
    const std::wstring above = Rules::parent(path);
    if (above.empty() || above == path || !make_folders(above, 0)) return false;
    return create_folder(path);
  }
  // Already there (a folder, or a file in the way), or refused: a drive root,
  // for one, answers "access denied" although it exists.
  return is_folder(path);
}

bool SystemPlatform::write_file(const std::wstring& path, std::string_view bytes, unsigned mode) {
  // The owner-write bit decides between an ordinary and a read-only new file.
  const DWORD attributes = (mode & 0200) != 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  // No security attributes: the handle is not inheritable. OPEN_ALWAYS keeps an
  // existing file (and its attributes, such as hidden) and cuts it below.
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                          attributes, nullptr));
  if (!file.valid()) return false;

  // Windows refuses to open a read-only file for writing; some file systems
  // (Wine run as root, for one) let it through. Refuse it here too, before
  // anything is cut.
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info)) return false;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) return false;

  if (!SetEndOfFile(file.get())) return false;  // the position is 0: cut to length 0 in place
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return file.close();
}

FileInfo SystemPlatform::file_info(const std::wstring& path) {
  FileInfo result;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return result;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    result.kind = FileKind::folder;
    return result;
  }
  result.kind = FileKind::file;
  // No access asked: only the identity is read.
  Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (file.valid() && GetFileInformationByHandle(file.get(), &info)) {
    result.id =
        FileId{info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  }
  return result;
}

bool SystemPlatform::start(const std::wstring& program, const std::wstring& command) {
  // One handle on the NUL device serves as standard input, output and error,
  // and it is the only handle the new process inherits.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!nul.valid()) return false;

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  if (size == 0) return false;
  std::vector<unsigned char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;

  HANDLE inherited[] = {nul.get()};
  bool started = false;
  if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof(inherited), nullptr,
                                nullptr)) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.StartupInfo.wShowWindow = static_cast<WORD>(SW_HIDE);
    startup.StartupInfo.hStdInput = nul.get();
    startup.StartupInfo.hStdOutput = nul.get();
    startup.StartupInfo.hStdError = nul.get();
    startup.lpAttributeList = attributes;

    std::wstring line = command;  // CreateProcessW may write into the command line
    PROCESS_INFORMATION process{};
    // The environment and the current directory are the launcher's own.
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                       nullptr, &startup.StartupInfo, &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      started = true;
    }
  }
  DeleteProcThreadAttributeList(attributes);
  return started;
}

}  // namespace vql

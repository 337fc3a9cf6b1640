// The six platform operations with POSIX calls, as Linux offers them.
#include "system_platform.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace vql {
namespace {

using Rules = Launcher<Os::posix>;

bool is_folder(const std::string& path) {
  struct stat st = {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool create_folder(const std::string& path, unsigned mode) {
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return true;
  return errno == EEXIST && is_folder(path);
}

// Closes every descriptor from 3 up; used in the child just before exec.
void close_from_three() {
#if defined(__linux__) && defined(SYS_close_range)
  if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
#endif
  long limit = ::sysconf(_SC_OPEN_MAX);
  if (limit < 0 || limit > 65536) limit = 65536;
  for (int fd = 3; fd < static_cast<int>(limit); ++fd) ::close(fd);
}

}  // namespace

std::optional<std::string> SystemPlatform::env(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// $TMPDIR when it is set to an absolute folder, else /tmp.
std::string SystemPlatform::temp_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && Rules::is_absolute(tmpdir)) return Rules::drop_trailing_separator(tmpdir);
  return "/tmp";
}

bool SystemPlatform::make_folders(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return true;
  if (errno == ENOENT) {
    const std::string above = Rules::parent(path);
    if (above.empty() || above == path || !make_folders(above, mode)) return false;
    return create_folder(path, mode);
  }
  return is_folder(path);  // there already (or a file in the way), or refused
}

bool SystemPlatform::write_file(const std::string& path, std::string_view bytes, unsigned mode) {
  // O_NOFOLLOW: a link planted at the page path (in a shared temporary folder,
  // say) is not followed to some other file. O_NONBLOCK: a FIFO there cannot
  // hold the launcher up; it is refused below like anything else that is not a
  // regular file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                        static_cast<mode_t>(mode));
  if (fd < 0) return false;
  struct stat st = {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0;
  while (ok && !bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  const bool closed = ::close(fd) == 0;
  return ok && closed;
}

FileInfo SystemPlatform::file_info(const std::string& path) {
  FileInfo result;
  struct stat st = {};
  if (::stat(path.c_str(), &st) != 0) return result;
  result.kind = S_ISDIR(st.st_mode) ? FileKind::folder : FileKind::file;
  result.id = FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return result;
}

bool SystemPlatform::start(const std::string& program, const std::vector<std::string>& command) {
  // Everything the child needs is prepared before fork.
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& arg : command) {
    // execv takes char* const[] for C's sake; it does not write to the strings.
    argv.push_back(const_cast<char*>(arg.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
  }
  argv.push_back(nullptr);

  int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (null_fd < 0) return false;
  if (null_fd < 3) {
    // Standard streams were closed when we started: keep /dev/null clear of 0..2.
    const int moved = ::fcntl(null_fd, F_DUPFD_CLOEXEC, 3);
    ::close(null_fd);
    if (moved < 0) return false;
    null_fd = moved;
  }

  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child: its own session, standard streams on /dev/null, nothing else open.
    ::setsid();
    if (::dup2(null_fd, 0) < 0 || ::dup2(null_fd, 1) < 0 || ::dup2(null_fd, 2) < 0) ::_exit(127);
    close_from_three();
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(null_fd);
  return pid > 0;  // not waited for
}

}  // namespace vql

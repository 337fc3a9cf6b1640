#pragma once
// The launcher's start-up logic, free of any platform: choose the base folder,
// build the paths, write the page, fall back to the temporary folder, find the
// opener and start it. Everything it needs from the system goes through the six
// operations of `Platform`; the rest is pure and testable anywhere.
//
// Two rule sets share the logic:
//   Os::windows  UTF-16 paths, `\` separators, drive letters and UNC prefixes,
//                PATHEXT, the current-directory rule, one quoted command line;
//   Os::posix    byte paths, `/` separators, the desktop opener found only on
//                absolute PATH entries, an argument vector.
// Both are compiled on every system, so the Windows rules are unit-tested on Linux.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vql {

enum class Os { windows, posix };

// Which desktop opener a POSIX system has: xdg-open on freedesktop.org desktops
// (Linux, the BSDs), open on macOS. The Windows rules ignore it.
enum class Desktop { freedesktop, macos };

template <Os>
struct OsTypes;

template <>
struct OsTypes<Os::windows> {
  using Char = wchar_t;
  using Command = std::wstring;  // one command line, quoted the Windows way
};

template <>
struct OsTypes<Os::posix> {
  using Char = char;
  using Command = std::vector<std::string>;  // the argument vector, name first
};

// What lies at a path. The identity tells two names of one file apart from two
// different files (volume serial number and file index on Windows, device and
// inode on POSIX); it may be unknown even for a file that exists.
enum class FileKind { missing, folder, file };

struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

struct FileInfo {
  FileKind kind = FileKind::missing;
  std::optional<FileId> id;
};

// The six operations the logic asks of the system.
template <Os os>
class Platform {
 public:
  using Char = typename OsTypes<os>::Char;
  using String = std::basic_string<Char>;
  using Command = typename OsTypes<os>::Command;

  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  // An environment variable's value; nothing when it is unset (an empty value
  // is returned as an empty string). Windows compares names without case.
  virtual std::optional<String> env(const String& name) = 0;

  // The temporary folder without a trailing separator (a root stays a root);
  // empty when the system cannot say.
  virtual String temp_folder() = 0;

  // Creates the folder and every missing folder above it. True when the folder
  // exists afterwards; a file in the way or a refused creation is false.
  virtual bool make_folders(const String& path, unsigned mode) = 0;

  // Creates the file or cuts an existing one to length 0 in place, writes every
  // byte and closes it. True only when the open, every write and the close
  // succeeded.
  virtual bool write_file(const String& path, std::string_view bytes, unsigned mode) = 0;

  // What lies at the path, following links; relative paths are taken from the
  // current directory.
  virtual FileInfo file_info(const String& path) = 0;

  // Starts the program at `program` (a full path) with `command`, its standard
  // streams on the null device, inheriting nothing else, without waiting.
  virtual bool start(const String& program, const Command& command) = 0;
};

// Fixed names.
inline constexpr std::string_view kMakerFolder = "Vellquin";
inline constexpr std::string_view kProductFolder = "ConstantsUnitsSigFigs";
inline constexpr std::string_view kPageFileName = "VQL_Constants_Units_SigFigs.html";
inline constexpr unsigned kFolderMode = 0755;
inline constexpr unsigned kFileMode = 0644;

template <Os os>
struct Launcher {
  using Char = typename OsTypes<os>::Char;
  using String = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;
  using Command = typename OsTypes<os>::Command;
  using Host = Platform<os>;

  static constexpr Char kSeparator = os == Os::windows ? Char('\\') : Char('/');

  // ---- Paths -------------------------------------------------------------

  // Joins the parts with the separator and normalises the result: on Windows
  // `/` becomes `\`; repeated separators collapse; `.` parts vanish; `..`
  // removes the part before it and never climbs above a root (in a relative
  // path a leading `..` stays). A drive letter ("D:") or a UNC prefix
  // ("\\server\share") at the start survives. An empty result is ".".
  static String join(std::span<const View> parts);
  static String join(std::initializer_list<View> parts) {
    return join(std::span<const View>(parts.begin(), parts.size()));
  }

  // Fully qualified: on Windows a drive letter with a separator ("D:\", "D:/")
  // or a UNC path ("\\server\..."); "\Data" and "D:Data" depend on the current
  // drive or folder and are not. On POSIX a leading `/`.
  static bool is_absolute(View path);

  // The folder above a normalised path; empty when the path is a root or has
  // no folder above it.
  static String parent(View path);

  // Drops one trailing separator unless the path is a root ("D:\" or "/").
  static String drop_trailing_separator(View path);

  // ---- Base folder ---------------------------------------------------------

  // The local application-data folder, or nothing when it is not available.
  // Windows: `LocalAppData`. POSIX: `LocalAppData`, else `XDG_DATA_HOME`,
  // else `$HOME/.local/share`. Unset, empty and relative values count as not
  // available: a relative one would write wherever the current directory is.
  static std::optional<String> app_data_folder(Host& host);

  // ---- Finding the opener ----------------------------------------------------

  // Splits a search path into its entries. Windows: at `;` except between
  // double quotes, which are removed. POSIX: at `:`. Empty entries are dropped.
  static std::vector<String> split_search_path(View path);

  // The extensions tried for a bare name: PATHEXT lower-cased, split at `;`,
  // empty items dropped, a missing leading `.` supplied; an unset or empty
  // PATHEXT (or one with no items) gives .com .exe .bat .cmd. POSIX: one empty
  // extension.
  static std::vector<String> extensions(const std::optional<String>& pathext);

  // The program to run for a bare name, or nothing. Windows: the current
  // directory (unless NoDefaultCurrentDirectoryInExePath is present), then each
  // PATH entry; a match in the current directory or under a relative entry is
  // never run itself, and the first match under an absolute entry runs only if
  // every earlier match is that same file. POSIX: the first absolute PATH entry
  // holding it; the current directory and relative entries are never searched.
  static std::optional<String> find_program(Host& host, View name);

  // ---- The command ---------------------------------------------------------

  // One argument in the usual Windows quoting (see quote_argument's comment in
  // the implementation). Only meaningful for Os::windows but pure either way.
  static String quote_argument(View arg);

  // Windows: the arguments quoted and separated by single spaces. POSIX: the
  // argument vector itself.
  static Command command(std::span<const String> args);

  // The opener's bare name and its arguments for a page path.
  static String opener_name(Desktop desktop = Desktop::freedesktop);
  static std::vector<String> opener_args(View page_path, Desktop desktop = Desktop::freedesktop);

  // ---- Start-up ------------------------------------------------------------

  // Writes the page and starts the opener. Returns the page path handed to the
  // opener (empty when there was none to hand).
  static String run(Host& host, std::string_view page, Desktop desktop = Desktop::freedesktop);

  // An ASCII text in this rule set's characters.
  static String text(std::string_view ascii);
};

extern template struct Launcher<Os::windows>;
extern template struct Launcher<Os::posix>;

using WindowsLauncher = Launcher<Os::windows>;
using PosixLauncher = Launcher<Os::posix>;

}  // namespace vql

#pragma once
// The six platform operations on the system the program is built for: the
// wide-character Win32 API on Windows (windows_platform.cpp), POSIX calls on
// Linux and macOS (posix_platform.cpp). A build compiles one of the two.

#include "vql/launcher.hpp"

namespace vql {

#if defined(_WIN32)
inline constexpr Os kSystemOs = Os::windows;
#else
inline constexpr Os kSystemOs = Os::posix;
#endif
#if defined(__APPLE__)
inline constexpr Desktop kSystemDesktop = Desktop::macos;
#else
inline constexpr Desktop kSystemDesktop = Desktop::freedesktop;
#endif

class SystemPlatform final : public Platform<kSystemOs> {
 public:
  std::optional<String> env(const String& name) override;
  String temp_folder() override;
  bool make_folders(const String& path, unsigned mode) override;
  bool write_file(const String& path, std::string_view bytes, unsigned mode) override;
  FileInfo file_info(const String& path) override;
  bool start(const String& program, const Command& command) override;
};

// The launcher with this system's rules.
using SystemLauncher = Launcher<kSystemOs>;

}  // namespace vql

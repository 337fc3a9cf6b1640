#pragma once
// The six platform operations on Linux and macOS.

#include "vql/launcher.hpp"

namespace vql {

class PosixPlatform final : public Platform<Os::posix> {
 public:
  std::optional<std::string> env(const std::string& name) override;
  // $TMPDIR when it is set to an absolute folder, else /tmp.
  std::string temp_folder() override;
  bool make_folders(const std::string& path, unsigned mode) override;
  bool write_file(const std::string& path, std::string_view bytes, unsigned mode) override;
  FileInfo file_info(const std::string& path) override;
  bool start(const std::string& program, const std::vector<std::string>& command) override;
};

}  // namespace vql

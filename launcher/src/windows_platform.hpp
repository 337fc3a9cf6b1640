#pragma once
// The six platform operations on Windows, with the wide-character Win32 API.

#include "vql/launcher.hpp"

namespace vql {

class WindowsPlatform final : public Platform<Os::windows> {
 public:
  std::optional<std::wstring> env(const std::wstring& name) override;
  std::wstring temp_folder() override;
  bool make_folders(const std::wstring& path, unsigned mode) override;
  bool write_file(const std::wstring& path, std::string_view bytes, unsigned mode) override;
  FileInfo file_info(const std::wstring& path) override;
  bool start(const std::wstring& program, const std::wstring& command) override;
};

}  // namespace vql

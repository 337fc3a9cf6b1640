#pragma once
// An in-memory system for the launcher's logic: folders and files with
// identities, environment variables, a current directory, a temporary folder,
// and a record of every operation asked for.
//
// The fake is deliberately literal: it stores paths exactly as the logic hands
// them over (Windows: without regard to case) and does not normalise them, so a
// path the logic failed to normalise simply is not found.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vql/launcher.hpp"

namespace vql::testing {

template <Os os>
class FakePlatform final : public Platform<os> {
 public:
  using Rules = Launcher<os>;
  using Char = typename Rules::Char;
  using String = typename Rules::String;
  using Command = typename Rules::Command;
  static constexpr Char kSep = Rules::kSeparator;

  struct Node {
    bool folder = false;
    std::string bytes;
    std::optional<FileId> id;
    bool read_only = false;
    bool hidden = false;
  };

  struct Start {
    String program;
    Command command;
  };

  // ---- Set-up ---------------------------------------------------------------

  void set_env(const String& name, const String& value) { vars_[fold(name)] = value; }
  void unset_env(const String& name) { vars_.erase(fold(name)); }

  // Adds a folder and every folder above it.
  void add_folder(const String& path) {
    const String k = key(path);
    const String root = root_key(k);
    nodes_[root].folder = true;
    for (std::size_t i = root.size(); i < k.size(); ++i) {
      if (k[i] == kSep) nodes_[k.substr(0, i)].folder = true;
    }
    nodes_[k].folder = true;
  }

  // Adds a file (and its folders). An identity of nullopt means "cannot be told".
  void add_file(const String& path, const std::string& bytes = "x", std::optional<FileId> id = std::nullopt,
                bool read_only = false) {
    const String k = key(path);
    const auto cut = k.find_last_of(kSep);
    if (cut != String::npos) add_folder(k.substr(0, keep_root(k, cut)));
    Node node;
    node.bytes = bytes;
    node.id = id ? id : std::optional<FileId>(fresh_id());
    node.read_only = read_only;
    nodes_[k] = std::move(node);
  }

  // A file with no identity to compare (as when it cannot be opened).
  void add_file_without_id(const String& path) {
    add_file(path);
    nodes_[key(path)].id.reset();
  }

  // Folder creation and writes are refused anywhere under this folder.
  void refuse_under(const String& folder) { refused_.insert(key(folder)); }

  // The write of this path fails after `written` bytes.
  void fail_write(const String& path, std::size_t written = 0) { failing_[key(path)] = written; }

  String cwd;
  String temp;

  // ---- Inspection -------------------------------------------------------------

  const Node* node(const String& path) const {
    auto it = nodes_.find(key(path));
    return it == nodes_.end() ? nullptr : &it->second;
  }
  bool is_file(const String& path) const {
    const Node* n = node(path);
    return n != nullptr && !n->folder;
  }
  bool is_folder(const String& path) const {
    const Node* n = node(path);
    return n != nullptr && n->folder;
  }
  // Every file's path (as stored: folded on Windows).
  std::vector<String> files() const {
    std::vector<String> out;
    for (const auto& [k, n] : nodes_) {
      if (!n.folder) out.push_back(k);
    }
    return out;
  }

  int temp_asks = 0;
  std::vector<std::pair<String, unsigned>> folder_requests;
  std::vector<std::pair<String, unsigned>> write_requests;
  std::vector<Start> starts;

  // ---- The six operations -----------------------------------------------------

  std::optional<String> env(const String& name) override {
    auto it = vars_.find(fold(name));
    if (it == vars_.end()) return std::nullopt;
    return it->second;
  }

  String temp_folder() override {
    ++temp_asks;
    return temp;
  }

  bool make_folders(const String& path, unsigned mode) override {
    folder_requests.emplace_back(path, mode);
    return make(key(path));
  }

  bool write_file(const String& path, std::string_view bytes, unsigned mode) override {
    write_requests.emplace_back(path, mode);
    const String k = key(path);
    auto it = nodes_.find(k);
    if (it != nodes_.end() && (it->second.folder || it->second.read_only)) return false;
    if (refused(k)) return false;
    const auto cut = k.find_last_of(kSep);
    if (cut == String::npos) return false;
    auto parent = nodes_.find(k.substr(0, keep_root(k, cut)));
    if (parent == nodes_.end() || !parent->second.folder) return false;
    Node& n = nodes_[k];
    if (!n.id) n.id = fresh_id();
    auto failing = failing_.find(k);
    if (failing != failing_.end()) {
      n.bytes.assign(bytes.substr(0, failing->second));
      return false;
    }
    n.bytes.assign(bytes);  // cut in place: identity and attributes stay
    return true;
  }

  FileInfo file_info(const String& path) override {
    auto it = nodes_.find(key(path));
    if (it == nodes_.end()) return {};
    if (it->second.folder) return {FileKind::folder, std::nullopt};
    return {FileKind::file, it->second.id};
  }

  bool start(const String& program, const Command& command) override {
    starts.push_back({program, command});
    return true;
  }

  // Windows paths and names compare without case.
  static String fold(String s) {
    if constexpr (os == Os::windows) {
      for (Char& c : s) {
        if (c >= Char('A') && c <= Char('Z')) c = static_cast<Char>(c - Char('A') + Char('a'));
      }
    }
    return s;
  }

 private:
  // Absolute paths as they are; relative ones below the current directory.
  String key(const String& path) const {
    if (path.empty()) return path;
    const bool absolute = os == Os::windows ? (path.size() >= 3 && path[1] == Char(':') && path[2] == kSep) ||
                                                  (path.size() >= 2 && path[0] == kSep && path[1] == kSep)
                                            : path[0] == kSep;
    if (absolute) return fold(path);
    if (os == Os::windows && path[0] == kSep) return fold(cwd.substr(0, 2) + path);  // "\x": on the current drive
    if (os == Os::windows && path.size() >= 2 && path[1] == Char(':')) {
      return fold(cwd + kSep + path.substr(2));  // "C:x": below the current folder (of the same drive)
    }
    return fold(cwd + kSep + path);
  }

  // Windows roots: "d:\" and "\\server\share"; POSIX: "/".
  String root_key(const String& k) const {
    if constexpr (os == Os::windows) {
      if (k.size() >= 2 && k[0] == kSep && k[1] == kSep) {
        std::size_t seps = 0;
        for (std::size_t j = 2; j < k.size(); ++j) {
          if (k[j] == kSep && ++seps == 2) return k.substr(0, j);
        }
        return k;
      }
      return k.substr(0, 3);
    }
    return k.substr(0, 1);
  }
  // Where the parent of k ends when k's last separator is at `cut`.
  std::size_t keep_root(const String& k, std::size_t cut) const {
    if constexpr (os == Os::windows) {
      if (cut == 2 && k[1] == Char(':')) return 3;  // "d:\x" -> "d:\"
    }
    return cut == 0 ? 1 : cut;
  }

  bool refused(const String& k) const {
    for (const String& r : refused_) {
      if (k.size() > r.size() && k.compare(0, r.size(), r) == 0 && k[r.size()] == kSep) return true;
    }
    return false;
  }

  bool make(const String& k) {
    auto it = nodes_.find(k);
    if (it != nodes_.end()) return it->second.folder;
    if (refused(k)) return false;
    const auto cut = k.find_last_of(kSep);
    if (cut == String::npos || k == root_key(k)) return false;
    const String above = k.substr(0, keep_root(k, cut));
    if (above == k || !make(above)) return false;
    nodes_[k].folder = true;
    return true;
  }

  FileId fresh_id() { return FileId{7, ++last_id_}; }

  std::map<String, Node> nodes_;
  std::map<String, String> vars_;
  std::set<String> refused_;
  std::map<String, std::size_t> failing_;
  std::uint64_t last_id_ = 1000;
};

using WindowsFake = FakePlatform<Os::windows>;
using PosixFake = FakePlatform<Os::posix>;

}  // namespace vql::testing

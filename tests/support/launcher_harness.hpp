#pragma once
// What the two launcher harnesses share. Both are host programs: the host one
// runs vql-launcher itself, the Wine one drives the Windows program under Wine.
// Each case has a folder of its own (CaseDir) with a recording opener on PATH;
// the case arranges its run, the harness runs it and gathers an Outcome, and
// the case checks that.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vql::harness {

namespace fs = std::filesystem;

inline const std::string kPageFile = "VQL_Constants_Units_SigFigs.html";

// ---- Files and the environment CTest hands over ----------------------------------

inline std::string need_env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') throw std::runtime_error(std::string("missing environment variable ") + name);
  return v;
}

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

// The page artefact of the build (VQL_PAGE): the bytes every launcher must write.
inline const std::string& page() {
  static const std::string bytes = read_file(need_env("VQL_PAGE"));
  return bytes;
}

// The primary page path below a base folder.
inline fs::path primary_under(const fs::path& base) { return base / "Vellquin" / "ConstantsUnitsSigFigs" / kPageFile; }

// Every file below `dir` (links included, folders not), leaving out `skip`.
inline std::set<fs::path> files_under(const fs::path& dir, const fs::path& skip) {
  std::set<fs::path> out;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_directory() || it->is_symlink()) out.insert(it->path());
  }
  return out;
}

// ---- A case's folders --------------------------------------------------------------

// data: LocalAppData; xdg: XDG_DATA_HOME; home: HOME; tmp: the temporary folder;
// bin: PATH, holding the recording opener; rec: where its recordings land; cwd:
// the current directory.
struct CaseDir {
  fs::path dir;
  std::string opener_file;  // the recording opener's file name in bin

  fs::path data() const { return dir / "data"; }
  fs::path xdg() const { return dir / "xdg"; }
  fs::path home() const { return dir / "home"; }
  fs::path tmp() const { return dir / "tmp"; }
  fs::path bin() const { return dir / "bin"; }
  fs::path rec() const { return dir / "rec"; }
  fs::path cwd() const { return dir / "cwd"; }
  fs::path opener() const { return bin() / opener_file; }
  fs::path primary() const { return primary_under(data()); }
  fs::path fallback() const { return tmp() / kPageFile; }

  // Makes the folders afresh and copies the recorder in as the opener.
  void create(const fs::path& recorder) const {
    fs::remove_all(dir);
    for (const fs::path& d : {data(), xdg(), home(), tmp(), bin(), rec(), cwd()}) fs::create_directories(d);
    fs::copy_file(recorder, opener());
  }

  // The files below the folder, the recordings aside.
  std::set<fs::path> files() const { return files_under(dir, rec()); }

  // Those of them that are not among `before`.
  std::set<fs::path> files_added_since(const std::set<fs::path>& before) const {
    std::set<fs::path> added;
    for (const fs::path& f : files()) {
      if (!before.contains(f)) added.insert(f);
    }
    return added;
  }
};

// ---- What a run leaves ---------------------------------------------------------------

// One start of the recording opener: the lines of its recording, "key value" each.
struct Record {
  std::vector<std::pair<std::string, std::string>> lines;

  // The value of the first line with this key; throws when there is none.
  const std::string& at(const std::string& key) const {
    for (const auto& [k, v] : lines) {
      if (k == key) return v;
    }
    throw std::out_of_range("no \"" + key + "\" in the recording");
  }

  // The values of every line with this key, in order.
  std::vector<std::string> all(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : lines) {
      if (k == key) out.push_back(v);
    }
    return out;
  }
};

// The recordings in a folder: one file <id>.txt per start of the opener.
inline std::vector<Record> read_records(const fs::path& folder) {
  std::vector<Record> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    Record r;
    std::istringstream in(read_file(entry.path()));
    std::string line;
    while (std::getline(in, line)) {
      const auto gap = line.find(' ');
      r.lines.emplace_back(line.substr(0, gap), gap == std::string::npos ? "" : line.substr(gap + 1));
    }
    out.push_back(std::move(r));
  }
  return out;
}

struct Outcome {
  std::vector<int> exits;            // each launcher's exit status; -1: it did not end by itself
  std::string output;                // what the launchers wrote to standard output and error
  bool settled = false;              // every process they started had ended in time
  std::vector<std::string> errors;   // what went wrong in the harness itself
  std::vector<std::string> attribs;  // Windows file attributes reported after the run (hex)
  std::vector<Record> records;
  std::set<fs::path> new_files;  // files that appeared in the case's folder, recordings aside
};

// ---- Cases ---------------------------------------------------------------------------

// A case of a harness whose runs are arranged in a `Setup`.
template <class Setup>
struct Case {
  std::string name;
  std::function<void(const CaseDir&, Setup&)> arrange;
  std::function<void(const CaseDir&, const Outcome&)> check;

  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// The test name of a parameterised case.
inline constexpr auto kCaseName = [](const auto& param_info) { return param_info.param.name; };

// ---- Checks --------------------------------------------------------------------------

// Every launcher ran, ended with status 0 and printed nothing, and everything
// it started ended too.
inline void expect_ran_cleanly(const Outcome& o) {
  EXPECT_TRUE(o.errors.empty()) << ::testing::PrintToString(o.errors);
  ASSERT_FALSE(o.exits.empty()) << "the program did not run";
  for (int code : o.exits) EXPECT_EQ(code, 0) << "exit status";
  EXPECT_EQ(o.output, "") << "the program printed something";
  EXPECT_TRUE(o.settled) << "a started process did not end";
}

inline void expect_page_at(const fs::path& p) {
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << p;
  EXPECT_TRUE(read_file(p) == page()) << "the bytes at " << p << " differ from the page artefact";
}

// The page at `p`, and no other file new.
inline void expect_page_written(const Outcome& o, const fs::path& p) {
  expect_page_at(p);
  EXPECT_EQ(o.new_files, std::set<fs::path>{p});
}

inline void expect_not_opened(const Outcome& o) { EXPECT_TRUE(o.records.empty()) << "no opener should have run"; }

// The page at the primary path, and no opener started.
inline void expect_primary_unopened(const CaseDir& c, const Outcome& o) {
  expect_page_at(c.primary());
  expect_not_opened(o);
}

}  // namespace vql::harness

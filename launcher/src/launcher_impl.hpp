#pragma once
// Definitions of the launcher's logic. Included by exactly one source file per
// rule set, which instantiates it explicitly.

#include <cstddef>

#include "vql/launcher.hpp"

namespace vql {
namespace launcher_detail {

template <Os os, class Char>
constexpr bool is_separator(Char c) {
  return c == Char('/') || (os == Os::windows && c == Char('\\'));
}

template <class Char>
constexpr bool is_ascii_letter(Char c) {
  return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z'));
}

template <class Char>
constexpr Char ascii_lower(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// The start of a path that `..` never climbs over, and where its parts begin.
template <class Char>
struct Root {
  std::basic_string<Char> prefix;  // "D:", "\\server\share", or empty
  bool rooted = false;             // a separator follows the prefix (always for UNC)
  bool unc = false;
  std::size_t rest = 0;  // index where the ordinary parts begin
};

template <Os os, class Char>
Root<Char> root_of(std::basic_string_view<Char> s) {
  Root<Char> r;
  auto sep = [](Char c) { return is_separator<os>(c); };
  if constexpr (os == Os::windows) {
    if (s.size() >= 3 && sep(s[0]) && sep(s[1]) && !sep(s[2])) {
      std::size_t server_end = 2;
      while (server_end < s.size() && !sep(s[server_end])) ++server_end;
      std::size_t share_begin = server_end;
      while (share_begin < s.size() && sep(s[share_begin])) ++share_begin;
      std::size_t share_end = share_begin;
      while (share_end < s.size() && !sep(s[share_end])) ++share_end;
      r.prefix.assign(2, Char('\\'));
      r.prefix.append(s.substr(2, server_end - 2));
      if (share_end > share_begin) {
        r.prefix.push_back(Char('\\'));
        r.prefix.append(s.substr(share_begin, share_end - share_begin));
      }
      r.rooted = true;
      r.unc = true;
      r.rest = share_end;
      return r;
    }
    if (s.size() >= 2 && is_ascii_letter(s[0]) && s[1] == Char(':')) {
      r.prefix.assign(s.substr(0, 2));
      r.rooted = s.size() > 2 && sep(s[2]);
      r.rest = 2;
      return r;
    }
  }
  r.rooted = !s.empty() && sep(s[0]);
  return r;
}

}  // namespace launcher_detail

template <Os os>
typename Launcher<os>::String Launcher<os>::text(std::string_view ascii) {
  String out;
  out.reserve(ascii.size());
  for (char c : ascii) out.push_back(static_cast<Char>(static_cast<unsigned char>(c)));
  return out;
}

template <Os os>
typename Launcher<os>::String Launcher<os>::join(std::span<const View> parts) {
  using launcher_detail::is_separator;
  String joined;
  bool first = true;
  for (View part : parts) {
    if (!first) joined.push_back(kSeparator);
    joined.append(part);
    first = false;
  }
  const View s(joined);
  const auto root = launcher_detail::root_of<os>(s);

  std::vector<View> kept;
  std::size_t i = root.rest;
  while (i < s.size()) {
    while (i < s.size() && is_separator<os>(s[i])) ++i;
    std::size_t end = i;
    while (end < s.size() && !is_separator<os>(s[end])) ++end;
    if (end == i) break;
    const View part = s.substr(i, end - i);
    i = end;
    const bool is_dot = part.size() == 1 && part[0] == Char('.');
    const bool is_dot_dot = part.size() == 2 && part[0] == Char('.') && part[1] == Char('.');
    if (is_dot) continue;
    if (is_dot_dot) {
      const bool can_pop =
          !kept.empty() && !(kept.back().size() == 2 && kept.back()[0] == Char('.') && kept.back()[1] == Char('.'));
      if (can_pop) {
        kept.pop_back();
      } else if (!root.rooted) {
        kept.push_back(part);  // a relative path keeps its leading `..`
      }
      continue;
    }
    kept.push_back(part);
  }

  String out = root.prefix;
  if (root.rooted && !(root.unc && kept.empty())) out.push_back(kSeparator);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    if (k > 0) out.push_back(kSeparator);
    out.append(kept[k]);
  }
  if (out.empty()) out.push_back(Char('.'));
  return out;
}

template <Os os>
bool Launcher<os>::is_absolute(View path) {
  using launcher_detail::is_separator;
  if constexpr (os == Os::windows) {
    const bool drive = path.size() >= 3 && launcher_detail::is_ascii_letter(path[0]) && path[1] == Char(':') &&
                       is_separator<os>(path[2]);
    const bool unc =
        path.size() >= 3 && is_separator<os>(path[0]) && is_separator<os>(path[1]) && !is_separator<os>(path[2]);
    return drive || unc;
  } else {
    return !path.empty() && path[0] == Char('/');
  }
}

template <Os os>
typename Launcher<os>::String Launcher<os>::parent(View p) {
  using launcher_detail::is_separator;
  const auto root = launcher_detail::root_of<os>(p);
  std::size_t first = root.rest;
  while (first < p.size() && is_separator<os>(p[first])) ++first;
  if (first >= p.size()) return String();  // a root or a bare prefix
  std::size_t last = p.size();
  while (last > first && !is_separator<os>(p[last - 1])) --last;
  if (last <= first) {
    // One part below the root: the parent is the root itself.
    String out = root.prefix;
    if (root.rooted && !root.unc) out.push_back(kSeparator);
    return out;
  }
  std::size_t end = last - 1;
  while (end > first && is_separator<os>(p[end - 1])) --end;
  return String(p.substr(0, end));
}

template <Os os>
typename Launcher<os>::String Launcher<os>::drop_trailing_separator(View p) {
  if (p.size() <= 1 || !launcher_detail::is_separator<os>(p.back())) return String(p);
  if constexpr (os == Os::windows) {
    if (p.size() == 3 && launcher_detail::is_ascii_letter(p[0]) && p[1] == Char(':')) return String(p);
  }
  return String(p.substr(0, p.size() - 1));
}

template <Os os>
std::optional<typename Launcher<os>::String> Launcher<os>::app_data_folder(Host& host) {
  auto usable = [](const std::optional<String>& v) { return v && !v->empty() && is_absolute(*v); };
  auto local = host.env(text("LocalAppData"));
  if (usable(local)) return local;
  if constexpr (os == Os::posix) {
    auto xdg = host.env(text("XDG_DATA_HOME"));
    if (usable(xdg)) return xdg;
    auto home = host.env(text("HOME"));
    if (usable(home)) return join({View(*home), View(text(".local")), View(text("share"))});
  }
  return std::nullopt;
}

template <Os os>
std::vector<typename Launcher<os>::String> Launcher<os>::split_search_path(View path) {
  std::vector<String> out;
  String current;
  bool quoted = false;
  for (Char c : path) {
    if constexpr (os == Os::windows) {
      if (c == Char('"')) {
        quoted = !quoted;
        continue;
      }
      if (c == Char(';') && !quoted) {
        if (!current.empty()) out.push_back(current);
        current.clear();
        continue;
      }
    } else {
      if (c == Char(':')) {
        if (!current.empty()) out.push_back(current);
        current.clear();
        continue;
      }
    }
    current.push_back(c);
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

template <Os os>
std::vector<typename Launcher<os>::String> Launcher<os>::extensions(const std::optional<String>& pathext) {
  if constexpr (os == Os::posix) {
    return {String()};
  } else {
    std::vector<String> out;
    if (pathext) {
      String item;
      auto flush = [&] {
        if (item.empty()) return;
        if (item[0] != Char('.')) item.insert(item.begin(), Char('.'));
        out.push_back(item);
        item.clear();
      };
      for (Char c : *pathext) {
        if (c == Char(';')) {
          flush();
        } else {
          item.push_back(launcher_detail::ascii_lower(c));
        }
      }
      flush();
    }
    if (out.empty()) out = {text(".com"), text(".exe"), text(".bat"), text(".cmd")};
    return out;
  }
}

template <Os os>
std::optional<typename Launcher<os>::String> Launcher<os>::find_program(Host& host, View name) {
  struct Place {
    String folder;
    bool may_run;
  };
  std::vector<Place> places;
  if constexpr (os == Os::windows) {
    if (!host.env(text("NoDefaultCurrentDirectoryInExePath"))) places.push_back({text("."), false});
  }
  if (auto path = host.env(text("PATH"))) {
    for (String& entry : split_search_path(*path)) {
      const bool absolute = is_absolute(entry);
      if constexpr (os == Os::posix) {
        if (!absolute) continue;  // never searched at all
      }
      places.push_back({std::move(entry), absolute});
    }
  }
  const std::vector<String> exts = extensions(host.env(text("PATHEXT")));

  std::vector<FileInfo> earlier;  // matches that may not run themselves
  for (const Place& place : places) {
    for (const String& ext : exts) {
      String file_name(name);
      file_name.append(ext);
      String candidate = join({View(place.folder), View(file_name)});
      FileInfo info = host.file_info(candidate);
      if (info.kind != FileKind::file) continue;
      if (!place.may_run) {
        earlier.push_back(info);
        break;  // the first match in a place is that place's match
      }
      for (const FileInfo& e : earlier) {
        if (!e.id || !info.id || !(*e.id == *info.id)) return std::nullopt;
      }
      return candidate;
    }
  }
  return std::nullopt;
}

// Windows quoting, as the C runtime and CommandLineToArgvW read it back: an
// empty argument is "", an argument with a space or a tab is enclosed in double
// quotes, a double quote gets a backslash before it, and a run of backslashes is
// doubled only where a double quote (its own or the closing one) follows it.
template <Os os>
typename Launcher<os>::String Launcher<os>::quote_argument(View arg) {
  if (arg.empty()) return text("\"\"");
  const bool enclose = arg.find_first_of(text(" \t")) != View::npos;
  String out;
  out.reserve(arg.size() + 2);
  if (enclose) out.push_back(Char('"'));
  std::size_t backslashes = 0;
  for (Char c : arg) {
    if (c == Char('\\')) {
      ++backslashes;
      continue;
    }
    if (c == Char('"')) {
      out.append(backslashes * 2 + 1, Char('\\'));
    } else {
      out.append(backslashes, Char('\\'));
    }
    backslashes = 0;
    out.push_back(c);
  }
  if (enclose) {
    out.append(backslashes * 2, Char('\\'));
    out.push_back(Char('"'));
  } else {
    out.append(backslashes, Char('\\'));
  }
  return out;
}

template <Os os>
typename Launcher<os>::Command Launcher<os>::command(std::span<const String> args) {
  if constexpr (os == Os::windows) {
    String line;
    for (const String& arg : args) {
      if (!line.empty()) line.push_back(Char(' '));
      line.append(quote_argument(arg));
    }
    return line;
  } else {
    return Command(args.begin(), args.end());
  }
}

template <Os os>
typename Launcher<os>::String Launcher<os>::opener_name(Desktop desktop) {
  if constexpr (os == Os::windows) {
    return text("rundll32");
  } else {
    return text(desktop == Desktop::macos ? "open" : "xdg-open");
  }
}

template <Os os>
std::vector<typename Launcher<os>::String> Launcher<os>::opener_args(View page_path, Desktop desktop) {
  if constexpr (os == Os::windows) {
    return {opener_name(desktop), text("url.dll,FileProtocolHandler"), String(page_path)};
  } else {
    return {opener_name(desktop), String(page_path)};
  }
}

template <Os os>
typename Launcher<os>::String Launcher<os>::run(Host& host, std::string_view page, Desktop desktop) {
  const String maker = text(kMakerFolder);
  const String product = text(kProductFolder);
  const String file_name = text(kPageFileName);

  // The base folder: the application-data folder, else the temporary folder.
  // Only absolute folders are ever written to.
  std::optional<String> base = app_data_folder(host);
  if (!base) {
    String temp = host.temp_folder();
    if (is_absolute(temp)) base = std::move(temp);
  }

  // The page folder below it, made with its parents (whether that worked is
  // not looked at: the write tells), and the page written there.
  String path;
  bool written = false;
  if (base) {
    const String folder = join({View(*base), View(maker), View(product)});
    host.make_folders(folder, kFolderMode);
    path = join({View(folder), View(file_name)});
    written = host.write_file(path, page, kFileMode);
  }

  // The fallback when that write failed: the page directly in the temporary
  // folder, asked for again. From here on this path is used, written or not.
  if (!written) {
    const String temp = host.temp_folder();
    if (!is_absolute(temp)) return String();
    path = join({View(temp), View(file_name)});
    host.write_file(path, page, kFileMode);
  }

  // Opening the page: the opener found on the search path and started with
  // the page path; whether it starts is not looked at.
  const String name = opener_name(desktop);
  if (auto program = find_program(host, name)) {
    const std::vector<String> args = opener_args(path, desktop);
    host.start(*program, command(args));
  }
  return path;
}

}  // namespace vql

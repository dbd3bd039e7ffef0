#include "lang/ini_file.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "lang/safe_file.h"


namespace tq940::ini {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One line of the file, classified once.
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed, quotes removed
};

Line Classify(std::string_view raw) {
  Line line;
  std::string_view t = Trim(raw);
  if (t.empty() || t.front() == ';' || t.front() == '#') return line;
  if (t.front() == '[') {
    std::string_view inner = t.substr(1);
    std::size_t close = inner.find(']');
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    line.kind = Line::kSection;
    line.name = Trim(inner);
    return line;
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = Line::kKey;
  line.name = Trim(t.substr(0, eq));
  std::string_view v = Trim(t.substr(eq + 1));
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  line.value = v;
  return line;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls `visit` with each line of the text, without its line end; the
// byte-order mark is skipped. A final line end does not start another line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view l = text.substr(start, nl - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    visit(l);
    start = nl + 1;
  }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  ForEachLine(text, [&](std::string_view l) { lines.push_back(l); });
  return lines;
}

std::string StringOrDefault(std::optional<std::string_view> value, std::string_view def, std::size_t bufferChars) {
  return bufferChars == 0 ? std::string() : CutToChars(value ? *value : def, bufferChars - 1);
}

int IntOrDefault(std::optional<std::string_view> found, int def) {
  if (!found) return def;
  std::string_view value = *found;
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  if (i >= value.size() || value[i] < '0' || value[i] > '9') return def;
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(n);
}

// --- The cache ---------------------------------------------------------------
//
// A refresh of both pages makes about 1,500 lookups, and a stat() costs more
// than the lookup itself. So a cached file is not checked on disk at every
// lookup; instead inotify watches everything its contents depend on:
//   - the file itself (the inode that was read): writes through any name,
//     hard links included;
//   - the folder of every symbolic link on the way to it: a link repointed;
//   - the folder that lists the file: the file replaced by a rename, or
//     created where it was missing.
// A lookup only drains the inotify queue (one read() that normally finds it
// empty). The kernel queues an event before the writer's write() or rename()
// returns, so a lookup that follows a change always sees it. An event on the
// file means it is read again; an event on a folder means the path is
// resolved again and the file read again only if what it leads to differs
// by device, inode, size or times. Where a watch cannot be had, the entry
// falls back to that identity check with stat() at every lookup.

constexpr std::uint32_t kWatchMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                     IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// One inotify watch, shared by the cached files that depend on it.
struct Watch {
  int wd = -1;
  std::uint64_t generation = 1;  // advanced by every event
  bool alive = true;             // false once the kernel dropped it
};

class Watcher {
 public:
  Watcher() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

  // Reads the queued events.
  void Drain() {
    if (fd_ < 0) return;
    alignas(struct inotify_event) char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        auto* e = reinterpret_cast<const struct inotify_event*>(buf + at);
        if (e->mask & IN_Q_OVERFLOW) {
          for (auto& [wd, weak] : watches_)
            if (auto w = weak.lock()) ++w->generation;
        } else if (auto it = watches_.find(e->wd); it != watches_.end()) {
          if (auto w = it->second.lock()) {
            ++w->generation;
            if (e->mask & IN_IGNORED) w->alive = false;  // gone with its inode, or removed
          }
          if (e->mask & IN_IGNORED) watches_.erase(it);
        }
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
      }
    }
  }

  // A watch on what `path` names, links followed; null when it cannot be had.
  // The watch ends when the last holder lets it go.
  std::shared_ptr<Watch> Add(const std::string& path) {
    if (fd_ < 0) return nullptr;
    int wd = ::inotify_add_watch(fd_, path.c_str(), kWatchMask);
    if (wd < 0) return nullptr;
    if (auto it = watches_.find(wd); it != watches_.end())
      if (auto w = it->second.lock()) return w;
    std::shared_ptr<Watch> w(new Watch{wd}, [this](Watch* gone) {
      if (gone->alive) {
        ::inotify_rm_watch(fd_, gone->wd);
        watches_.erase(gone->wd);
      }
      delete gone;
    });
    watches_[wd] = w;
    return w;
  }

 private:
  int fd_;
  std::unordered_map<int, std::weak_ptr<Watch>> watches_;
};

// A watch and its generation when the entry was last brought up to date.
struct Dependency {
  std::shared_ptr<Watch> watch;
  std::uint64_t generation = 0;

  explicit Dependency(std::shared_ptr<Watch> w = nullptr) : watch(std::move(w)), generation(watch ? watch->generation : 0) {}
  bool Unchanged() const { return watch && watch->alive && watch->generation == generation; }
};

struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  timespec mtime{};
  timespec ctime{};

  static Identity Of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
  bool operator==(const Identity& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

struct CacheEntry {
  std::shared_ptr<const Parsed> parsed;  // null: the file is missing or unreadable
  Identity identity;                     // of the file that was read
  bool watched = false;                  // every watch below is in place
  std::vector<Dependency> folders;       // the folders of the links and of the file
  Dependency content;                    // the file that was read

  bool Unchanged() const {
    if (parsed && !content.Unchanged()) return false;
    for (const Dependency& d : folders)
      if (!d.Unchanged()) return false;
    return true;
  }
};

// A program reads two or three files; many more paths are only seen in
// tests, and the cache starts afresh rather than keep watches for them all.
constexpr std::size_t kMaxEntries = 64;

std::mutex gCacheMutex;
std::unordered_map<std::string, CacheEntry>& Cache() {
  static auto* cache = new std::unordered_map<std::string, CacheEntry>();
  return *cache;
}
Watcher& TheWatcher() {
  static auto* watcher = new Watcher();
  return *watcher;
}

// Watches the folders a path depends on; resolves it again afterwards, so
// that a link changed before its folder was watched is not missed.
bool WatchFolders(const std::string& path, ResolvedPath& resolved, std::vector<Dependency>& folders) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    folders.clear();
    for (const std::string& folder : resolved.folders) {
      std::shared_ptr<Watch> w = TheWatcher().Add(folder);
      if (!w) return false;
      folders.emplace_back(std::move(w));
    }
    ResolvedPath again = ResolveLinks(path);
    if (again.target == resolved.target && again.folders == resolved.folders) return true;
    resolved = std::move(again);
  }
  return false;
}

// Brings the entry of `path` up to date; called with the cache lock held.
std::shared_ptr<const Parsed> Refresh(const std::string& path, CacheEntry* old) {
  CacheEntry entry;
  ResolvedPath resolved = ResolveLinks(path);
  entry.watched = WatchFolders(path, resolved, entry.folders);
  // Without the watches the path itself is opened: the kernel follows its links.
  int fd = ::open(entry.watched ? resolved.target.c_str() : path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  if (fd >= 0) {
    // The inode just opened, watched before it is read.
    entry.content = Dependency(TheWatcher().Add("/proc/self/fd/" + std::to_string(fd)));
    if (!entry.content.watch) entry.watched = false;
    entry.identity = Identity::Of(st);
    bool same = old && old->parsed && old->identity == entry.identity &&
                (!entry.watched || (old->content.watch == entry.content.watch && old->content.Unchanged()));
    if (same) {
      entry.parsed = old->parsed;
    } else {
      std::string text;
      if (ReadAll(fd, text)) {
        // Unwatched, a file that changed while it was read would be kept
        // under its old identity; keep it only when the size read matches.
        if (!entry.watched && static_cast<off_t>(text.size()) != st.st_size) entry.identity = Identity{};
        entry.parsed = std::make_shared<const Parsed>(std::move(text));
      } else {
        entry.watched = false;
      }
    }
    ::close(fd);
  }
  if (!entry.watched) {
    entry.folders.clear();
    entry.content = Dependency();
  }
  if (!old && Cache().size() >= kMaxEntries) Cache().clear();
  std::shared_ptr<const Parsed> parsed = entry.parsed;
  Cache()[path] = std::move(entry);
  return parsed;
}

// The file as it is on disk now, parsed; null when it cannot be read.
std::shared_ptr<const Parsed> Cached(const std::string& path) {
  std::lock_guard lock(gCacheMutex);
  TheWatcher().Drain();
  auto it = Cache().find(path);
  CacheEntry* entry = it == Cache().end() ? nullptr : &it->second;
  if (entry && entry->watched && entry->Unchanged()) return entry->parsed;
  if (entry && !entry->watched) {
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (entry->parsed && exists && Identity::Of(st) == entry->identity) return entry->parsed;
    if (!entry->parsed && !exists) return nullptr;
  }
  return Refresh(path, entry);
}

}  // namespace

Parsed::Parsed(std::string text) : text_(std::move(text)) {
  Keys* current = nullptr;
  ForEachLine(text_, [&](std::string_view raw) {
    Line line = Classify(raw);
    if (line.kind == Line::kSection) {
      auto [it, inserted] = sections_.try_emplace(line.name);
      current = inserted ? &it->second : nullptr;  // only the first section of a name counts
    } else if (line.kind == Line::kKey && current) {
      current->try_emplace(line.name, line.value);  // the first key wins
    }
  });
}

std::optional<std::string_view> Parsed::Find(std::string_view section, std::string_view key) const {
  auto s = sections_.find(section);
  if (s == sections_.end()) return std::nullopt;
  auto k = s->second.find(key);
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

std::string Parsed::ReadString(std::string_view section, std::string_view key, std::string_view def,
                               std::size_t bufferChars) const {
  return StringOrDefault(Find(section, key), def, bufferChars);
}

int Parsed::ReadInt(std::string_view section, std::string_view key, int def) const {
  return IntOrDefault(Find(section, key), def);
}

void Parsed::ForEachKey(
    const std::function<void(std::string_view section, std::string_view key, std::string_view value)>& visit) const {
  for (const auto& [section, keys] : sections_)
    for (const auto& [key, value] : keys) visit(section, key, value);
}

std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
  const std::vector<std::string_view> lines = SplitLines(text);
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t sectionAt = kNone, replaceAt = kNone, insertAfter = kNone;
  std::string_view replacedName;
  for (std::size_t i = 0; i < lines.size() && sectionAt == kNone; ++i) {
    Line l = Classify(lines[i]);
    if (l.kind == Line::kSection && EqualsIgnoringCase(l.name, section)) sectionAt = i;
  }
  if (sectionAt != kNone) {
    insertAfter = sectionAt;  // after the last line of the section that is not blank
    for (std::size_t i = sectionAt + 1; i < lines.size(); ++i) {
      Line l = Classify(lines[i]);
      if (l.kind == Line::kSection) break;
      if (l.kind == Line::kKey && EqualsIgnoringCase(l.name, key)) {
        replaceAt = i;
        replacedName = l.name;
        insertAfter = kNone;
        break;
      }
      if (!Trim(lines[i]).empty()) insertAfter = i;
    }
  }

  const std::string_view eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  auto appendKey = [&](std::string& out, std::string_view name) {
    ((((out += name) += '=') += value) += eol);
  };
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  if (text.substr(0, 3) == kByteOrderMark) out += kByteOrderMark;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == replaceAt) {
      appendKey(out, replacedName);
      continue;
    }
    (out += lines[i]) += eol;
    if (i == insertAfter) appendKey(out, key);
  }
  if (sectionAt == kNone) {
    (((out += '[') += section) += ']') += eol;
    appendKey(out, key);
  }
  return out;
}

std::string CutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) {  // the first byte of a character
      if (chars == maxChars) return std::string(text.substr(0, i));
      ++chars;
    }
  }
  return std::string(text);
}

std::shared_ptr<const Parsed> Load(const std::string& path) {
  static const auto* empty = new std::shared_ptr<const Parsed>(std::make_shared<const Parsed>(std::string()));
  std::shared_ptr<const Parsed> parsed = Cached(path);
  return parsed ? parsed : *empty;
}

std::string ReadString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view def, std::size_t bufferChars) {
  return Load(path)->ReadString(section, key, def, bufferChars);
}

int ReadInt(const std::string& path, std::string_view section, std::string_view key, int def) {
  return Load(path)->ReadInt(section, key, def);
}

bool HasKey(const std::string& path, std::string_view section, std::string_view key) {
  return Load(path)->HasKey(section, key);
}

bool WriteString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value) {
  std::string text;
  if (!ReadFileBytes(path, text) && errno != ENOENT) return false;  // there but unreadable
  return ReplaceFile(path, WithValue(text, section, key, value));
}

void ClearCache() {
  std::lock_guard lock(gCacheMutex);
  Cache().clear();
}

}  // namespace tq940::ini

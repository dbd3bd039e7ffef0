#include "lang/ini_file.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "lang/file_io.h"

namespace tq940::ini {
namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct Caseless {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ull;
    return h;
  }
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
  }
};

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

// Splits text into lines without their line ends; the byte-order mark is
// skipped. A final line end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view l = text.substr(start, nl - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    start = nl + 1;
  }
  return lines;
}

struct Section {
  std::unordered_map<std::string, std::string_view, Caseless, Caseless> keys;  // first key wins
};

// A parsed file; the string views point into `text`.
struct Parsed {
  std::string text;
  std::unordered_map<std::string, Section, Caseless, Caseless> sections;  // first section wins
};

std::shared_ptr<const Parsed> Parse(std::string text) {
  auto parsed = std::make_shared<Parsed>();
  parsed->text = std::move(text);
  Section* current = nullptr;
  bool currentIsFirst = false;
  for (std::string_view raw : SplitLines(parsed->text)) {
    Line line = Classify(raw);
    if (line.kind == Line::kSection) {
      auto [it, inserted] = parsed->sections.try_emplace(std::string(line.name));
      current = &it->second;
      currentIsFirst = inserted;
    } else if (line.kind == Line::kKey && current && currentIsFirst) {
      current->keys.try_emplace(std::string(line.name), line.value);
    }
  }
  return parsed;
}

bool ReadWholeFile(const std::string& path, std::string& out, struct stat* st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, st) == 0 && S_ISREG(st->st_mode);
  out.clear();
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else if (n == 0) {
      break;
    } else {
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return ok;
}

struct CacheEntry {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtime {};
  struct timespec ctime {};
  std::string folder;           // the watched folder, empty when unwatched
  std::uint64_t generation = 0; // the folder's generation when last checked
  std::shared_ptr<const Parsed> parsed;
};

bool SameFile(const CacheEntry& e, const struct stat& st) {
  return e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size &&
         e.mtime.tv_sec == st.st_mtim.tv_sec && e.mtime.tv_nsec == st.st_mtim.tv_nsec &&
         e.ctime.tv_sec == st.st_ctim.tv_sec && e.ctime.tv_nsec == st.st_ctim.tv_nsec;
}

// Checking a file with stat() at every lookup costs a path walk; a refresh
// of both pages makes about 1,500 lookups. Instead each folder that holds a
// cached file is watched with inotify, and a lookup only drains the watch
// queue (one read that normally returns EAGAIN). The kernel queues an event
// before a writer's write() or rename() returns, so a lookup that follows a
// change always sees it. Any event in a folder bumps its generation and the
// next lookup of a file there falls back to the stat() check. Without
// inotify every lookup stats.
class FolderWatch {
 public:
  FolderWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

  // Reads the queued events; called with the cache lock held.
  void Drain() {
    if (fd_ < 0) return;
    alignas(struct inotify_event) char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        auto* e = reinterpret_cast<const struct inotify_event*>(buf + at);
        if (e->mask & IN_Q_OVERFLOW) {
          for (auto& [wd, folder] : folders_) ++generation_[folder];
        } else if (auto it = folders_.find(e->wd); it != folders_.end()) {
          ++generation_[it->second];
          if (e->mask & IN_IGNORED) {  // the folder is gone or was unwatched
            generation_.erase(it->second);
            folders_.erase(it);
          }
        }
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
      }
    }
  }

  // Watches the folder of `path`; its name, or empty when it cannot be watched.
  std::string Watch(const std::string& path) {
    if (fd_ < 0) return {};
    std::size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (generation_.count(folder)) return folder;
    int wd = ::inotify_add_watch(fd_, folder.c_str(),
                                 IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                     IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF);
    if (wd < 0) return {};
    folders_[wd] = folder;
    generation_.emplace(folder, 1);
    return folder;
  }

  // The folder's generation; 0 for a folder that is not watched.
  std::uint64_t Generation(const std::string& folder) const {
    auto it = generation_.find(folder);
    return it == generation_.end() ? 0 : it->second;
  }

 private:
  int fd_;
  std::unordered_map<int, std::string> folders_;
  std::unordered_map<std::string, std::uint64_t> generation_;
};

std::mutex gCacheMutex;
std::unordered_map<std::string, CacheEntry>& Cache() {
  static auto* cache = new std::unordered_map<std::string, CacheEntry>();
  return *cache;
}
FolderWatch& Watch() {
  static auto* watch = new FolderWatch();
  return *watch;
}

// The file as it is on disk now, parsed; null when it cannot be read.
std::shared_ptr<const Parsed> Load(const std::string& path) {
  std::string folder;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(gCacheMutex);
    Watch().Drain();
    auto it = Cache().find(path);
    if (it != Cache().end() && !it->second.folder.empty() && it->second.generation != 0 &&
        it->second.generation == Watch().Generation(it->second.folder))
      return it->second.parsed;
    // Watch before looking, so that a change from now on is noticed.
    folder = Watch().Watch(path);
    generation = Watch().Generation(folder);
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::lock_guard lock(gCacheMutex);
    Cache().erase(path);
    return nullptr;
  }
  {
    std::lock_guard lock(gCacheMutex);
    auto it = Cache().find(path);
    if (it != Cache().end() && SameFile(it->second, st)) {
      it->second.folder = folder;
      it->second.generation = generation;
      return it->second.parsed;
    }
  }
  std::string text;
  struct stat readSt {};
  if (!ReadWholeFile(path, text, &readSt)) return nullptr;
  CacheEntry entry;
  entry.dev = readSt.st_dev;
  entry.ino = readSt.st_ino;
  entry.size = readSt.st_size;
  entry.mtime = readSt.st_mtim;
  entry.ctime = readSt.st_ctim;
  entry.folder = folder;
  entry.generation = generation;
  entry.parsed = Parse(std::move(text));
  // A file that changed while it was read would be cached under its old
  // identity; keep it only when the size read matches.
  std::lock_guard lock(gCacheMutex);
  if (static_cast<off_t>(entry.parsed->text.size()) == readSt.st_size) Cache()[path] = entry;
  return entry.parsed;
}

// Looks up a value; false when the file, section or key is missing.
bool Find(const std::string& path, std::string_view section, std::string_view key, std::string* value) {
  std::shared_ptr<const Parsed> parsed = Load(path);
  if (!parsed) return false;
  auto s = parsed->sections.find(section);
  if (s == parsed->sections.end()) return false;
  auto k = s->second.keys.find(key);
  if (k == s->second.keys.end()) return false;
  if (value) value->assign(k->second);
  return true;
}

}  // namespace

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

std::string ReadString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view def, std::size_t bufferChars) {
  std::string value;
  if (!Find(path, section, key, &value)) value.assign(def);
  return bufferChars == 0 ? std::string() : CutToChars(value, bufferChars - 1);
}

int ReadInt(const std::string& path, std::string_view section, std::string_view key, int def) {
  std::string value;
  if (!Find(path, section, key, &value)) return def;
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

bool HasKey(const std::string& path, std::string_view section, std::string_view key) {
  return Find(path, section, key, nullptr);
}

bool WriteString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value) {
  std::string text;
  struct stat st {};
  bool existed = ReadWholeFile(path, text, &st);
  if (!existed && ::access(path.c_str(), F_OK) == 0) return false;  // there but unreadable

  const bool bom = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::vector<std::string> lines;
  for (std::string_view l : SplitLines(text)) lines.emplace_back(l);

  const std::string keyLine = std::string(key) + "=" + std::string(value);
  Caseless same;
  std::size_t sectionAt = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line l = Classify(lines[i]);
    if (l.kind == Line::kSection && same(l.name, section)) {
      sectionAt = i;
      break;
    }
  }
  if (sectionAt == lines.size()) {
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(keyLine);
  } else {
    std::size_t lastContent = sectionAt;  // where a new key goes after
    bool replaced = false;
    for (std::size_t i = sectionAt + 1; i < lines.size(); ++i) {
      Line l = Classify(lines[i]);
      if (l.kind == Line::kSection) break;
      if (l.kind == Line::kKey && same(l.name, key)) {
        lines[i] = std::string(l.name) + "=" + std::string(value);
        replaced = true;
        break;
      }
      if (!Trim(lines[i]).empty()) lastContent = i;
    }
    if (!replaced) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent) + 1, keyLine);
  }

  std::string out = bom ? "\xEF\xBB\xBF" : "";
  for (const std::string& l : lines) out += l + eol;

  return ReplaceFile(path, out);
}

void ClearCache() {
  std::lock_guard lock(gCacheMutex);
  Cache().clear();
}

}  // namespace tq940::ini

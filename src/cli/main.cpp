// tq940-cli: new, show, read and write ".pgm" files without the window.
//
//   tq940-cli [--dir DIR] [--trace] new OUT.pgm [--range N]
//   tq940-cli [--dir DIR] show FILE.pgm
//   tq940-cli [--dir DIR] [--trace] read OUT.pgm
//   tq940-cli [--dir DIR] [--trace] write FILE.pgm [--backup OLD.pgm]
//
// DIR holds setting.ini and the language files (default: this program's
// folder). Messages are the language file's texts; progress goes to stderr.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "codeplug/document.h"
#include "rules/channel_rules.h"
#include "rules/function_rules.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "link/connect.h"
#include "link/line_trace.h"
#include "link/port_map.h"
#include "link/serial_port.h"
#include "link/transfer.h"

namespace tq940 {
namespace {

enum Exit {
  kExitOk = 0,
  kExitNoConnection = 2,
  kExitIncompleteId = 3,
  kExitTransferFailed = 4,
  kExitFile = 5,
  kExitUsage = 64,
};

constexpr char kUsage[] =
    "usage: tq940-cli [--dir DIR] [--trace] new OUT.pgm [--range N]\n"
    "       tq940-cli [--dir DIR] show FILE.pgm\n"
    "       tq940-cli [--dir DIR] [--trace] read OUT.pgm\n"
    "       tq940-cli [--dir DIR] [--trace] write FILE.pgm [--backup OLD.pgm]\n";

// The language file's text of a key; the key itself where the file has none,
// so that a missing language file still gives a readable message.
std::string Text(const Language& lang, const std::string& key) {
  std::string text = lang.GetText(key);
  return text == "Not Found" ? key : text;
}

// Messages go to stderr; questions are answered OK (the command line is
// the user's answer).
class ConsoleMessages : public MessageService {
 public:
  explicit ConsoleMessages(const Language& lang) : lang_(lang) {}
  MsgResult Show(const Message& m) override {
    std::fprintf(stderr, "%s: %s%s\n", Text(lang_, m.captionKey).c_str(), Text(lang_, m.textKey).c_str(),
                 m.suffix.c_str());
    return MsgResult::Ok;
  }

 private:
  const Language& lang_;
};

struct Options {
  std::string dir;
  bool trace = false;
  std::string command;
  std::string file;
  std::string backup;
  int range = 0;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--dir" && hasValue) {
      o.dir = args[++i];
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--range" && hasValue) {
      char* end = nullptr;
      long n = std::strtol(args[++i].c_str(), &end, 10);
      if (*end != '\0' || n < 0 || n > 9) return false;
      o.range = static_cast<int>(n);
      if (o.command != "new") return false;
    } else if (a == "--backup" && hasValue) {
      o.backup = args[++i];
      if (o.command != "write") return false;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else if (o.command.empty()) {
      o.command = a;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      return false;
    }
  }
  bool known = o.command == "new" || o.command == "show" || o.command == "read" || o.command == "write";
  return known && !o.file.empty();
}

// Progress of a running transfer on stderr: a bar on a terminal, a line per
// ten percent otherwise.
class Progress {
 public:
  explicit Progress(const Language& lang) : lang_(lang), terminal_(::isatty(STDERR_FILENO) == 1) {}
  void Show(const TransferState& state) {
    TransferStatus status = state.status;
    int value = state.progress;
    if (status == TransferStatus::StatusSearching) {
      if (value != lastPort_) {
        Line(Text(lang_, "IDS_SEARCHCOMPORT") + " COM" + std::to_string(value));
        lastPort_ = value;
      }
    } else if (status == TransferStatus::StatusReading || status == TransferStatus::StatusWriting ||
               status == TransferStatus::StatusReadDone || status == TransferStatus::StatusWriteDone) {
      if (terminal_ && value != lastPercent_) {
        int filled = value * 40 / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(40 - filled), ' ').c_str(), value);
        open_ = true;
      } else if (!terminal_ && value / 10 != lastPercent_ / 10) {
        std::fprintf(stderr, "%d%%\n", value);
      }
      lastPercent_ = value;
    }
  }
  void Finish() {
    if (open_) std::fputc('\n', stderr);
    open_ = false;
  }

 private:
  void Line(const std::string& text) {
    Finish();
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  const Language& lang_;
  bool terminal_;
  bool open_ = false;
  int lastPercent_ = -10;  // a decade of its own, so the first figure shows
  int lastPort_ = -1;
};

// Runs one transfer with progress on stderr; the exit status it deserves.
int Transfer(SerialPort& port, const AppSettings& settings, const Language& lang, Direction direction,
             Image& buffer, TransferState& state) {
  state.Reset();
  std::atomic<bool> done{false};
  std::thread worker([&] {
    RunTransfer(port, settings.SettingsPath(), direction, buffer, state);
    done = true;
  });
  Progress progress(lang);
  while (!done) {
    progress.Show(state);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  worker.join();
  progress.Show(state);
  progress.Finish();
  port.Close();

  Status result = TransferResult(state, settings.SettingsPath());
  if (result.ok) return kExitOk;
  std::string text = Text(lang, result.messageKey) + ConnectFailureDetail(result, lang);
  if (result.detail.empty() && result.messageKey == "IDS_ERROR_PORTCONN") {
    // A terminal user wants to know which device stayed silent.
    std::string device = PortDevice(settings.Com(), settings.SettingsPath());
    text += "\nCOM" + std::to_string(settings.Com()) + " (" + (device.empty() ? "-" : device) + ")";
  }
  std::fprintf(stderr, "%s: %s\n", Text(lang, "IDS_ERROR").c_str(), text.c_str());
  switch (state.status.load()) {
    case TransferStatus::StatusPortError: return kExitNoConnection;
    case TransferStatus::StatusTypeError: return kExitIncompleteId;
    default: return kExitTransferFailed;
  }
}

int CmdNew(CCadrelDoc& doc, const AppSettings& settings, const Options& o) {
  std::vector<std::string> ranges = FrequencyRangeNames(settings);
  if (o.range != 0 && o.range >= static_cast<int>(ranges.size())) {
    std::fprintf(stderr, "tq940-cli: no frequency range %d in %s (%zu ranges)\n", o.range,
                 settings.SettingsPath().c_str(), ranges.size());
    return kExitUsage;
  }
  if (o.range != 0) {  // as the channel page's change of range makes it
    doc.DeleteContents();
    doc.SetRangeIndex(o.range);
    doc.SetModifiedFlag(true);
    doc.ResetToDefaults();
  }
  doc.RefreshDerivedFields();
  return doc.SaveTo(o.file).ok ? kExitOk : kExitFile;
}

int CmdShow(CCadrelDoc& doc, const Language& lang, const Options& o) {
  if (!doc.OpenDocumentFile(o.file).ok) return kExitFile;
  std::string out;
  auto titles = ChannelColumnTitles(lang);
  for (int c = 0; c < kChannelColumns; ++c) out += (c ? "\t" : "") + titles[static_cast<std::size_t>(c)];
  out += "\n";
  ChannelTexts texts = ChannelTexts::From(lang);
  for (int n = 1; n <= kChannelCount; ++n) {
    if (doc.IsChannelEmpty(n)) continue;
    ChannelRow row = ChannelRowOf(doc, n, texts);
    for (int c = 0; c < kChannelColumns; ++c) out += (c ? "\t" : "") + row.texts[static_cast<std::size_t>(c)];
    out += "\n";
  }
  out += "\n";
  for (const SettingLine& line : FunctionSettingLines(doc, lang)) out += line.label + ": " + line.value + "\n";
  std::fputs(out.c_str(), stdout);
  return kExitOk;
}

int CmdRead(CCadrelDoc& doc, SerialPort& port, const AppSettings& settings, const Language& lang,
            const std::string& target) {
  Image buffer = doc.image();  // a new document's image: what skipped blocks keep
  TransferState state;
  if (int rc = Transfer(port, settings, lang, Direction::Read, buffer, state)) return rc;
  if (state.skippedBlocks > 0)
    std::fprintf(stderr, "%s%d\n", Text(lang, "IDS_WARN_SKIPBLOCK").c_str(), state.skippedBlocks.load());
  doc.ReplaceImage(buffer);
  doc.LoadBandLimits();
  return doc.SaveTo(target).ok ? kExitOk : kExitFile;
}

int CmdWrite(CCadrelDoc& doc, SerialPort& port, AppSettings& settings, const Language& lang,
             const Options& o, MessageService& messages) {
  if (!doc.OpenDocumentFile(o.file).ok) return kExitFile;
  if (doc.MissingBytes() > 0) {
    // Its missing part would reach the radio as zeros.
    std::fprintf(stderr, "%s: %s%d\n", Text(lang, std::string(key::kError)).c_str(),
                 Text(lang, std::string(key::kErrorShortWrite)).c_str(), doc.MissingBytes());
    return kExitFile;
  }
  if (!o.backup.empty()) {
    // Keep what the radio holds before it is overwritten.
    CCadrelDoc backup(settings, messages);
    settings.silentNew = true;
    backup.OnNewDocument();
    if (int rc = CmdRead(backup, port, settings, lang, o.backup)) return rc;
  }
  doc.RefreshDerivedFields();
  Image buffer = doc.image();
  TransferState state;
  if (int rc = Transfer(port, settings, lang, Direction::Write, buffer, state)) return rc;
  std::fprintf(stderr, "%s\n", Text(lang, "IDS_PROMPT_WRITESUCC").c_str());
  return kExitOk;
}

int Main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  AppSettings settings(o.dir.empty() ? AppSettings::RunningExeDirectory() : o.dir);
  if (!settings.SettingsFileExists()) {
    std::fprintf(stderr, "Can not find the file setting.ini! (%s)\n", settings.SettingsPath().c_str());
    return kExitFile;
  }
  settings.ChooseLanguage();
  Language lang(settings);
  ConsoleMessages messages(lang);
  CCadrelDoc doc(settings, messages);
  settings.silentNew = true;
  doc.OnNewDocument();

  SerialPort port(settings.SettingsPath());
  if (o.trace) port.SetTrace(TraceToFile(stderr));

  if (o.command == "new") return CmdNew(doc, settings, o);
  if (o.command == "show") return CmdShow(doc, lang, o);
  if (o.command == "read") return CmdRead(doc, port, settings, lang, o.file);
  return CmdWrite(doc, port, settings, lang, o, messages);
}

}  // namespace
}  // namespace tq940

int main(int argc, char** argv) { return tq940::Main(argc, argv); }

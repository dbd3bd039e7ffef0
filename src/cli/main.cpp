// tq940-cli: new, show, read and write ".pgm" files without the window.
//
//   tq940-cli [--dir DIR] [--trace] new OUT.pgm [--range N]
//   tq940-cli [--dir DIR] show FILE.pgm
//   tq940-cli [--dir DIR] diff A.pgm B.pgm
//   tq940-cli [--dir DIR] [--trace] read OUT.pgm
//   tq940-cli [--dir DIR] [--trace] write FILE.pgm [--backup OLD.pgm | --no-backup]
//             [--verify | --no-verify] [--yes] [--ports 1,3,4 | --all]
//   tq940-cli [--dir DIR] import FILE.pgm LIST.csv [--replace | --append | --at N | --by-location]
//                                 [-o OUT.pgm]
//   tq940-cli [--dir DIR] export FILE.pgm [OUT.csv | -]
//   tq940-cli [--dir DIR] ports [--bundle OUT.tar.gz]
//
// DIR holds setting.ini and the language files (default: this program's
// folder); the user's own setting.ini (lang/app_settings.h) applies to every
// DIR. Messages are the language file's texts; progress goes to stderr.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/console.h"
#include "cli/ports_command.h"
#include "cli/write_command.h"
#include "codeplug/document.h"
#include "rules/channel_csv.h"
#include "rules/channel_rules.h"
#include "rules/compare.h"
#include "rules/function_rules.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "link/line_trace.h"
#include "link/serial_port.h"
#include "link/transfer.h"

namespace tq940 {
namespace {

constexpr char kUsage[] =
    "usage: tq940-cli [--dir DIR] [--trace] new OUT.pgm [--range N]\n"
    "       tq940-cli [--dir DIR] show FILE.pgm\n"
    "       tq940-cli [--dir DIR] diff A.pgm B.pgm\n"
    "       tq940-cli [--dir DIR] [--trace] read OUT.pgm\n"
    "       tq940-cli [--dir DIR] [--trace] write FILE.pgm [--backup OLD.pgm | --no-backup]\n"
    "                 [--verify | --no-verify] [--yes] [--ports 1,3,4 | --all]\n"
    "       tq940-cli [--dir DIR] import FILE.pgm LIST.csv [--replace | --append | --at N | --by-location]\n"
    "                                 [-o OUT.pgm]\n"
    "       tq940-cli [--dir DIR] export FILE.pgm [OUT.csv | -]\n"
    "       tq940-cli [--dir DIR] ports [--bundle OUT.tar.gz]\n";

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
  std::string other;  // diff: the second file
  std::vector<std::string> writeOptions;
  std::vector<std::string> portsOptions;
  int range = 0;
  std::string second;  // import: the list; export: the CSV file ("-" or none: stdout)
  std::string output;  // import: where the document goes instead of `file`
  std::optional<Placement> placement;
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
    } else if (o.command == "write" && IsWriteOption(a)) {
      o.writeOptions.push_back(a);  // the write command reads its own options
      if (WriteOptionTakesValue(a)) {
        if (!hasValue) return false;
        o.writeOptions.push_back(args[++i]);
      }
    } else if (o.command == "ports" && IsPortsOption(a)) {
      if (!hasValue) return false;
      o.portsOptions.push_back(a);
      o.portsOptions.push_back(args[++i]);
    } else if (a == "--replace" || a == "--append" || a == "--by-location" || (a == "--at" && hasValue)) {
      if (o.command != "import" || o.placement) return false;
      Placement p;
      p.kind = a == "--replace" ? Placement::ReplaceAll : a == "--append" ? Placement::AfterLast
               : a == "--at"    ? Placement::From        : Placement::ByLocation;
      if (p.kind == Placement::From) {
        char* end = nullptr;
        long n = std::strtol(args[++i].c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > kChannelCount) return false;
        p.first = static_cast<int>(n);
      }
      o.placement = p;
    } else if (a == "-o" && hasValue) {
      if (o.command != "import" || !o.output.empty()) return false;
      o.output = args[++i];
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return false;
    } else if (o.command.empty()) {
      o.command = a;
    } else if (o.file.empty()) {
      o.file = a;
    } else if (o.command == "diff" && o.other.empty()) {
      o.other = a;
    } else if (o.second.empty() && (o.command == "import" || o.command == "export")) {
      o.second = a;
    } else {
      return false;
    }
  }
  bool known = o.command == "new" || o.command == "show" || o.command == "read" || o.command == "write" ||
               o.command == "import" || o.command == "export";
  if (o.command == "diff") return !o.other.empty();
  if (o.command == "ports") return o.file.empty();
  if (o.command == "import" && o.second.empty()) return false;
  return known && !o.file.empty() && o.file != "-";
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

  const Status result = TransferResult(state, settings.SettingsPath());
  if (result.ok) return kExitOk;
  PrintTransferFailure("", result, settings.Com(), settings.SettingsPath(), lang);
  return ExitOf(state);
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

// Exit 0 when the files hold the same data, 1 when they differ (as diff).
int CmdDiff(CCadrelDoc& first, AppSettings& settings, const Language& lang, const Options& o,
            MessageService& messages) {
  CCadrelDoc second(settings, messages);
  if (!first.OpenDocumentFile(o.file).ok || !second.OpenDocumentFile(o.other).ok) return kExitFile;
  const std::vector<Difference> differences = CompareDocuments(first, second, lang);
  std::fputs(DifferencesText(differences, lang).c_str(), stdout);
  return differences.empty() ? kExitOk : kExitDifferent;
}

// A file the command could not read or write: the message, and the file
// when the message does not name it.
int FileFailure(const Language& lang, const Status& status, const std::string& path) {
  std::string text = Text(lang, status.messageKey) + status.detail;
  if (status.detail != path) text += "\n" + path;
  std::fprintf(stderr, "%s: %s\n", Text(lang, "IDS_ERROR").c_str(), text.c_str());
  return kExitFile;
}

// Prints a line per row that was changed or left out, then the count, and
// writes the document with the rows that were taken.
int CmdImport(CCadrelDoc& doc, const Language& lang, const Options& o) {
  if (!doc.OpenDocumentFile(o.file).ok) return kExitFile;
  ChannelListRead list = ReadChannelListFile(o.second, doc, ChannelTexts::From(lang));
  if (!list.status) return FileFailure(lang, list.status, o.second);
  const ImportPlan plan = PlanImport(list.rows, o.placement.value_or(Placement{}), doc);
  ImportReport report(lang);
  std::string out;
  for (std::size_t i = 0; i < list.rows.size(); ++i)
    if (plan.rows[i].outcome != ImportOutcome::Taken) out += report.Line(list.rows[i], plan.rows[i]) + "\n";
  out += report.Count(plan) + "\n";
  std::fputs(out.c_str(), stdout);
  ApplyImport(doc, list.rows, plan);
  doc.RefreshDerivedFields();  // as Save does
  if (!doc.SaveTo(o.output.empty() ? o.file : o.output).ok) return kExitFile;
  return plan.taken == static_cast<int>(plan.rows.size()) ? kExitOk : kExitRowsChanged;
}

int CmdExport(CCadrelDoc& doc, const Language& lang, const Options& o) {
  if (!doc.OpenDocumentFile(o.file).ok) return kExitFile;
  if (o.second.empty() || o.second == "-") {
    const std::string csv = ExportChannelList(doc);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
  }
  const Status saved = SaveChannelList(doc, o.second);
  return saved ? kExitOk : FileFailure(lang, saved, o.second);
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
  // A transfer over one port keeps its trace for a support bundle. It is
  // begun only when the transfer is, so that a command stopped before (bad
  // options, a short file, warnings) leaves the last transfer's trace.
  const std::function<void()> traceOnePort = [&] {
    port.SetTrace(BothTraces(o.trace ? TraceToFile(stderr) : LineTrace(),
                             TraceToNewFile(LastTransferTracePath(), "tq940-cli " + o.command + " " + o.file)));
  };

  if (o.command == "ports") return RunPortsCommand(settings, lang, o.portsOptions);
  if (o.command == "new") return CmdNew(doc, settings, o);
  if (o.command == "show") return CmdShow(doc, lang, o);
  if (o.command == "diff") return CmdDiff(doc, settings, lang, o, messages);
  if (o.command == "read") {
    traceOnePort();
    return CmdRead(doc, port, settings, lang, o.file);
  }
  if (o.command == "import") return CmdImport(doc, lang, o);
  if (o.command == "export") return CmdExport(doc, lang, o);
  return RunWriteCommand(doc, port, settings, lang, o.file, o.writeOptions, traceOnePort);
}

}  // namespace
}  // namespace tq940

int main(int argc, char** argv) { return tq940::Main(argc, argv); }

/*
 * Parses the write options and opens the file, refusing it when it is short or when its own
 * warnings stand without --yes. It then builds a SafeWritePlan and takes one of two paths.
 * WriteOne runs RunSafeWrite on a worker thread and polls its TransferState every 50 ms into a
 * single progress line. WriteMany starts a FleetWrite over the chosen ports, polls every radio the
 * same way, then prints a summary table on stdout. In both paths a RadioWarningGate decides per
 * radio whether the write goes ahead, --yes overrides it, and the exit status comes from ExitOf of
 * each state.
 */
#include "cli/write_command.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/console.h"
#include "cli/progress.h"
#include "codeplug/backups.h"
#include "lang/text_keys.h"
#include "lang/text_table.h"
#include "link/fleet.h"
#include "link/port_info.h"
#include "link/port_map.h"
#include "link/safe_write.h"
#include "rules/write_warnings.h"

namespace tq940 {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// backup and verify stay unset unless given; RunWriteCommand then takes the settings' values.
struct WriteOptions {
  std::string backupFile;
  std::optional<bool> backup;  // unset: [setup] "backup"
  std::optional<bool> verify;  // unset: [setup] "verify"
  bool yes = false;
  std::vector<int> ports;
  bool all = false;
};

// "1,3,4" -> {1, 3, 4}: port numbers 1..255, each once.
bool ParsePorts(const std::string& text, std::vector<int>& ports) {
  // Numbers are appended as they are read, so on failure `ports` keeps those before the bad item.
  // Example: "1,3,4" yields items "1", "3" and "4", and the last one, with no comma after it,
  // returns true.
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    const long n = std::strtol(item.c_str(), &end, 10);
    // An empty item catches ",," and a trailing comma; the end check refuses text after the
    // digits, such as "3a".
    if (item.empty() || *end != '\0' || n < 1 || n > kMaxPortNumber) return false;
    if (std::find(ports.begin(), ports.end(), n) != ports.end()) return false;
    ports.push_back(static_cast<int>(n));
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Empty when the options make sense, else what is wrong with them.
std::string ParseWriteOptions(const std::vector<std::string>& args, WriteOptions& o) {
  bool portsGiven = false;
  // Unknown arguments are skipped. When --backup or --ports is the last argument, args.at(++i)
  // throws std::out_of_range.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--backup") o.backupFile = args.at(++i);
    else if (a == "--no-backup") o.backup = false;
    else if (a == "--verify") o.verify = true;
    else if (a == "--no-verify") o.verify = false;
    else if (a == "--yes") o.yes = true;
    else if (a == "--all") o.all = true;
    else if (a == "--ports") {
      portsGiven = true;
      if (!ParsePorts(args.at(++i), o.ports)) return "--ports takes port numbers 1 to 255, each once: " + args[i];
    }
  }
  if (o.all && portsGiven) return "--ports and --all cannot go together";
  // Comparing the optional to false is true only when --no-backup set it, not when it is unset.
  if (!o.backupFile.empty() && o.backup == false) return "--backup and --no-backup cannot go together";
  if (!o.backupFile.empty() && (o.all || portsGiven))
    return "--backup names one file: it cannot go with --ports or --all (each radio's backup goes to the "
           "backup folder)";
  return {};
}

void PrintWarnings(const std::string& prefix, const std::vector<WriteWarning>& warnings, const Language& lang) {
  for (const WriteWarning& w : warnings)
    std::fprintf(stderr, "%s%s: %s\n", prefix.c_str(), Text(lang, "IDS_PROMPT").c_str(), WarningText(w, lang).c_str());
}

// The result column of the summary: a few fixed words.
std::string ResultWord(const TransferState& state) {
  switch (state.status.load()) {
    case TransferStatus::StatusWriteDone: return "ok";
    case TransferStatus::StatusNotApproved: return "stopped by warnings";
    case TransferStatus::StatusPortError:
      // A port error is split by why the open was refused.
      switch (state.refusal.load()) {
        case OpenError::Permission: return "permission denied";
        case OpenError::Busy: return "port in use";
        default: return "no connection";
      }
    case TransferStatus::StatusTypeError: return "incomplete identification";
    case TransferStatus::StatusBackupFailed: return "backup file not written";
    case TransferStatus::StatusWriteFailed: return "write failed";
    case TransferStatus::StatusReadFailed:
      return state.phase == WritePhase::Backup ? "backup read failed" : "read-back failed";
    case TransferStatus::StatusVerifyFailed:
      return "read-back differs at block " + std::to_string(state.differingBlock.load());
    default: return "cancelled";
  }
}

// What a running radio is doing, for its progress line.
std::string Doing(const TransferState& state, const Language& lang) {
  // While searching, progress holds the COM number being tried.
  if (state.status == TransferStatus::StatusSearching)
    return Text(lang, "IDS_SEARCHCOMPORT") + " COM" + std::to_string(state.progress.load());
  const std::string_view key = PhaseTextKey(state.phase);
  return key.empty() ? std::string() : Text(lang, std::string(key));
}

// The message of a radio that failed, on stderr after `prefix`.
void PrintFailure(const std::string& prefix, int port, const TransferState& state, const std::string& settingsPath,
                  const Language& lang, const std::vector<WriteWarning>& warnings) {
  if (state.status == TransferStatus::StatusNotApproved) {
    PrintWarnings(prefix, warnings, lang);
    std::fprintf(stderr, "%snothing written because of the warnings; --yes writes anyway\n", prefix.c_str());
    return;
  }
  // Every other failure goes through SafeWriteResult, and nothing is printed when it reports ok.
  const Status result = SafeWriteResult(state, settingsPath);
  if (!result.ok) PrintTransferFailure(prefix, result, port, settingsPath, lang);
}

// A write to the configured radio (with the port search) on `port`.
int WriteOne(SerialPort& port, const AppSettings& settings, const Language& lang, const Image& image,
             const SafeWritePlan& plan, RadioWarningGate& gate, bool yes) {
  TransferState state;
  std::atomic<bool> done{false};
  const std::string& settingsPath = settings.SettingsPath();
  // The worker uses state, gate and yes by reference; they outlive it because of the join below.
  // Approve runs before the check of yes, so the gate records a radio's warnings even when --yes
  // lets the write go ahead.
  std::thread worker([&] {
    RunSafeWrite(port, settingsPath, image, plan,
                 [&](const Image& memory) { return gate.Approve(state.connectedPort, memory) || yes; }, state);
    done = true;
  });
  const int configured = settings.Com();
  // The port the search found, else the configured one.
  auto number = [&] { return state.connectedPort > 0 ? state.connectedPort.load() : configured; };
  PortLines lines(stderr, ::isatty(STDERR_FILENO) == 1, {PortName(configured)});
  for (;;) {
    // done is read once before drawing, so the last pass draws the result word before the loop
    // ends.
    const bool ended = done;
    lines.SetLabel(0, PortName(number()));
    // With no phase yet, the line shows no bar.
    lines.Set(0, state.phase == WritePhase::None ? -1 : state.overall.load(),
              ended ? ResultWord(state) : Doing(state, lang));
    lines.Draw();
    if (ended) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  worker.join();

  if (const std::string backup = state.KeptBackupFile(); !backup.empty())
    std::fprintf(stderr, "%s%s\n", Text(lang, "IDS_PROMPT_BACKUPKEPT").c_str(), backup.c_str());
  if (state.status == TransferStatus::StatusWriteDone) {
    std::fprintf(stderr, "%s\n", Text(lang, "IDS_PROMPT_WRITESUCC").c_str());
  } else {
    // gate.Of gives the warnings recorded for the connected port; PrintFailure prints them when
    // they stopped the write.
    PrintFailure("", number(), state, settingsPath, lang, gate.Of(state.connectedPort));
  }
  return ExitOf(state);
}

// The same image to several radios at once; the summary table on stdout.
int WriteMany(const AppSettings& settings, const Language& lang, const Image& image, const SafeWritePlan& plan,
              RadioWarningGate& gate, bool yes, const std::vector<int>& ports, bool probe) {
  const std::string& settingsPath = settings.SettingsPath();
  if (ports.empty()) {
    std::fprintf(stderr, "tq940-cli: no serial port to try (see [ports] in %s or %s)\n", settingsPath.c_str(),
                 UserSettingsPath().c_str());
    return kExitNoConnection;
  }
  // probe is true only for --all, where a port without an answering radio is skipped.
  auto fleet = FleetWrite::Start(settingsPath, ports, image, plan,
                                 [&gate, yes](int port, const Image& memory) { return gate.Approve(port, memory) || yes; },
                                 probe);
  std::vector<std::string> labels;
  for (const auto& radio : fleet->radios()) labels.push_back(PortName(radio->port) + "  " + radio->device);
  PortLines lines(stderr, ::isatty(STDERR_FILENO) == 1, labels);
  for (;;) {
    // Running is read before the lines are set, so once it turns false one more full pass draws
    // every final state.
    const bool running = fleet->Running();
    for (std::size_t i = 0; i < fleet->radios().size(); ++i) {
      const FleetRadio& radio = *fleet->radios()[i];
      const TransferState& state = *radio.state;
      if (!radio.Ended()) {
        lines.Set(i, state.phase == WritePhase::None ? -1 : state.overall.load(), Doing(state, lang));
      } else {
        // A skipped radio shows no bar and a fixed message instead of its result.
        lines.Set(i, radio.Skipped() ? -1 : state.overall.load(),
                  radio.Skipped() ? "skipped: no radio answered" : ResultWord(state));
      }
    }
    lines.Draw();
    if (!running) break;
    std::this_thread::sleep_for(kPollInterval);
  }

  std::vector<std::vector<std::string>> table = {{"port", "device", "result", "seconds", "backup"}};
  int exit = kExitOk;
  bool anyRadio = false;
  for (const auto& radio : fleet->radios()) {
    const TransferState& state = *radio->state;
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.1f", radio->Seconds());
    const std::string backup = state.KeptBackupFile();
    table.push_back({PortName(radio->port), PortDescription(radio->device),
                     radio->Skipped() ? "skipped" : ResultWord(state), seconds, backup.empty() ? "-" : backup});
    if (radio->Skipped()) continue;
    anyRadio = true;
    // exit is the highest ExitOf among radios that answered; skipped ones count toward neither
    // exit nor anyRadio.
    exit = std::max(exit, ExitOf(state));
    PrintFailure(PortName(radio->port) + ": ", radio->port, state, settingsPath, lang, gate.Of(radio->port));
  }
  std::fputs(FormatTable(table).c_str(), stdout);
  std::fflush(stdout);
  // When every radio was skipped, the table is still printed before the error.
  if (!anyRadio) {
    std::fprintf(stderr, "tq940-cli: no radio answered on any port\n");
    return kExitNoConnection;
  }
  return exit;
}

}  // namespace

bool IsWriteOption(const std::string& arg) {
  return arg == "--backup" || arg == "--no-backup" || arg == "--verify" || arg == "--no-verify" || arg == "--yes" ||
         arg == "--ports" || arg == "--all";
}

bool WriteOptionTakesValue(const std::string& arg) { return arg == "--backup" || arg == "--ports"; }

int RunWriteCommand(CCadrelDoc& doc, SerialPort& port, AppSettings& settings, const Language& lang,
                    const std::string& file, const std::vector<std::string>& options,
                    const std::function<void()>& traceOnePort) {
  WriteOptions o;
  if (const std::string wrong = ParseWriteOptions(options, o); !wrong.empty()) {
    std::fprintf(stderr, "tq940-cli: %s\n", wrong.c_str());
    return kExitUsage;
  }
  if (!doc.OpenDocumentFile(file).ok) return kExitFile;
  // A short file is refused before anything else is checked or sent.
  if (doc.MissingBytes() > 0) {
    // Its missing part would reach the radio as zeros.
    std::fprintf(stderr, "%s: %s%d\n", Text(lang, std::string(key::kError)).c_str(),
                 Text(lang, std::string(key::kErrorShortWrite)).c_str(), doc.MissingBytes());
    return kExitFile;
  }
  doc.RefreshDerivedFields();

  // The file's own warnings stop everything before the radio is touched.
  // (A short file was refused above, so the file is whole.)
  const std::vector<WriteWarning> fileWarnings = WriteWarnings(doc, nullptr, false);
  PrintWarnings("", fileWarnings, lang);
  if (!fileWarnings.empty() && !o.yes) {
    std::fprintf(stderr, "tq940-cli: nothing written because of the warnings; --yes writes anyway\n");
    return kExitNotConfirmed;
  }

  SafeWritePlan plan;
  // A named backup file turns the backup on whatever the settings say; --no-backup with a file was
  // already refused in parsing.
  plan.backup = !o.backupFile.empty() || o.backup.value_or(settings.Backup());
  plan.verify = o.verify.value_or(settings.Verify());
  plan.backupFile = o.backupFile;
  plan.backupFolder = BackupFolder();
  RadioWarningGate gate(settings, doc.image(), false);
  // Without --ports or --all, the single write uses the given port, and traceOnePort is called
  // just before it starts.
  if (!o.all && o.ports.empty()) {
    traceOnePort();
    return WriteOne(port, settings, lang, doc.image(), plan, gate, o.yes);
  }
  // For --all the ports come from ProbePorts on the settings file; an empty list ends in
  // kExitNoConnection inside WriteMany.
  return WriteMany(settings, lang, doc.image(), plan, gate, o.yes,
                   o.all ? ProbePorts(settings.SettingsPath()) : o.ports, o.all);
}

}  // namespace tq940

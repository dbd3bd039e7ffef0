/*
 * Runs the cable doctor. It reads --bundle and --root from the option pairs, diagnoses the system
 * against the settings file and prints the report on stdout. When asked, it then writes the
 * support bundle with that same report text.
 */
#include "cli/ports_command.h"

#include <cstdio>

#include "cli/console.h"
#include "link/cable_doctor.h"
#include "link/line_trace.h"
#include "link/support_bundle.h"

namespace tq940 {

bool IsPortsOption(const std::string& arg) { return arg == "--bundle" || arg == "--root"; }

int RunPortsCommand(const AppSettings& settings, const Language& lang, const std::vector<std::string>& options) {
  std::string bundle;
  DoctorSystem system = CurrentSystem();
  // Options are read as name and value pairs, so a last name without a value is ignored and a
  // repeated option keeps its last value.
  for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
    if (options[i] == "--bundle") bundle = options[i + 1];
    if (options[i] == "--root") system.root = options[i + 1];
  }
  const DoctorReport report = Diagnose(settings.SettingsPath(), system);
  const std::string text = DoctorReportText(report, lang);
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  if (!bundle.empty()) {
    // The report is already printed, so it still shows when the bundle cannot be written.
    const Status saved = WriteSupportBundle(bundle, text, settings, LastTransferTracePath());
    if (!saved) {
      std::fprintf(stderr, "%s: %s%s\n", Text(lang, "IDS_ERROR").c_str(), Text(lang, saved.messageKey).c_str(),
                   saved.detail.c_str());
      return kExitFile;
    }
    std::fprintf(stderr, "%s%s\n", Text(lang, "IDS_DOCTOR_SAVED").c_str(), bundle.c_str());
  }
  return report.UsablePorts().empty() ? kExitNoUsablePort : kExitOk;
}

}  // namespace tq940

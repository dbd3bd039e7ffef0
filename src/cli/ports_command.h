// tq940-cli ports: the cable doctor. Prints the table of ports and the
// problems with their fixes on stdout; sends nothing to any device.
//
//   ports [--bundle OUT.tar.gz]
//
//   --bundle OUT.tar.gz   also write the support bundle (support_bundle.h)
//   --root DIR            a test aid: read /dev, /sys, /proc and /etc below DIR
#pragma once

#include <string>
#include <vector>

#include "lang/app_settings.h"
#include "lang/language.h"

namespace tq940 {

// True for the options above; both take a value.
bool IsPortsOption(const std::string& arg);

// Runs the command; `options` are the options above with their values.
// Exit status: 0 when at least one port is usable, kExitNoUsablePort when
// none is, kExitFile when the bundle could not be written.
int RunPortsCommand(const AppSettings& settings, const Language& lang, const std::vector<std::string>& options);

}  // namespace tq940

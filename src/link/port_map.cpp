/*
 * Maps a COM port number to a device path. A non-empty [ports] entry in the settings file wins;
 * otherwise fixed number ranges give ttyUSB, ttyACM or ttyS devices. PortLabel joins the name and
 * device for display.
 */
#include "link/port_map.h"

#include "lang/app_settings.h"

namespace tq940 {

std::string DefaultPortDevice(int port) {
  // Each range numbers its devices from 0: port 20 lies in 17..32 and gives /dev/ttyACM3.
  if (port >= 1 && port <= 16) return "/dev/ttyUSB" + std::to_string(port - 1);
  if (port >= 17 && port <= 32) return "/dev/ttyACM" + std::to_string(port - 17);
  if (port >= 33 && port <= 64) return "/dev/ttyS" + std::to_string(port - 33);
  return {};
}

std::string PortName(int port) { return "COM" + std::to_string(port); }

std::string PortDevice(int port, const std::string& settingsPath) {
  if (!settingsPath.empty()) {
    std::string named =
        ReadChoice(settingsPath, "ports", PortName(port), "", 4096);
    if (!named.empty()) return named;
  }
  return DefaultPortDevice(port);
}

std::string PortLabel(int port, const std::string& settingsPath) {
  const std::string device = PortDevice(port, settingsPath);
  return PortName(port) + " (" + (device.empty() ? "-" : device) + ")";
}

}  // namespace tq940

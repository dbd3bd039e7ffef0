// The outcome of an operation that can fail: errors are values that carry
// the [String] key of the message the user is shown, never exceptions.
#pragma once

#include <string>
#include <utility>

namespace tq940 {

struct Status {
  bool ok = true;
  std::string messageKey;  // [String] key of the message, empty when ok
  std::string detail;      // appended to the message: a path, a device, a count

  static Status Ok() { return {}; }
  static Status Fail(std::string key, std::string detail = {}) {
    return {false, std::move(key), std::move(detail)};
  }
  explicit operator bool() const { return ok; }
};

}  // namespace tq940

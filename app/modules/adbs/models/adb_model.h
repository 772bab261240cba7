#pragma once

#include <optional>

namespace adbs {

// The connection state of the older ADB screen; a value that is replaced, never changed.
struct AdbModel {
  bool isConnected = false;  // a phone is attached and authorised
  bool isLoading = false;    // the connection check runs

  // A copy with `isLoading` and, when given, `isConnected`.
  AdbModel copyWith(bool loading, std::optional<bool> connected = std::nullopt) const {
    return AdbModel{connected.value_or(isConnected), loading};
  }
};

}  // namespace adbs

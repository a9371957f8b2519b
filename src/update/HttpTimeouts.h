// How long an HTTP exchange may take, and how it is cut short: what callers of the update check
// set without seeing the HTTP library.
#pragma once

#include <atomic>
#include <chrono>

namespace lumicrate {

struct HttpTimeouts {
  // A dead network or a silent server must never hold start-up for long.
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds total{10000};
  // When given and set (from any thread), a transfer under way ends within a tenth of a second,
  // failed: a program closing does not wait out the time-outs.
  const std::atomic<bool>* cancel = nullptr;
};

} // namespace lumicrate

// A total of 0 always shows an empty bar and leaves the remembered value alone, so the first
// real value after it is shown even when it equals the one before.
#include "app/BarProgress_CL.h"

namespace lumicrate {

void BarProgress_CL::Refresh(std::int64_t position, std::int64_t total, Change how) {
  if (total == 0) {
    ShowBar(0);
    return;
  }
  const int value = BarValue(position, total);
  if (value == lastBar_) {
    return;
  }
  if (how == Change::Added) {
    lastBar_ = value;
  }
  ShowBar(value);
}

} // namespace lumicrate

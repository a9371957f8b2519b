// The counts of a run as a progress bar of 0 to 2000 shows them: the bar is told a new value
// only when the scaled value changes, so a run over thousands of small files sends at most
// 2001 bar updates. The display behind it (the progress window) supplies ShowText and ShowBar.
#pragma once

#include <cstdint>
#include <string>

#include "app/Progress_CL.h"

namespace lumicrate {

class BarProgress_CL : public CountingProgress_CL {
public:
  static constexpr int kBarRange = 2000;

protected:
  // Called on the run's thread.
  virtual void ShowText(const std::string& text) = 0;
  virtual void ShowBar(int value) = 0;

  void TextChanged(const std::string& text) override { ShowText(text); }
  // SetTotal leaves the bar as it is; a position set outright is shown without being
  // remembered as the bar's last value.
  void Refresh(std::int64_t position, std::int64_t total, Change how) override;

private:
  // Touched by the run's thread only.
  int lastBar_ = 0;
};

} // namespace lumicrate

// The shared bookkeeping of every progress display.
#include "app/Progress_CL.h"

#include <cstdint>

namespace lumicrate {

// The lock is released before TextChanged runs, so an override may call Text() without deadlocking
// on the same non-recursive mutex.
void CountingProgress_CL::SetText(const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    text_ = text;
  }
  TextChanged(text);
}

// Unlike the other setters this does not call Refresh, so a display shows the new total only at
// the next position change or AddTotal.
void CountingProgress_CL::SetTotal(std::int64_t n) {
  std::lock_guard lock(mutex_);
  total_ = n;
}

void CountingProgress_CL::AddTotal(std::int64_t n) {
  std::int64_t position;
  std::int64_t total;
  {
    std::lock_guard lock(mutex_);
    // The total and position are read under one lock, so Refresh gets a pair that belongs together
    // even when other threads are adding.
    total = total_ += n;
    position = position_;
  }
  // Refresh runs outside the lock because an override may read GetPosition and GetTotal again, as
  // the terminal line does.
  Refresh(position, total, Change::Added);
}

void CountingProgress_CL::SetPosition(std::int64_t n) {
  std::int64_t total;
  {
    std::lock_guard lock(mutex_);
    position_ = n;
    total = total_;
  }
  Refresh(n, total, Change::Set);
}

void CountingProgress_CL::AddPosition(std::int64_t n) {
  std::int64_t position;
  std::int64_t total;
  {
    std::lock_guard lock(mutex_);
    position = position_ += n;
    total = total_;
  }
  Refresh(position, total, Change::Added);
}

std::int64_t CountingProgress_CL::GetPosition() const {
  std::lock_guard lock(mutex_);
  return position_;
}

std::int64_t CountingProgress_CL::GetTotal() const {
  std::lock_guard lock(mutex_);
  return total_;
}

std::string CountingProgress_CL::Text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

// For example, position 500 of total 1000 gives 500 * 2000 / 1000 = 1000.
int CountingProgress_CL::BarValue(std::int64_t position, std::int64_t total) {
  if (total <= 0) {
    return 0;
  }
  // Divide first where the product could overflow 64 bits; the bar needs no more precision.
  if (position > INT64_MAX / 2000) {
    // The +1 keeps the divisor above zero when total is under 2000. For example, position 5e15 of
    // total 1e16 divides by 5e12 + 1 and gives 999.
    return static_cast<int>(position / (total / 2000 + 1));
  }
  return static_cast<int>(position * 2000 / total);
}

} // namespace lumicrate

// The C library's locales as a test chooses them: none but the built-in ones, or those plus a
// Japanese UTF-8 locale built for the test alone, whatever this machine has installed.
#pragma once

#include <filesystem>
#include <string>

namespace lumicrate::test {

// Points LOCPATH, for the object's life, at a folder holding only what the test asks for:
// with japanese set, a ja_JP.UTF-8 locale compiled once per test program with localedef.
class ScopedLocales {
public:
  explicit ScopedLocales(bool japanese);
  ~ScopedLocales();
  ScopedLocales(const ScopedLocales&) = delete;
  ScopedLocales& operator=(const ScopedLocales&) = delete;

  // Empty when the locales are in place, else why not (localedef or its sources missing).
  const std::string& Problem() const { return problem_; }

private:
  std::string problem_;
  std::string previous_;
  bool hadPrevious_ = false;
};

// True when the C library holds its messages in Japanese (the libc-l10n catalogue).
bool HasJapaneseCatalogue();

} // namespace lumicrate::test

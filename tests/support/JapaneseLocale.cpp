// With LOCPATH set the C library leaves its locale archive alone, so a folder of the test's own
// decides which locales exist; the machine's own ja_JP, if any, is never seen.
#include "support/JapaneseLocale.h"

#include <cstdlib>

#include "support/TestSupport.h"

namespace lumicrate::test {
namespace {

struct LocaleFolders {
  TempDir empty;
  TempDir japanese;
  std::string problem;
};

const LocaleFolders& Folders() {
  static const LocaleFolders* folders = [] {
    auto* made = new LocaleFolders;
    if (!std::filesystem::exists("/usr/share/i18n/locales/ja_JP")) {
      made->problem = "the locale sources are not installed (package locales)";
    } else {
      const std::string command =
          "localedef -i ja_JP -f UTF-8 '" + (made->japanese / "ja_JP.UTF-8").string() + "' >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) {
        made->problem = "localedef could not build ja_JP.UTF-8";
      }
    }
    return made;
  }();
  return *folders;
}

} // namespace

ScopedLocales::ScopedLocales(bool japanese) {
  if (const char* value = std::getenv("LOCPATH")) {
    hadPrevious_ = true;
    previous_ = value;
  }
  const LocaleFolders& folders = Folders();
  if (japanese && !folders.problem.empty()) {
    problem_ = folders.problem;
    return;
  }
  ::setenv("LOCPATH", (japanese ? folders.japanese.Path() : folders.empty.Path()).c_str(), 1);
}

ScopedLocales::~ScopedLocales() {
  if (hadPrevious_) {
    ::setenv("LOCPATH", previous_.c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
}

bool HasJapaneseCatalogue() {
  return std::filesystem::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo");
}

} // namespace lumicrate::test

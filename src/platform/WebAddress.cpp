// Only the scheme is checked: the desktop's browser judges the rest of the address.
#include "platform/WebAddress.h"

#include <algorithm>

namespace lumicrate {

bool IsControlUnit(char16_t unit) {
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

bool IsOpenablePageAddress(std::u16string_view address) {
  for (const std::u16string_view scheme : {u"http://", u"https://"}) {
    if (address.size() > scheme.size() && address.starts_with(scheme)) {
      return std::none_of(address.begin(), address.end(), IsControlUnit);
    }
  }
  return false;
}

} // namespace lumicrate

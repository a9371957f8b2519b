// The web addresses the program may hand to the desktop, shared by the shell seam and the
// update notice, which receives its address from a server.
#pragma once

#include <string_view>

namespace lumicrate {

// C0 and C1 control characters and DEL, which no address the desktop is asked to open holds.
bool IsControlUnit(char16_t unit);

// True for the only addresses the notice may hand to the desktop: "http://" or "https://"
// followed by something, without control characters. A forged or damaged answer could
// otherwise open a local file or start a program.
bool IsOpenablePageAddress(std::u16string_view address);

} // namespace lumicrate

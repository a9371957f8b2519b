// Pages are built in memory and written in one piece; nothing here reports failures beyond
// the result of WriteTextFile, since a page that cannot be written stops nothing else.
#include "album/PageWriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "app/Product.h"
#include "platform/FileDescriptor.h"
#include "platform/Utf.h"
#include "platform/WholeFile.h"

namespace lumicrate {

// Leaves the main_frame div open; WritePageFooter closes it, so the two calls must pair around a
// page's content.
void WritePageHeader(const AlbumOptions& options, std::string& page, std::string_view title,
                     std::string_view styleBase) {
  page += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\" />\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n";
  page.append("<title>").append(title).append("</title>\n");
  page.append("<link href=\"").append(styleBase);
  page += "/make_photo_album.css\" rel=\"stylesheet\" type=\"text/css\" />\n";
  page += "</head>\n<body>\n<div class=\"header\">\n<div class=\"frame\">\n";
  page += options.Heading;
  page += "</div>\n</div>\n<div class=\"main_frame\">\n";
}

// Closes the main_frame div that WritePageHeader left open, then adds the footer.
void WritePageFooter(std::string& page) {
  page += "</div>\n<div class=\"footer\">\n<div class=\"frame\">\n\n<h1 class='orvellink'>";
  page.append("<a href='").append(kSupportAddress).append("'>");
  page += kProgramTitle;
  page += "</a></h1>\n</div>\n</div>\n</body>\n</html>\n";
}

// Valid text is copied unchanged; anything else is decoded to UTF-16 and encoded again.
std::string WideToUtf8(std::string_view text) {
  return IsValidUtf8(text) ? std::string(text) : Utf16ToUtf8(Utf8ToUtf16(text));
}

std::string IntToText(std::int32_t value) {
  return std::to_string(value);
}

// Output longer than 259 bytes is cut there, since vsnprintf returns the full length: 300 bytes
// needed keeps 259; an encoding error gives an empty string.
std::string FormatText(const char* format, ...) {
  char buffer[260];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return length < 0 ? std::string() : std::string(buffer, std::min<size_t>(length, sizeof buffer - 1));
}

HRESULT WriteTextFile(const std::filesystem::path& path, std::string_view bytes) {
  std::string translated;
  // Reserves one extra byte per sixteen for the CRs: a 1600-byte page reserves 1700.
  translated.reserve(bytes.size() + bytes.size() / 16);
  for (const char c : bytes) {
    if (c == '\n') {
      translated += '\r';
    }
    translated += c;
  }
  return WriteWholeFile(path, translated);
}

// For zone 0 the text is "[ZoneTransfer]\r\nZoneId=0\r\n".
void MarkLocalZone(const std::filesystem::path& path, std::int32_t zone) {
  const std::string text = "[ZoneTransfer]\r\nZoneId=" + IntToText(zone) + "\r\n";
  // Read-only is enough for an xattr, and keeps the file's own bytes out of reach.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666));
  // The attribute is set only when the file could be opened or created; its result is not checked.
  if (fd.Valid()) {
    ::fsetxattr(fd.Get(), kZoneAttribute, text.data(), text.size(), 0);
  }
}

} // namespace lumicrate

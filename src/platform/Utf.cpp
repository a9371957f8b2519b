// Hand-written converters: small, locale-independent and total over any byte string.
#include "platform/Utf.h"

#include <algorithm>

namespace lumicrate {
namespace {

// Decoding errors also return this value, so IsValidUtf8 must tell a genuinely encoded U+FFFD
// apart from a failure.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD and
// consumes one byte so decoding always makes progress.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // Bytes are read as unsigned char so the masks and comparisons below hold even where char is
  // signed.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // The lead byte gives the sequence length and the payload bits it carries: 110xxxxx keeps 5 bits
  // for 2 bytes, 1110xxxx keeps 4 for 3, 11110xxx keeps 3 for 4.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte (10xxxxxx) or a byte of 0xF8 and up cannot start a sequence.
    ++i;
    return kReplacement;
  }
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  // Each continuation byte shifts in six bits: "\xC3\xA9" gives 0x03, then (0x03 << 6) | 0x29 =
  // 0xE9.
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Rejects overlong forms ("\xC0\x80" decodes to 0, below the minimum of 0x80), values past
  // U+10FFFF and surrogate code points.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetter(char a, char b) {
  return AsciiLower(a) == AsciiLower(b);
}

} // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    // A real "\xEF\xBF\xBD" consumes three bytes, while a decoding error consumes only one, so the
    // byte count separates the two.
    if (DecodeUtf8(text, i) == kReplacement && !(i - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
      return false;
    }
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // No code point takes more UTF-16 units than UTF-8 bytes, so this reserve is enough.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    // U+1F600 gives 0xF600 after subtracting 0x10000, so the pair is 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit covers every case, since a surrogate pair's two units give only four
  // bytes.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string CutUtf16(std::u16string text, size_t maxUnits) {
  if (text.size() <= maxUnits) {
    return text;
  }
  size_t cut = maxUnits;
  // With a pair at units 2 and 3 and maxUnits 3, the high half is dropped too, leaving 2 units.
  if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) {
    --cut;
  }
  text.resize(cut);
  return text;
}

std::string AsciiToLower(std::string text) {
  for (char& c : text) {
    c = AsciiLower(c);
  }
  return text;
}

bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AsciiStartsWithIgnoreCase(a, b);
}

bool AsciiStartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  // The size check must come first, because std::equal reads prefix.size() units of text.
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), SameLetter);
}

bool AsciiContainsIgnoreCase(std::string_view text, std::string_view word) {
  // std::search finds an empty word at text.begin(), which equals text.end() for empty text, so
  // the word.empty() test makes an empty word always count as found.
  return std::search(text.begin(), text.end(), word.begin(), word.end(), SameLetter) != text.end() || word.empty();
}

} // namespace lumicrate

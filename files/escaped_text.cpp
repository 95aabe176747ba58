#include "files/escaped_text.h"

namespace nevra {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `s`, 0 when it
// does not start with one (a stray continuation byte, an overlong form, a
// surrogate, a code point beyond U+10FFFF, or a cut sequence).
std::size_t sequence_length(std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  char32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if (!is_continuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return n;
}

bool is_control(std::string_view s, std::size_t length) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (length == 1) return c < 0x20 || c == 0x7F;
  // C1 controls, U+0080..U+009F, are C2 80..C2 9F.
  return length == 2 && c == 0xC2 && static_cast<unsigned char>(s[1]) <= 0x9F;
}

void append_escape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::string escaped_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    const std::size_t n = sequence_length(rest);
    if (n == 0 || is_control(rest, n)) {
      const std::size_t bad = n == 0 ? 1 : n;
      for (std::size_t k = 0; k < bad; ++k) append_escape(out, static_cast<unsigned char>(rest[k]));
      i += bad;
    } else {
      out.append(rest.substr(0, n));
      i += n;
    }
  }
  return out;
}

std::size_t utf8_prefix_length(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  // text[limit] is the first byte left out. When it continues a sequence
  // that starts at most three bytes before, cut before that sequence.
  std::size_t lead = limit;
  while (lead > 0 && limit - lead < 3 && is_continuation(static_cast<unsigned char>(text[lead]))) {
    --lead;
  }
  if (lead < limit && sequence_length(text.substr(lead)) > limit - lead) return lead;
  return limit;
}

}  // namespace nevra

#include "toolkit/number_text.h"

#include <cctype>
#include <cstdio>

namespace nevra {

std::string int_text(int value) { return std::to_string(value); }

std::string fixed2_text(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4.2f", value);
  return buf;
}

std::int16_t parse_int16(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate modulo 2^32 so that overlong digit strings wrap instead of
  // overflowing; only the low 16 bits are kept anyway.
  std::uint32_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

}  // namespace nevra

#include "cli/crisp_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kb/range_clamp.h"

namespace nevra::cli {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "[-]DIGITS[.DIGITS]" (or "[-].DIGITS"), the form logs write, rounded half
// away from zero on the decimal digits themselves; nothing for any other
// form. Magnitudes beyond 10^9 are cut to it (they are clamped anyway).
std::optional<long long> rounded_plain_decimal(std::string_view text) {
  std::size_t k = 0;
  const bool negative = k < text.size() && text[k] == '-';
  if (negative) ++k;
  long long whole = 0;
  std::size_t digits = 0;
  for (; k < text.size() && is_digit(text[k]); ++k, ++digits)
    whole = std::min(whole * 10 + (text[k] - '0'), 1'000'000'000LL);
  if (k < text.size() && text[k] == '.') {
    ++k;
    if (k < text.size() && is_digit(text[k]) && text[k] >= '5') ++whole;
    for (; k < text.size() && is_digit(text[k]); ++k) ++digits;
  }
  if (k != text.size() || digits == 0) return std::nullopt;
  return negative ? -whole : whole;
}

}  // namespace

std::int16_t clamp_to_input(long long x, std::int16_t min, std::int16_t max) {
  return static_cast<std::int16_t>(clamp_into(x, min, max));
}

std::optional<std::int16_t> crisp_input_from_text(std::string_view text, std::int16_t min,
                                                  std::int16_t max) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);  // from_chars takes only '-'
  if (text.empty() || text.front() == '+') return std::nullopt;
  if (const auto plain = rounded_plain_decimal(text)) return clamp_to_input(*plain, min, max);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  // std::round rounds half away from zero. Values far outside 16 bits are
  // cut first so that the conversion to an integer cannot overflow.
  const double rounded = std::round(std::fmax(-1e9, std::fmin(1e9, value)));
  return clamp_to_input(static_cast<long long>(rounded), min, max);
}

}  // namespace nevra::cli

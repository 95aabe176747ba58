/*
 * Parses a whole string as a signed decimal long long with std::from_chars, accepting one leading
 * plus sign as well.
 */
#include "cli/integer_argument.h"

#include <charconv>

namespace nevra::cli {

std::optional<long long> parse_integer(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') {  // from_chars takes only a minus sign
    ++first;
    if (first != last && *first == '-') return std::nullopt;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Overflow sets error, and "12x" leaves end before last; both give nothing.
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

}  // namespace nevra::cli

// Integer values on the command line: an optional sign and decimal digits,
// nothing else.
#pragma once

#include <optional>
#include <string>

namespace nevra::cli {

// The value of `text`, or nothing when it is not a whole decimal integer
// that fits a long long.
std::optional<long long> parse_integer(const std::string& text);

}  // namespace nevra::cli

// Reading a knowledge base file's text: blank-delimited tokens (any run of
// blanks, tabs and line ends separates them) with the line each came
// from, and the line skipping of the fuzzy system file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace nevra {

class TokenReader {
 public:
  explicit TokenReader(std::string_view text) : text_(text) {}

  // The next token, or nothing at the end of the text.
  std::optional<std::string_view> next();

  // The line (from 1) of the token last returned.
  int line() const;

  // Reads lines the way a line reader with an 80-byte buffer does (a line
  // longer than 79 characters comes in several pieces) until a piece that
  // begins with `prefix` has been read. The reading starts at the current
  // position, so the rest of the current line is the first piece. Returns
  // false when the text ended first; the position is then at its end.
  bool skip_past_line_starting(std::string_view prefix);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t token_pos_ = 0;
};

// A token quoted for a message, shortened when long (never inside a
// character) and with control characters and invalid bytes escaped.
std::string quoted_token(std::string_view token);

// The whole token as a decimal integer with an optional sign; nothing when
// it is not one. Values beyond 32 bits are clamped so that range checks
// still refuse them.
std::optional<std::int32_t> parse_whole_int(std::string_view token);

// The whole token as a real number read in single precision, as a float
// reader of the C library reads it (optional sign, digits, fraction,
// exponent, inf, nan); nothing when it is not one.
std::optional<float> parse_whole_float(std::string_view token);

// The leading decimal digits of the token with an optional sign, 0 when it
// has none (the way atol reads a token). Clamped to 32 bits.
std::int32_t parse_leading_int(std::string_view token);

// The leading hexadecimal digits of the token (an optional "0x" prefix is
// allowed), 0 when it has none. Clamped to 32 bits.
std::int32_t parse_leading_hex(std::string_view token);

}  // namespace nevra

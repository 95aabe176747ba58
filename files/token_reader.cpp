#include "files/token_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "files/escaped_text.h"

namespace nevra {
namespace {

bool is_separator(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The line reader's buffer holds 79 characters and the terminating zero.
constexpr std::size_t kLinePiece = 79;

std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

int digit_value(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

// Leading digits in `base` after an optional sign, 0 without digits.
std::int32_t parse_leading(std::string_view s, int base) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (base == 16 && (s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X")) i += 2;
  std::int64_t v = 0;
  for (; i < s.size() && digit_value(s[i], base) >= 0; ++i) {
    v = std::min<std::int64_t>(v * base + digit_value(s[i], base), std::int64_t{1} << 40);
  }
  return clamp32(negative ? -v : v);
}

}  // namespace

std::optional<std::string_view> TokenReader::next() {
  while (pos_ < text_.size() && is_separator(text_[pos_])) ++pos_;
  token_pos_ = pos_;
  if (pos_ == text_.size()) return std::nullopt;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !is_separator(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

int TokenReader::line() const {
  return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + token_pos_, '\n'));
}

bool TokenReader::skip_past_line_starting(std::string_view prefix) {
  while (pos_ < text_.size()) {
    // The line is searched for its end once; its pieces are then taken
    // from it, so a long line costs time in proportion to its length.
    const std::size_t newline = text_.find('\n', pos_);
    const std::size_t line_end = newline == std::string_view::npos ? text_.size() : newline + 1;
    while (pos_ < line_end) {
      const std::string_view piece = text_.substr(pos_, std::min(line_end - pos_, kLinePiece));
      pos_ += piece.size();
      if (piece.starts_with(prefix)) return true;
    }
  }
  return false;
}

std::string quoted_token(std::string_view token) {
  constexpr std::size_t kShown = 24;
  const std::size_t shown = utf8_prefix_length(token, kShown);
  std::string q = "\"" + escaped_text(token.substr(0, shown));
  if (shown < token.size()) q += "...";
  return q + "\"";
}

std::optional<std::int32_t> parse_whole_int(std::string_view token) {
  std::string_view digits = token;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return parse_leading(token, 10);
}

std::optional<float> parse_whole_float(std::string_view token) {
  // from_chars takes no leading '+' and ignores the locale.
  if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
  float v = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
  if (error == std::errc::invalid_argument || end != token.data() + token.size()) {
    return std::nullopt;
  }
  if (error == std::errc::result_out_of_range) {
    // Beyond the float range: the double nearest, narrowed, overflows to
    // an infinity or underflows towards 0 as a float reader would.
    double wide = 0;
    const auto [wide_end, wide_error] =
        std::from_chars(token.data(), token.data() + token.size(), wide);
    if (wide_error != std::errc() || wide_end != token.data() + token.size()) return std::nullopt;
    return static_cast<float>(wide);
  }
  return v;
}

std::int32_t parse_leading_int(std::string_view token) { return parse_leading(token, 10); }
std::int32_t parse_leading_hex(std::string_view token) { return parse_leading(token, 16); }

}  // namespace nevra

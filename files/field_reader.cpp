/*
 * Gives the knowledge base readers steps that take one token, check it and return false after
 * storing the reason, so that callers can chain them and stop at the first failure.
 */
#include "files/field_reader.h"

#include "kb/knowledge_base.h"

namespace nevra {

std::string item_label(const char* what, int index) {
  return std::string(what) + " " + std::to_string(index + 1);
}

bool FieldReader::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool FieldReader::fail_here(const std::string& what, const std::string& why) {
  return fail("line " + std::to_string(tokens_.line()) + ": " + what + ": " + why);
}

bool FieldReader::token(std::string_view& out, const std::string& what) {
  const auto t = tokens_.next();
  if (!t) return fail("the file ends early: expected " + what);
  out = *t;
  return true;
}

bool FieldReader::text(std::string_view& out, const std::string& what) {
  if (!token(out, what)) return false;
  // The length is counted in bytes, so 39 pass and 40 are refused.
  if (out.size() > static_cast<std::size_t>(kMaxTextLength)) {
    return fail_here(
        what, quoted_token(out) + " longer than " + std::to_string(kMaxTextLength) + " characters");
  }
  return true;
}

bool FieldReader::fit_16_bits(std::int32_t value, std::string_view token, std::int16_t& out,
                              const std::string& what) {
  // The check comes before the cast: 40000 is refused here, where a bare cast would store -25536.
  if (value < INT16_MIN || value > INT16_MAX) {
    return fail_here(what, quoted_token(token) + " does not fit 16 bits");
  }
  out = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace nevra

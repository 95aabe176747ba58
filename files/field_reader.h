// What the two knowledge base readers share: reading fields token by token
// and keeping the reason of the first failure, with the line it is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/token_reader.h"

namespace nevra {

// "input 3" for index 2: files count from 0, messages from 1.
std::string item_label(const char* what, int index);

class FieldReader {
 public:
  explicit FieldReader(TokenReader& tokens) : tokens_(tokens) {}

  // The reason of the failure, after a step returned false.
  const std::string& error() const { return error_; }

 protected:
  // Each returns false; fail_here puts the line of the last token first.
  bool fail(std::string why);
  bool fail_here(const std::string& what, const std::string& why);

  // The next token; at the end of the file, fails with "the file ends
  // early: expected WHAT".
  bool token(std::string_view& out, const std::string& what);
  // A name or units text: a token of at most 39 characters.
  bool text(std::string_view& out, const std::string& what);
  // `value`, read from `token`, as a 16-bit integer.
  bool fit_16_bits(std::int32_t value, std::string_view token, std::int16_t& out,
                   const std::string& what);

  TokenReader& tokens_;

 private:
  std::string error_;
};

}  // namespace nevra

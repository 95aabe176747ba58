// JSON arrays of the InferenceState's 16-bit values, for the --json forms.
#pragma once

#include <cstdint>
#include <string>

namespace nevra::cli {

// "[v0,v1,...]" of the first n values.
inline std::string json_list(const std::int16_t* values, int n) {
  std::string text = "[";
  for (int k = 0; k < n; ++k) {
    if (k) text += ',';
    text += std::to_string(values[k]);
  }
  return text + "]";
}

// "[[...],[...]]": the first `rows` rows of `table`, each row whole.
template <int kColumns>
std::string json_rows(const std::int16_t (*table)[kColumns], int rows) {
  std::string text = "[";
  for (int r = 0; r < rows; ++r) {
    if (r) text += ',';
    text += json_list(table[r], kColumns);
  }
  return text + "]";
}

}  // namespace nevra::cli

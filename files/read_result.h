// What a knowledge base reader reports: success, or why the file was
// refused ("line 40: expected a number, found \"x\"").
#pragma once

#include <string>

namespace nevra {

enum class FileFormat { fuzzy_system, knb };

struct ReadResult {
  bool ok = true;
  std::string reason;                            // empty on success
  FileFormat format = FileFormat::fuzzy_system;  // the format that was read

  static ReadResult failure(std::string why, FileFormat format = FileFormat::fuzzy_system) {
    return ReadResult{false, std::move(why), format};
  }
};

}  // namespace nevra

// Reading a CSV file record by record in constant memory: comma-separated
// fields, optionally in double quotes ("" inside quotes is one quote, and a
// quoted field may span lines), records ending in "\n" or "\r\n". Each
// record keeps its exact text, so that it can be copied to an output as it
// stood, and its fields unquoted.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace nevra::cli {

class CsvReader {
 public:
  // A record longer than this is refused rather than read into memory.
  static constexpr std::size_t kMaxRecordBytes = 1 << 20;

  // Reads from `in`, which stays owned by the caller.
  explicit CsvReader(std::FILE* in);

  // Reads the next record. False at the end of the input, on a read error
  // (read_error() is then nonzero) or when the record is malformed
  // (malformed() is then not empty; line() is where the record began).
  bool next();

  // The record's text without its line ending, and that ending: "\n",
  // "\r\n", or "" for a last line without one. A UTF-8 byte-order mark at
  // the start of the file stays in raw() but not in the first field.
  std::string_view raw() const { return record_; }
  std::string_view line_ending() const { return ending_; }
  // The line of the input the record begins on, counted from 1.
  long line() const { return line_; }
  // True for a record with no text at all (an empty line).
  bool blank() const { return record_.empty(); }

  int num_fields() const { return static_cast<int>(fields_.size()); }
  // Field k without its quotes, "" unescaped. REQUIRES: k < num_fields().
  std::string_view field(int k) const { return fields_[k]; }

  const std::string& malformed() const { return malformed_; }
  int read_error() const { return read_error_; }

 private:
  bool read_line(bool continuing);
  bool fill_buffer();
  bool split_fields();

  static constexpr std::size_t kBufferBytes = 1 << 16;
  std::FILE* in_;
  std::vector<char> buffer_;
  std::size_t buffer_next_ = 0, buffer_end_ = 0;
  bool too_long_ = false;
  std::string record_;
  std::string unquoted_;  // the fields' text, unquoted in place
  std::vector<std::string_view> fields_;
  std::string_view ending_;
  long line_ = 0;
  long next_line_ = 1;
  std::string malformed_;
  int read_error_ = 0;
};

// `text` as one CSV field: as it stands when it needs no quotes, else in
// double quotes with each quote doubled.
std::string csv_field(std::string_view text);

}  // namespace nevra::cli

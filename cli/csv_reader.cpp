#include "cli/csv_reader.h"

#include <cerrno>
#include <cstring>

namespace nevra::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::FILE* in) : in_(in), buffer_(kBufferBytes) {}

bool CsvReader::fill_buffer() {
  buffer_next_ = 0;
  buffer_end_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
  if (buffer_end_ == 0 && std::ferror(in_)) read_error_ = errno != 0 ? errno : EIO;
  return buffer_end_ > 0;
}

// Appends the next physical line to record_ (after the previous line's
// ending when the record goes on inside quotes) and sets ending_. False at
// the end of the input, on a read error, or when the record has grown past
// kMaxRecordBytes (too_long_).
bool CsvReader::read_line(bool continuing) {
  if (continuing) record_ += ending_;
  const std::size_t line_start = record_.size();
  bool read_any = false;
  ending_ = "";
  while (buffer_next_ < buffer_end_ || fill_buffer()) {
    read_any = true;
    const char* start = buffer_.data() + buffer_next_;
    const std::size_t available = buffer_end_ - buffer_next_;
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
    const std::size_t n = newline ? static_cast<std::size_t>(newline - start) : available;
    if (record_.size() + n > kMaxRecordBytes) {
      too_long_ = true;
      return false;
    }
    record_.append(start, n);
    buffer_next_ += n;
    if (newline) {
      ++buffer_next_;
      ending_ = "\n";
      break;
    }
  }
  if (!read_any || read_error_ != 0) return false;
  if (!ending_.empty() && record_.size() > line_start && record_.back() == '\r') {
    record_.pop_back();
    ending_ = "\r\n";
  }
  ++next_line_;
  return true;
}

bool CsvReader::next() {
  record_.clear();
  fields_.clear();
  line_ = next_line_;
  if (!read_line(false)) {
    if (too_long_) malformed_ = "row longer than 1 MiB";
    return false;
  }
  while (!split_fields()) {
    if (!malformed_.empty()) return false;
    // Inside a quoted field at the end of the line: the record goes on.
    if (!read_line(true)) {
      if (too_long_) {
        malformed_ = "row longer than 1 MiB";
      } else if (read_error_ == 0) {
        malformed_ = "quoted field not closed";
      }
      return false;
    }
  }
  return true;
}

// Splits record_ into fields_. False when the record ends inside quotes
// (malformed_ stays empty) or is malformed (malformed_ says why).
bool CsvReader::split_fields() {
  fields_.clear();
  unquoted_ = record_;
  std::size_t read = 0;
  if (line_ == 1 && std::string_view(unquoted_).substr(0, 3) == kByteOrderMark) read = 3;
  if (record_.empty()) return true;
  char* text = unquoted_.data();
  const std::size_t size = unquoted_.size();
  while (true) {
    std::size_t write = read;
    const std::size_t start = write;
    if (read < size && text[read] == '"') {
      ++read;
      while (true) {
        if (read >= size) return false;
        if (text[read] == '"') {
          if (read + 1 < size && text[read + 1] == '"') {
            text[write++] = '"';
            read += 2;
            continue;
          }
          ++read;
          break;
        }
        text[write++] = text[read++];
      }
      if (read < size && text[read] != ',') {
        malformed_ = "text after the closing quote of field " + std::to_string(fields_.size() + 1);
        return false;
      }
    } else {
      while (read < size && text[read] != ',') text[write++] = text[read++];
    }
    fields_.emplace_back(text + start, write - start);
    if (read >= size) return true;
    ++read;  // the comma
  }
}

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace nevra::cli

/*
 * Runs a CSV file through the rules of a knowledge base and writes each record's text back with
 * its outputs appended. replay_csv opens the streams and chooses the destination; Replay does the
 * work, first matching header columns to inputs, then reading, evaluating and writing a chunk at a
 * time. A step that fails stores a Failure and returns false, which passes up to replay_csv, where
 * it becomes the message and exit status. Standard output gets its rows by way of a temporary
 * file, so a bad record late in the input leaves no half-finished output there.
 */
#include "cli/batch_replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/command_line.h"
#include "cli/crisp_input.h"
#include "cli/csv_reader.h"
#include "files/replace_file.h"
#include "inference/compiled_engine.h"

namespace nevra::cli {
namespace {

// Strips spaces and tabs only and returns a view into the caller's text; blank text gives an empty
// view.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string fields_text(int n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); }

// Why a replay stopped.
struct Failure {
  enum Kind { kNone, kMalformed, kReadError, kWriteError } kind = kNone;
  long line = 0;       // for kMalformed
  std::string reason;  // for kMalformed
  int error = 0;       // errno, for kReadError and kWriteError
};

// A progress line on standard error, shown only on a terminal and only once
// the run has taken a second.
class Progress {
 public:
  Progress(std::FILE* in, const std::string& name) : in_(in), name_(name) {
    struct stat info;
    // A pipe or terminal has no file size, so total_bytes_ stays 0 and no percentage is shown.
    if (::fstat(::fileno(in), &info) == 0 && S_ISREG(info.st_mode)) total_bytes_ = info.st_size;
    active_ = ::isatty(STDERR_FILENO);
  }
  ~Progress() { clear(); }
  // Removes the line, so that what follows starts on a clean line.
  void clear() {
    // Pads an empty string to width_ spaces, which overwrites the line between the two carriage
    // returns.
    if (shown_) std::fprintf(stderr, "\r%*s\r", width_, "");
    shown_ = false;
  }
  void rows_done(long rows) {
    // The total grows by 1024 for each full chunk, so this holds at every 16th one. A chunk size
    // that doesn't divide 16384 would make it hold far less often.
    if (!active_ || rows % 16384 != 0) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250))
      return;
    last_ = now;
    shown_ = true;
    char text[256];
    int n = std::snprintf(text, sizeof text, "nevra-cli: %s: %ld rows", name_.c_str(), rows);
    const long long done = ::ftello(in_);
    // snprintf returns the length it wanted, so a long name can give an n past the buffer; the
    // size left would then wrap round to a huge number.
    if (total_bytes_ > 0 && done >= 0 && n > 0 && n < static_cast<int>(sizeof text))
      n += std::snprintf(text + n, sizeof text - n, ", %lld%%", done * 100 / total_bytes_);
    std::fprintf(stderr, "\r%s", text);
    if (n > width_) width_ = n;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* in_;
  // A reference, so the caller's string must outlive this object.
  const std::string& name_;
  long long total_bytes_ = 0;
  bool active_ = false, shown_ = false;
  int width_ = 0;
  Clock::time_point start_ = Clock::now(), last_ = start_;
};

class Replay {
 public:
  Replay(const KnowledgeBase& kb, std::FILE* in, const std::string& in_name)
      : kb_(kb), engine_(kb), reader_(in), progress_(in, in_name) {}

  // Writes every row to out; false (with failure()) when a row is malformed
  // or a read or write failed.
  bool run(std::FILE* out) {
    // Buffering can be set only before the first read or write on the stream.
    std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
    const bool ok = run_rows(out);
    progress_.clear();
    return ok;
  }

  const Failure& failure() const { return failure_; }

 private:
  // Rows are read and checked a chunk at a time, evaluated in one batch,
  // then written with their results.
  bool run_rows(std::FILE* out) {
    if (!read_header()) return false;
    if (!write_header(out)) return false;
    long rows = 0;
    bool more = true;
    while (more) {
      chunk_text_.clear();
      chunk_rows_.clear();
      int evaluated = 0;
      // The size is tested first, so that a full chunk doesn't read a record it has no room for.
      // 2500 rows make chunks of 1024, 1024 and 452; 2048 rows end with an empty third chunk,
      // which writes nothing.
      while (chunk_rows_.size() < kChunkRows && (more = reader_.next())) {
        const bool blank = reader_.blank();
        if (!blank && !read_inputs(evaluated++)) return false;
        chunk_text_ += reader_.raw();
        // Keeps an end offset, since appending may move chunk_text_ and leave a view of it
        // dangling.
        chunk_rows_.push_back({chunk_text_.size(), reader_.line_ending(), blank});
      }
      const std::size_t inputs = engine_.num_inputs(), outputs = engine_.num_outputs();
      // No clamping here, as read_inputs has done it. Rows are packed num_inputs() and
      // num_outputs() apart, the strides that read_inputs and write_chunk use.
      engine_.evaluate_crisp_rows(evaluated, std::span(crisp_inputs_).first(evaluated * inputs),
                                  CompiledEngine::Clamp::kNo,
                                  std::span(crisp_outputs_).first(evaluated * outputs),
                                  std::span(scaled_outputs_).first(evaluated * outputs));
      if (!write_chunk(out)) return false;
      rows += static_cast<long>(chunk_rows_.size());
      progress_.rows_done(rows);
    }
    // next() returns false both at the end and on a failure, so the reader is asked which it was.
    return !reader_failed();
  }

  bool malformed(std::string reason) {
    failure_ = {Failure::kMalformed, reader_.line(), std::move(reason), 0};
    return false;
  }
  // After next() returned false: whether that was a failure, not the end.
  bool reader_failed() {
    if (!reader_.malformed().empty()) return !malformed(reader_.malformed());
    if (reader_.read_error() != 0) {
      failure_ = {Failure::kReadError, 0, "", reader_.read_error()};
      return true;
    }
    return false;
  }

  // Gives each input the first column of its name that no earlier input took.
  bool read_header() {
    if (!reader_.next()) {
      if (reader_failed()) return false;
      failure_ = {Failure::kMalformed, 1, "no header row", 0};
      return false;
    }
    num_fields_ = reader_.num_fields();
    std::vector<bool> taken(num_fields_, false);
    std::string missing;
    for (int i = 0; i < kb_.num_inputs; ++i) {
      column_of_input_[i] = -1;
      for (int k = 0; k < num_fields_ && column_of_input_[i] < 0; ++k) {
        if (!taken[k] && trimmed(reader_.field(k)) == kb_.input_name(i)) {
          taken[k] = true;
          column_of_input_[i] = k;
        }
      }
      // Collects every input without a column, so that one message names them all.
      if (column_of_input_[i] < 0)
        missing += std::string(missing.empty() ? "" : ", ") + kb_.input_name(i);
    }
    if (!missing.empty()) return malformed("no column for input " + missing);
    return true;
  }

  bool write_header(std::FILE* out) {
    line_.assign(reader_.raw());
    for (int o = 0; o < kb_.num_outputs; ++o) {
      line_ += ',';
      line_ += csv_field(kb_.output_name(o));
    }
    return write_line(out, reader_.line_ending());
  }

  // The record's input values, rounded and clamped, into row `row` of the
  // chunk's crisp inputs.
  bool read_inputs(int row) {
    // Once the field count equals the header's, each index in column_of_input_ exists in this
    // record.
    if (reader_.num_fields() != num_fields_)
      return malformed(fields_text(reader_.num_fields()) + ", the header has " +
                       std::to_string(num_fields_));
    std::int16_t* values = crisp_inputs_.data() + row * engine_.num_inputs();
    for (int i = 0; i < kb_.num_inputs; ++i) {
      const std::string_view text = reader_.field(column_of_input_[i]);
      const auto value = crisp_input_from_text(text, kb_.input_min(i), kb_.input_max(i));
      if (!value) {
        return malformed(std::string("input ") + kb_.input_name(i) +
                         (trimmed(text).empty() ? ": no value"
                                                : ": not a number: \"" + std::string(text) + "\""));
      }
      values[i] = *value;
    }
    return true;
  }

  // Cuts chunk_text_ back into rows and counts the non-blank ones just as run_rows did, so that
  // each row meets its own results. If the second of three rows is blank, the third takes result
  // row 1.
  bool write_chunk(std::FILE* out) {
    std::size_t start = 0;
    int evaluated = 0;
    for (const ChunkRow& row : chunk_rows_) {
      line_.assign(chunk_text_, start, row.end - start);
      start = row.end;
      if (!row.blank) {
        const int first = evaluated++ * engine_.num_outputs();
        for (int o = 0; o < kb_.num_outputs; ++o) {
          line_ += ',';
          // A missing output leaves its field empty but keeps the comma: "1,2" with no first
          // output and a second of 40 becomes "1,2,,40".
          if (scaled_outputs_[first + o] == NO_OUTPUT) continue;
          // The longest 16-bit value, -32768, takes 6 characters, so the conversion can't run out
          // of room.
          char digits[8];
          const auto end =
              std::to_chars(digits, digits + sizeof digits, crisp_outputs_[first + o]).ptr;
          line_.append(digits, end);
        }
      }
      if (!write_line(out, row.ending)) return false;
    }
    return true;
  }

  bool write_line(std::FILE* out, std::string_view ending) {
    line_ += ending;
    // A buffered write may fail only later, in a flush or close, so replay_csv checks those too.
    if (std::fwrite(line_.data(), 1, line_.size(), out) != line_.size()) {
      failure_ = {Failure::kWriteError, 0, "", errno != 0 ? errno : EIO};
      return false;
    }
    return true;
  }

  const KnowledgeBase& kb_;
  const CompiledEngine engine_;
  CsvReader reader_;
  Progress progress_;
  int num_fields_ = 0;
  int column_of_input_[kMaxInputs] = {};
  // The rows of the current chunk: their text one after the other in
  // chunk_text_, and the batch's inputs and results.
  static constexpr std::size_t kChunkRows = 1024;
  struct ChunkRow {
    std::size_t end;  // of the row's text in chunk_text_
    std::string_view ending;
    bool blank;
  };
  std::string chunk_text_;
  std::vector<ChunkRow> chunk_rows_;
  std::vector<std::int16_t> crisp_inputs_ = std::vector<std::int16_t>(kChunkRows * kMaxInputs);
  std::vector<std::int16_t> crisp_outputs_ = std::vector<std::int16_t>(kChunkRows * kMaxOutputs);
  std::vector<std::int16_t> scaled_outputs_ = std::vector<std::int16_t>(kChunkRows * kMaxOutputs);
  std::string line_;
  Failure failure_;
};

// Names, paths and the text of a bad field may hold any bytes: they are
// shown escaped.
int report(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "nevra-cli: %s: %s\n", shown(name).c_str(), shown(reason).c_str());
  return kExitFailed;
}

// 0 means that no call gave a reason; strerror would describe it as success.
std::string error_text(int error) { return error != 0 ? std::strerror(error) : "write failed"; }

// Reports the failure of a replay that wrote to out_name.
int report_failure(const Failure& failure, const std::string& in_name,
                   const std::string& out_name) {
  switch (failure.kind) {
    case Failure::kMalformed:
      return report(in_name + ":" + std::to_string(failure.line), failure.reason);
    case Failure::kReadError:
      return report(in_name, error_text(failure.error));
    case Failure::kWriteError:
    // kNone comes here when the rows went through but closing or replacing the output failed.
    case Failure::kNone:
      break;
  }
  return report(out_name, error_text(failure.error));
}

// Copies the collected rows to standard output.
bool copy_to_stdout(std::FILE* spool) {
  // Going from writing to reading on one stream needs a reposition in between.
  std::rewind(spool);
  std::vector<char> block(1 << 16);
  std::size_t n;
  while ((n = std::fread(block.data(), 1, block.size(), spool)) > 0) {
    if (std::fwrite(block.data(), 1, n, stdout) != n) return false;
  }
  // fread returns 0 at the end and on an error alike, and flushing brings out write errors still
  // held back by the buffer.
  return !std::ferror(spool) && std::fflush(stdout) == 0;
}

}  // namespace

int replay_csv(const KnowledgeBase& kb, const std::string& in_path, const std::string& out_path) {
  const bool from_stdin = in_path == "-";
  const std::string in_name = from_stdin ? "standard input" : in_path;
  std::FILE* in = from_stdin ? stdin : std::fopen(in_path.c_str(), "rb");
  if (!in) return report(in_name, std::strerror(errno));
  Replay replay(kb, in, in_name);
  int status = kExitOk;

  if (out_path.empty() || out_path == "-") {
    std::FILE* spool = std::tmpfile();
    if (!spool) {
      status = report("temporary file for standard output", std::strerror(errno));
    } else {
      // Cleared so that a stale value from an earlier call isn't reported as the cause.
      errno = 0;
      if (!replay.run(spool) || std::fflush(spool) != 0) {
        Failure failure = replay.failure();
        if (failure.kind == Failure::kNone) failure = {Failure::kWriteError, 0, "", errno};
        status = report_failure(failure, in_name, "temporary file for standard output");
      } else if (!copy_to_stdout(spool)) {
        status = report("standard output", error_text(errno));
      }
      std::fclose(spool);
    }
  } else {
    int close_error = 0;
    int replace_error = 0;
    // Closes the stream even after a failed run, and returns 0 only if both went well, since the
    // last buffered rows may reach the file only on closing.
    const auto write = [&](std::FILE* out) {
      const bool ok = replay.run(out);
      errno = 0;
      const bool closed = std::fclose(out) == 0;
      if (!closed) close_error = errno;
      return ok && closed ? 0 : 1;
    };
    if (replace_file(out_path, write, &replace_error) != ReplaceResult::written) {
      Failure failure = replay.failure();
      // The replay's own failure comes first, then the close error, then replace_file's; kind
      // stays kNone, which report_failure puts down to out_name.
      if (failure.kind == Failure::kNone) failure.error = close_error ? close_error : replace_error;
      status = report_failure(failure, in_name, out_path);
    }
  }
  if (!from_stdin) std::fclose(in);
  return status;
}

}  // namespace nevra::cli

#include "tests/fuzz/harnesses.h"

#include <fl/Headers.h>
#include <stdio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "codegen/targets.h"
#include "files/escaped_text.h"
#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"
#include "interop/design_export.h"
#include "interop/design_import.h"
#include "interop/design_text.h"
#include "kb/knowledge_base.h"

namespace nevra::fuzz {
namespace {

void require(bool holds, const char* invariant, const std::string& detail = "") {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s%s%s\n", invariant, detail.empty() ? "" : ": ",
               escaped_text(detail).c_str());
  std::abort();
}

// A knowledge base with something in every kind of field, so that a read
// that changes it before failing is seen.
KnowledgeBase sentinel() {
  KnowledgeBase kb;
  kb.SCALE = 7;
  kb.num_inputs = 1;
  kb.num_input_mfs[0] = 1;
  kb.max_input_mfs = 1;
  kb.set_input_name(0, "sentinel");
  kb.set_input_mf_point(0, 0, 2, 42);
  kb.set_output_name(3, "kept");
  kb.num_rules = 1;
  kb.num_rule_ants[0] = 1;
  kb.set_rule_ant(0, 0, 0x09);
  kb.modified = 1;
  return kb;
}

// The bytes `write` writes to a stream it closes, and its status.
template <typename Write>
std::string written(Write write, int& status) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&data, &size);
  require(out != nullptr, "a memory stream opens");
  status = write(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

using Reader = ReadResult (*)(std::string_view text, KnowledgeBase& kb);

ReadResult read_as_open(std::string_view text, KnowledgeBase& kb) {
  return read_fuzzy_system_text(text, kb, nullptr);
}

// Runs `read` on the input into the sentinel; checks what every read must
// give and returns whether it succeeded, with the knowledge base read.
bool read_checked(Reader read, std::string_view input, KnowledgeBase& kb, ReadResult& result) {
  kb = sentinel();
  result = read(input, kb);
  require(escaped_text(result.reason) == result.reason, "a reason holds no raw control bytes",
          result.reason);
  if (!result.ok) {
    require(!result.reason.empty(), "a refused file has a reason");
    require(kb == sentinel(), "a refused file leaves the knowledge base as it was", result.reason);
  }
  return result.ok;
}

// The format's own writer writes a file that reads back equal.
void check_reads_back(const KnowledgeBase& kb, FileFormat format) {
  int status = -1;
  const std::string text =
      format == FileFormat::knb
          ? written([&](std::FILE* out) { return write_knb_file(out, kb); }, status)
          : written([&](std::FILE* out) { return write_fuzzy_system_file(out, kb); }, status);
  require(status == 0, "the writer of the format read succeeds");
  KnowledgeBase back = kb;  // reading a fuzzy system file keeps the flag
  const ReadResult again = read_fuzzy_system_text(text, back, nullptr);
  require(again.ok, "a written file reads back", again.reason);
  require(again.format == format, "a written file reads back in its format", text.substr(0, 80));
  require(back == kb, "a written file reads back equal", text.substr(0, 200));
}

std::FILE* nowhere() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  return null;
}

// Every output target a user can choose, on a knowledge base that a reader
// took; a target that refuses the knowledge base writes nothing.
void check_every_writer(const KnowledgeBase& kb) {
  TargetOptions options;
  options.algorithm_file = "/nonexistent/Fuzzy.alg";
  options.messages = nowhere();
  for (const OutputTarget& target : output_targets()) {
    if (target.refusal && target.refusal(kb)) continue;
    int status = -1;
    written([&](std::FILE* out) { return target.write(out, kb, options).status; }, status);
    require(status == 0, "no writer fails on a knowledge base a reader took", target.name);
  }
}

void fuzz_fuzzy_system_file(std::string_view input) {
  KnowledgeBase kb;
  ReadResult result;
  if (read_checked(read_as_open, input, kb, result)) check_reads_back(kb, result.format);
}

void fuzz_knb_file(std::string_view input) {
  KnowledgeBase kb;
  ReadResult result;
  if (read_checked(read_knb_text, input, kb, result)) {
    require(result.format == FileFormat::knb, "the KNB reader reads KNB");
    check_reads_back(kb, FileFormat::knb);
  }
}

void fuzz_read_write_read(std::string_view input) {
  KnowledgeBase kb;
  ReadResult result;
  if (!read_checked(read_as_open, input, kb, result)) return;
  check_every_writer(kb);
  check_reads_back(kb, result.format);
  // The other format's file is at least taken for what it is.
  int status = -1;
  const bool was_knb = result.format == FileFormat::knb;
  const std::string other =
      was_knb ? written([&](std::FILE* out) { return write_fuzzy_system_file(out, kb); }, status)
              : written([&](std::FILE* out) { return write_knb_file(out, kb); }, status);
  KnowledgeBase back;
  const ReadResult again = read_fuzzy_system_text(other, back, nullptr);
  require(again.format == (was_knb ? FileFormat::fuzzy_system : FileFormat::knb),
          "a file of the other format is taken for that format", again.reason);
}

// A design handed to fuzzylite's reader of `format` (whatever its first
// line says) and converted: a refusal has a printable reason and leaves
// the knowledge base as it was; an import that succeeds is written by our
// exporter of that format and by our own writer, and both read back equal.
void fuzz_design(std::string_view input, DesignFormat format) {
  KnowledgeBase kb = sentinel();
  std::string reason;
  const std::unique_ptr<fl::Engine> engine = parse_design(input, format, &reason);
  ImportResult result;
  if (engine) {
    result = import_engine(*engine, format, input, kb);
  } else {
    result.reason = reason;
  }
  require(escaped_text(result.reason) == result.reason, "a reason holds no raw control bytes",
          result.reason);
  if (!result.ok) {
    require(!result.reason.empty(), "a refused design has a reason");
    require(kb == sentinel(), "a refused design leaves the knowledge base as it was",
            result.reason);
    return;
  }
  const ExportedDesign exported = export_design(kb, format);
  KnowledgeBase back = sentinel();
  const ImportResult again = import_design_text(exported.text, back);
  require(again.ok, "an exported design imports again", again.reason);
  back.modified = kb.modified;
  require(back == kb, "an exported design imports back equal", exported.text.substr(0, 300));
  check_reads_back(kb, FileFormat::fuzzy_system);
}

void fuzz_fis(std::string_view input) { fuzz_design(input, DesignFormat::fis); }
void fuzz_fcl(std::string_view input) { fuzz_design(input, DesignFormat::fcl); }
void fuzz_fll(std::string_view input) { fuzz_design(input, DesignFormat::fll); }

// clang-format off
constexpr Harness kHarnesses[] = {
  {"fuzzy_system_file", fuzz_fuzzy_system_file},
  {"knb_file",          fuzz_knb_file},
  {"read_write_read",   fuzz_read_write_read},
  {"fis",               fuzz_fis},
  {"fcl",               fuzz_fcl},
  {"fll",               fuzz_fll},
};
// clang-format on

}  // namespace

std::span<const Harness> harnesses() { return kHarnesses; }

const Harness* find_harness(std::string_view name) {
  const auto row = std::find_if(std::begin(kHarnesses), std::end(kHarnesses),
                                [&](const Harness& h) { return name == h.name; });
  return row == std::end(kHarnesses) ? nullptr : row;
}

}  // namespace nevra::fuzz

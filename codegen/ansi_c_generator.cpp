// The C source file: the knowledge base as initialised data in crisp
// units (stored value / SCALE), then a verbatim copy of Fuzzy.alg.
#include "codegen/ansi_c_generator.h"

#include <cerrno>

#include "codegen/generated_banner.h"
#include "codegen/hex_pattern.h"
#include "files/text_output.h"

namespace nevra {
namespace {

// Rows per variable in inmem_points and outmem_points: every MF count the
// knowledge base can hold fits, so every file compiles.
constexpr int kRowDimension = kMaxInputMfs;

// A stored value in the units of the generated data, divided in double
// precision as the fuzzy system file does.
double crisp(const KnowledgeBase& kb, std::int16_t stored) {
  return static_cast<double>(stored) / kb.SCALE;
}

// Writes `count` elements with `element`, putting `separator` only
// between them.
template <typename Element>
void append_list(std::string& t, int count, const char* separator, Element element) {
  for (int n = 0; n < count; ++n) {
    if (n > 0) t += separator;
    element(n);
  }
}

void append_comment(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "/*\n\tApplication name:\tNEVRA Version V%s\n", kNevraVersion);
  t += "\tFile name:\t\t\tFuzzy.c\n";
  appendf(t, "\t%s\n\n\t%s\n", kCreditLine1, kCreditLine2);
  appendf(t, "\tSCALE\t%d\n*/\n\n", kb.SCALE);
  t += "#include <stdio.h>\n#include \"Fuzzy.h\"\n\n";
}

void append_count_list(std::string& t, const char* declaration, int count,
                       const std::int16_t* values, const char* close) {
  appendf(t, declaration, count);
  append_list(t, count, ",", [&](int n) { appendf(t, " %d", values[n]); });
  t += close;
}

void append_inputs(std::string& t, const KnowledgeBase& kb) {
  append_count_list(t, "int\tnum_input_mfs[%d] = {", kb.num_inputs, kb.num_input_mfs, " };\n\n");
  t += "struct\tIn\tInputs[] =\n{";
  append_list(t, kb.num_inputs, ",", [&](int i) {
    appendf(t, "\n\t{ %f, %f }", crisp(kb, kb.input_min(i)), crisp(kb, kb.input_max(i)));
  });
  appendf(t, "\n};\n\nfloat\tinmem_points[%d][%d][4] =\n{\n", kb.num_inputs, kRowDimension);
  append_list(t, kb.num_inputs, ",\n", [&](int i) {
    t += "\t{\n";
    append_list(t, kb.num_input_mfs[i], ",\n", [&](int m) {
      auto p = [&](int k) { return crisp(kb, kb.input_mf_point(i, m, k)); };
      appendf(t, "\t\t{ %f, %f, %f, %f }", p(0), p(1), p(2), p(3));
    });
    t += "\n\t}";
  });
  t += "\n};\n";
}

void append_outputs(std::string& t, const KnowledgeBase& kb) {
  append_count_list(t, "int\tnum_output_mfs[%d] = {", kb.num_outputs, kb.num_output_mfs, " };\n");
  t += "\nstruct\tOut\tOutputs[] =\n{";
  append_list(t, kb.num_outputs, ",", [&](int o) {
    appendf(t, "\n\t{ %f, %f }", crisp(kb, kb.output_min(o)), crisp(kb, kb.output_max(o)));
  });
  appendf(t, "\n};\n\nfloat\toutmem_points[%d][%d][4] =\n{\n", kb.num_outputs, kRowDimension);
  append_list(t, kb.num_outputs, ",", [&](int o) {
    t += "\t{";
    append_list(t, kb.num_output_mfs[o], ",",
                [&](int m) { appendf(t, "\n\t\t{ %f }", crisp(kb, kb.output_mf_point(o, m, 0))); });
    t += "\n\t}";
  });
  t += "\n};\n";
  appendf(t, "float\tcrisp_outputs[%d] = {", kb.num_outputs);
  append_list(t, kb.num_outputs, ",", [&](int) { t += " 0"; });
  t += "};\n\n";
}

// One brace list of TermCodes. An empty list holds a single 0, never
// read since its count is 0: C89 has no empty initialiser, and leaving
// the list out would shift the consequents into the antecedents.
template <typename Code>
void append_terms(std::string& t, int count, Code code) {
  if (count == 0) {
    t += "0";
    return;
  }
  append_list(t, count, ", ", [&](int j) { appendf(t, "0x%02x", hex_pattern(code(j))); });
}

void append_rules(std::string& t, const KnowledgeBase& kb) {
  append_count_list(t, "int\tnum_rule_ants[%d] = {", kb.num_rules, kb.num_rule_ants, "};\n");
  append_count_list(t, "int\tnum_rule_cons[%d] = {", kb.num_rules, kb.num_rule_cons, "};\n");
  appendf(t, "\nstruct\tRule\tRules[%d] =\n{", kb.num_rules);
  append_list(t, kb.num_rules, ",", [&](int r) {
    t += "\n\t{ { ";
    append_terms(t, kb.num_rule_ants[r], [&](int j) { return kb.rule_ant(r, j); });
    t += " }, { ";
    append_terms(t, kb.num_rule_cons[r], [&](int j) { return kb.rule_con(r, j); });
    t += " } }";
  });
  t += "\n};\n\n";
}

enum class AlgorithmRead { found, missing, too_large };

// Reads the whole file, bytes unchanged: missing when it cannot be opened
// or read; too large (after reading one byte more than the limit) when it
// is larger than any algorithm file, such as a device that never ends.
AlgorithmRead read_file_bytes(const std::string& path, std::string& bytes) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return AlgorithmRead::missing;
  char buffer[4096];
  std::size_t n;
  while (bytes.size() <= kMaxAlgorithmBytes && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    bytes.append(buffer, n);
  const bool larger = bytes.size() > kMaxAlgorithmBytes;
  const bool ok = std::ferror(in) == 0;
  std::fclose(in);
  if (larger) return AlgorithmRead::too_large;
  return ok ? AlgorithmRead::found : AlgorithmRead::missing;
}

}  // namespace

std::string ansi_c_data_text(const KnowledgeBase& kb) {
  std::string t;
  append_comment(t, kb);
  appendf(t, "int\tnum_inputs = %d;\nint\tnum_outputs = %d;\nint\tnum_rules = %d;\n\n",
          kb.num_inputs, kb.num_outputs, kb.num_rules);
  append_inputs(t, kb);
  append_outputs(t, kb);
  append_rules(t, kb);
  return t;
}

AnsiCResult write_ansi_c(std::FILE* out, const KnowledgeBase& kb, const std::string& alg_path,
                         std::FILE* messages) {
  std::string text = ansi_c_data_text(kb);
  std::string algorithm;
  AnsiCResult result;
  const AlgorithmRead read = read_file_bytes(alg_path, algorithm);
  if (read == AlgorithmRead::too_large) {
    // Nothing is written: a C file cut short of its algorithm would not
    // be the file asked for.
    std::fprintf(messages, "%s\n", kAlgTooLarge);
    std::fflush(messages);
    std::fclose(out);
    errno = EFBIG;
    result.status = EOF;
    return result;
  }
  result.alg_found = read == AlgorithmRead::found;
  if (result.alg_found) {
    text += algorithm;
  } else {
    std::fprintf(messages, "%s\n", kAlgMissing);
    std::fflush(messages);
  }
  result.status = write_text_and_close(out, text);
  return result;
}

}  // namespace nevra

/*
 * Writes and reads the KNB format, a plain list of tokens without counts. Every input and output
 * slot is written whether used or not, which fixes the place of each field, and the reader works
 * out the counts from the names that are not the placeholder. Rules follow as a stream of
 * hexadecimal codes closed by an end marker, with bit 7 telling consequents from antecedents. The
 * reader's steps must run in file order, and a scratch knowledge base replaces the caller's once
 * all of them succeed.
 */
#include "files/knb_file.h"

#include <algorithm>

#include "files/field_reader.h"
#include "files/knowledge_base_text.h"
#include "files/text_output.h"
#include "files/token_reader.h"
#include "kb/scaled_domain.h"

namespace nevra {
namespace {

// Has bit 7 set like a consequent, so read_rules must test for it separately. It cannot clash with
// a real consequent, whose bit 6 is clear.
constexpr std::int16_t kEndMarker = 0xFF;

bool is_placeholder(std::string_view name) { return name == kPlaceholderName; }

// ---- Writing ----------------------------------------------------------

void append_input_slots(std::string& t, const KnowledgeBase& kb) {
  // The loops run to the capacity, not to num_inputs, because read_inputs expects each slot to be
  // there. The units come after the range here, while the fuzzy system file puts them before it.
  for (int i = 0; i < kMaxInputs; ++i) {
    appendf(t, "%s\n%d\n%d\n%s\n", kb.input_name(i), kb.input_min(i), kb.input_max(i),
            kb.input_units(i));
    for (int m = 0; m < kMaxInputMfs; ++m) {
      appendf(t, "%s\n", kb.input_mf_name(i, m));
      for (int k = 0; k < kInputMfPoints; ++k) appendf(t, "%d\n", kb.input_mf_point(i, m, k));
    }
  }
}

void append_output_slots(std::string& t, const KnowledgeBase& kb) {
  for (int o = 0; o < kMaxOutputs; ++o) {
    appendf(t, "%s\n%d\n%d\n%s\n", kb.output_name(o), kb.output_min(o), kb.output_max(o),
            kb.output_units(o));
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      appendf(t, "%s\n%d\n", kb.output_mf_name(o, m), kb.output_mf_point(o, m, 0));
    }
  }
}

void append_rule_codes(std::string& t, const KnowledgeBase& kb) {
  for (int r = 0; r < kb.num_rules; ++r) {
    // The mask limits a code to two hexadecimal digits; a code held as a negative number would
    // otherwise print with leading f digits.
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) appendf(t, "%x\n", kb.rule_ant(r, j) & 0xFF);
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) appendf(t, "%x\n", kb.rule_con(r, j) & 0xFF);
  }
  // Written even when there are no rules, since read_rules fails without it.
  appendf(t, "ff\n");
}

// ---- Reading ----------------------------------------------------------

// Antecedents: input 0..7, membership function 0..7 (0x00..0x3F).
bool is_antecedent_code(int code) { return code >= 0 && code <= 0x3F; }
// Consequents: bit 7 set, output 0..3 (bit 2 clear), bit 6 clear.
bool is_consequent_code(int code) { return code >= 0x80 && code <= 0xBF && (code & 0x44) == 0; }

// The magnitude is taken in unsigned arithmetic, so that the most
// negative code has one too.
std::string code_text(int code) {
  const unsigned magnitude =
      code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
  char text[16];
  // The longest text is a sign, "0x" and eight digits, which fits the buffer with its terminator.
  std::snprintf(text, sizeof text, code < 0 ? "-0x%x" : "0x%x", magnitude);
  return text;
}

// Reads one KNB file into a cleared knowledge base; each step returns false
// with `error` set.
class KnbReader : public FieldReader {
 public:
  KnbReader(TokenReader& tokens, KnowledgeBase& kb) : FieldReader(tokens), kb_(kb) {}

  bool read_inputs();
  bool read_outputs();
  bool read_rules();

 private:
  bool number(std::int16_t& out, const std::string& what);
  bool code(int& out, const std::string& what);

  KnowledgeBase& kb_;
};

// Numbers are read from their leading digits; a token without digits is 0.
bool KnbReader::number(std::int16_t& out, const std::string& what) {
  std::string_view t;
  if (!token(t, what)) return false;
  // "12abc" gives 12 and "abc" gives 0, but 40000 is still refused because it does not fit 16
  // bits.
  return fit_16_bits(parse_leading_int(t), t, out, what);
}

bool KnbReader::code(int& out, const std::string& what) {
  std::string_view t;
  if (!token(t, what)) return false;
  // The value stays an int so that read_rules can refuse a code such as 191, which would pass for
  // 91 if it were cut to one byte.
  out = parse_leading_hex(t);
  return true;
}

bool KnbReader::read_inputs() {
  kb_.max_input_mfs = 0;
  for (int i = 0; i < kMaxInputs; ++i) {
    const std::string what = item_label("input slot", i);
    std::string_view name, units;
    std::int16_t min = 0, max = 0;
    if (!text(name, what + " name") || !number(min, what + " minimum") ||
        !number(max, what + " maximum") || !text(units, what + " units")) {
      return false;
    }
    // Counts up from the zero of a cleared knowledge base. A placeholder slot is still stored,
    // along with its range and functions.
    if (!is_placeholder(name)) ++kb_.num_inputs;
    kb_.set_input_name(i, name);
    kb_.set_input_min(i, min);
    kb_.set_input_max(i, max);
    kb_.set_input_units(i, units);
    std::int16_t mfs = 0;
    for (int m = 0; m < kMaxInputMfs; ++m) {
      const std::string mf_what = what + " " + item_label("membership function", m);
      std::string_view mf_name;
      if (!text(mf_name, mf_what + " name")) return false;
      if (!is_placeholder(mf_name)) ++mfs;
      kb_.set_input_mf_name(i, m, mf_name);
      for (int k = 0; k < kInputMfPoints; ++k) {
        std::int16_t p = 0;
        if (!number(p, mf_what + " " + item_label("point", k))) return false;
        kb_.set_input_mf_point(i, m, k, p);
      }
    }
    // Set for unused slots too, so each count describes the functions named in its own slot.
    kb_.num_input_mfs[i] = mfs;
    kb_.max_input_mfs = std::max(kb_.max_input_mfs, mfs);
  }
  return true;
}

bool KnbReader::read_outputs() {
  kb_.max_output_mfs = 0;
  for (int o = 0; o < kMaxOutputs; ++o) {
    const std::string what = item_label("output slot", o);
    std::string_view name, units;
    std::int16_t min = 0, max = 0;
    if (!text(name, what + " name") || !number(min, what + " minimum") ||
        !number(max, what + " maximum") || !text(units, what + " units")) {
      return false;
    }
    if (!is_placeholder(name)) ++kb_.num_outputs;
    kb_.set_output_name(o, name);
    kb_.set_output_min(o, min);
    kb_.set_output_max(o, max);
    kb_.set_output_units(o, units);
    std::int16_t mfs = 0;
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      const std::string mf_what = what + " " + item_label("membership function", m);
      std::string_view mf_name;
      std::int16_t position = 0;
      if (!text(mf_name, mf_what + " name") || !number(position, mf_what + " position")) {
        return false;
      }
      // As for inputs, the name alone decides whether a function counts; its position is stored
      // either way.
      if (!is_placeholder(mf_name)) ++mfs;
      kb_.set_output_mf_name(o, m, mf_name);
      kb_.set_output_mf_point(o, m, 0, position);
    }
    kb_.num_output_mfs[o] = mfs;
    kb_.max_output_mfs = std::max(kb_.max_output_mfs, mfs);
  }
  return true;
}

// A rule is a run of antecedent codes (bit 7 clear) followed by a run of
// consequent codes (bit 7 set); the next antecedent or the end marker ends
// it.
bool KnbReader::read_rules() {
  // Holds the code read but not yet used. The codes 11 91 00 90 ff give two rules: 00 ends the
  // consequents of the first and becomes the first antecedent of the second, and ff ends the loop.
  int c = 0;
  if (!code(c, "the first rule code or the end marker ff")) return false;
  int r = 0;
  while (c != kEndMarker) {
    // Tested before slot r is touched, so a file with exactly kMaxRules rules is accepted when the
    // end marker follows.
    if (r == kMaxRules)
      return fail_here("rule codes", "more than " + std::to_string(kMaxRules) + " rules");
    const std::string what = item_label("rule", r);
    int ants = 0, cons = 0;
    // Either this loop or the next consumes at least one code, so each pass of the outer loop
    // moves forward. A rule may have no antecedents, when a consequent comes first, or no
    // consequents, when ff follows its antecedents.
    for (; (c & 0x80) == 0; ++ants) {
      if (!is_antecedent_code(c))
        return fail_here(what, "code " + code_text(c) + " is not an antecedent code");
      // Checked before storing, so a ninth antecedent never reaches the slots.
      if (ants == kMaxRuleTerms) return fail_here(what, "more than 8 antecedents");
      kb_.set_rule_ant(r, ants, static_cast<std::int16_t>(c));
      if (!code(c, what + " codes")) return false;
    }
    for (; c != kEndMarker && (c & 0x80) != 0; ++cons) {
      if (!is_consequent_code(c))
        return fail_here(what, "code " + code_text(c) + " is not a consequent code");
      if (cons == kMaxRuleTerms) return fail_here(what, "more than 8 consequents");
      kb_.set_rule_con(r, cons, static_cast<std::int16_t>(c));
      if (!code(c, what + " codes or the end marker ff")) return false;
    }
    kb_.num_rule_ants[r] = static_cast<std::int16_t>(ants);
    kb_.num_rule_cons[r] = static_cast<std::int16_t>(cons);
    ++r;
  }
  kb_.num_rules = static_cast<std::int16_t>(r);
  return true;
}

}  // namespace

// The order of the three parts is what read_knb_text expects, as nothing in the text marks where
// one ends.
std::string knb_file_text(const KnowledgeBase& kb) {
  std::string t;
  append_input_slots(t, kb);
  append_output_slots(t, kb);
  append_rule_codes(t, kb);
  return t;
}

int write_knb_file(std::FILE* out, const KnowledgeBase& kb) {
  return write_text_and_close(out, knb_file_text(kb));
}

ReadResult read_knb_text(std::string_view text, KnowledgeBase& kb) {
  std::string storage;
  if (const auto refusal = check_knowledge_base_text(text, storage))
    return ReadResult::failure(*refusal, FileFormat::knb);
  TokenReader tokens(text);
  KnowledgeBase scratch;
  KnbReader reader(tokens, scratch);
  if (!reader.read_inputs() || !reader.read_outputs() || !reader.read_rules()) {
    return ReadResult::failure(reader.error(), FileFormat::knb);
  }
  rescale_knowledge_base(scratch);
  // The values now match the file, so nothing is left to save. The fuzzy system reader keeps the
  // caller's flag instead.
  scratch.modified = 0;
  kb = scratch;
  return ReadResult{true, "", FileFormat::knb};
}

ReadResult read_knb_file(std::FILE* in, KnowledgeBase& kb) {
  std::string text;
  if (const auto error = read_knowledge_base_bytes(in, text))
    return ReadResult::failure(*error, FileFormat::knb);
  return read_knb_text(text, kb);
}

}  // namespace nevra

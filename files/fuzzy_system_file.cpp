/*
 * Writes a knowledge base as a header of counts followed by inputs, outputs and rules, and reads
 * such a text back. The read steps must run in the order of the sections: the header supplies
 * SCALE and the counts that steer the later loops, and each step goes on from where the last one
 * left the shared token reader. Values are divided by SCALE when written and multiplied by it when
 * read. Text that looks like a KNB file goes to that reader instead. Reading fills a scratch
 * knowledge base, which replaces the caller's after the last step succeeds.
 */
#include "files/fuzzy_system_file.h"

#include <cmath>
#include <optional>
#include <string>

#include "files/field_reader.h"
#include "files/knb_file.h"
#include "files/knowledge_base_text.h"
#include "files/text_output.h"
#include "files/token_reader.h"
#include "files/version.h"
#include "kb/scaled_domain.h"

namespace nevra {
namespace {

// ---- Writing ----------------------------------------------------------

// Stored values are written in file units; the division is done in double
// so that 162 at SCALE 10 writes 16.200000.
double in_file_units(const KnowledgeBase& kb, std::int16_t stored) {
  return static_cast<double>(stored) / kb.SCALE;
}

// The sections below carry no counts of their own, so the reader depends on this header for the
// length of each of its loops.
void append_header(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "NEVRA\t%s\n", kNevraVersion);
  appendf(t, "SCALE\t%d\n", kb.SCALE);
  appendf(t, "INPUTS\t%d\n", kb.num_inputs);
  for (int i = 0; i < kb.num_inputs; ++i) {
    // The POINTS number tells input_points how to read the point lines, so it has to agree with
    // the four values append_inputs writes per function.
    appendf(t, "INMF\t%d\tPOINTS\t%d\n", kb.num_input_mfs[i], kInputMfPoints);
  }
  appendf(t, "OUTPUTS\t%d\n", kb.num_outputs);
  for (int o = 0; o < kb.num_outputs; ++o)
    appendf(t, "OUTMF\t%d POINTS\t%d\n", kb.num_output_mfs[o], 1);
  appendf(t, "RULES\t%d\n", kb.num_rules);
  for (int r = 0; r < kb.num_rules; ++r) {
    appendf(t, "ANT\t%d\tCON\t%d\n", kb.num_rule_ants[r], kb.num_rule_cons[r]);
  }
  // The dashes end the header. The reader looks for them before it looks for the INPUTS heading.
  appendf(t, "----\n");
}

void append_inputs(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "INPUTS\n");
  for (int i = 0; i < kb.num_inputs; ++i) {
    // Name and units must each be one word that is not empty: the reader splits at blanks, so with
    // empty units it would take the minimum for the units and every later field would shift by
    // one.
    appendf(t, "%s %s %f %f\n", kb.input_name(i), kb.input_units(i),
            in_file_units(kb, kb.input_min(i)), in_file_units(kb, kb.input_max(i)));
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      appendf(t, "%s\n", kb.input_mf_name(i, m));
      appendf(t, "%f %f %f %f\n", in_file_units(kb, kb.input_mf_point(i, m, 0)),
              in_file_units(kb, kb.input_mf_point(i, m, 1)),
              in_file_units(kb, kb.input_mf_point(i, m, 2)),
              in_file_units(kb, kb.input_mf_point(i, m, 3)));
    }
  }
}

void append_outputs(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "OUTPUTS\n");
  for (int o = 0; o < kb.num_outputs; ++o) {
    appendf(t, "%s %s %f %f\n", kb.output_name(o), kb.output_units(o),
            in_file_units(kb, kb.output_min(o)), in_file_units(kb, kb.output_max(o)));
    for (int m = 0; m < kb.num_output_mfs[o]; ++m) {
      appendf(t, "%s\n", kb.output_mf_name(o, m));
      // An output function has a single position, which matches the 1 written after POINTS in the
      // header.
      appendf(t, "%f\n", in_file_units(kb, kb.output_mf_point(o, m, 0)));
    }
  }
}

void append_rules(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "RULES\n");
  for (int r = 0; r < kb.num_rules; ++r) {
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) {
      // Each term is written as a pair of indexes counted from 0, not as its packed code: the code
      // 0x11, input 1 with membership function 2, becomes "1 2".
      appendf(t, "%d %d ", term_input(kb.rule_ant(r, j)), term_mf(kb.rule_ant(r, j)));
    }
    // The line end is written even for a rule without antecedents. The reader does not rely on it,
    // since it takes the number of pairs from the ANT and CON counts.
    appendf(t, "\n");
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
      appendf(t, "%d %d ", term_output(kb.rule_con(r, j)), term_mf(kb.rule_con(r, j)));
    }
    appendf(t, "\n");
  }
}

// ---- Reading ----------------------------------------------------------

// Reads one fuzzy system file into a cleared knowledge base. Each read_*
// step returns false with `error` set; the section steps also write the
// format's message to `messages`.
class FuzzySystemReader : public FieldReader {
 public:
  FuzzySystemReader(TokenReader& tokens, KnowledgeBase& kb, std::FILE* messages)
      : FieldReader(tokens), kb_(kb), messages_(messages) {}

  bool read_header();
  bool read_inputs();
  bool read_outputs();
  bool read_rules();

 private:
  // The fields that open an input or an output. The views must stay valid while later tokens are
  // read, because the names are stored only once the whole line has been accepted.
  struct VariableLine {
    std::string_view name, units;
    std::int16_t min = 0, max = 0;
  };

  // Writes the format's message of a failed section step.
  bool say(const char* message) {
    // A null stream silences the message only; the reason kept for error() is set by the step that
    // failed.
    if (messages_) std::fputs(message, messages_);
    return false;
  }

  bool integer(std::int16_t& out, const std::string& what);
  bool count(std::int16_t& out, int limit, const std::string& what);
  bool index(int& out, int limit, const std::string& what);
  bool single(float& out, std::string_view& token, const std::string& what);
  bool real(std::int16_t& out, const std::string& what);
  bool scaled_real(std::int16_t& out, double value, std::string_view token,
                   const std::string& what);
  bool variable_line(VariableLine& line, const std::string& what);
  bool input_points(int i, int m);

  KnowledgeBase& kb_;
  std::FILE* messages_;
  // Filled per input by read_header and used by input_points to choose the layout of the point
  // lines.
  std::int16_t points_per_mf_[kMaxInputs] = {};
};

// The whole token has to be a number here, unlike in the KNB reader, which accepts leading digits.
bool FuzzySystemReader::integer(std::int16_t& out, const std::string& what) {
  std::string_view t;
  if (!token(t, what)) return false;
  const auto v = parse_whole_int(t);
  if (!v) return fail_here(what, "expected a whole number, found " + quoted_token(t));
  return fit_16_bits(*v, t, out, what);
}

bool FuzzySystemReader::count(std::int16_t& out, int limit, const std::string& what) {
  if (!integer(out, what)) return false;
  // Counts become loop bounds over fixed-size slots, so they are checked before any loop uses
  // them. The limit itself is allowed: with a limit of 8, both 0 and 8 pass and 9 is refused.
  if (out < 0 || out > limit) {
    return fail_here(what, std::to_string(out) + " outside 0.." + std::to_string(limit));
  }
  return true;
}

// The limit is the highest index allowed, so callers pass the number of slots less one.
bool FuzzySystemReader::index(int& out, int limit, const std::string& what) {
  std::int16_t v = 0;
  if (!count(v, limit, what)) return false;
  out = v;
  return true;
}

// A real is read in single precision; its product with SCALE is exact in
// double and truncated toward zero.
bool FuzzySystemReader::single(float& out, std::string_view& t, const std::string& what) {
  if (!token(t, what)) return false;
  const auto v = parse_whole_float(t);
  if (!v) return fail_here(what, "expected a number, found " + quoted_token(t));
  out = *v;
  return true;
}

bool FuzzySystemReader::real(std::int16_t& out, const std::string& what) {
  float v = 0;
  std::string_view t;
  // The token is kept beside its value so that a range failure can quote what the file says.
  return single(v, t, what) && scaled_real(out, v, t, what);
}

// The writer prints stored / SCALE with six decimals, and reading that in
// single precision lands a little off the stored value: 127 at SCALE 10
// prints 12.700000, whose float times 10 is 126.99999. Such a product, as
// close to a whole number as printing and reading can bring it, is that
// number, so a saved file reads back as it was; any other is truncated.
double stored_value(double value, int scale) {
  const double product = value * scale;
  const double nearest = std::nearbyint(product);
  // Printing six decimals is off by at most 5e-7, which SCALE multiplies; the second term covers
  // the rounding to single precision, relative to the size of the product. For 12.7 at SCALE 10
  // the noise is about 0.00002 and the product is about 0.000002 short of 127, so 127 is returned.
  // For 12.75 the product 127.5 is half a unit from any whole number and is truncated to 127.
  const double noise = 5e-7 * scale + std::fabs(product) * 0x1p-23;
  return std::fabs(product - nearest) <= noise ? nearest : std::trunc(product);
}

bool FuzzySystemReader::scaled_real(std::int16_t& out, double value, std::string_view t,
                                    const std::string& what) {
  const double stored = stored_value(value, kb_.SCALE);
  // The test is written as a negated "in range" so that a NaN, for which both comparisons are
  // false, is refused too. It must precede the cast, which is undefined for a double that does not
  // fit.
  if (!(stored >= INT16_MIN && stored <= INT16_MAX)) {
    return fail_here(what, quoted_token(t) + " times SCALE " + std::to_string(kb_.SCALE) +
                               " does not fit 16 bits");
  }
  out = static_cast<std::int16_t>(stored);
  return true;
}

bool FuzzySystemReader::variable_line(VariableLine& line, const std::string& what) {
  // The && chain fixes the order of the fields and stops at the first bad one, so error() names
  // that one.
  return text(line.name, what + " name") && text(line.units, what + " units") &&
         real(line.min, what + " minimum") && real(line.max, what + " maximum");
}

// The token before each header number is a keyword that is not compared.
bool FuzzySystemReader::read_header() {
  std::string_view keyword;
  // The product word and the version were consumed by the caller, so the next token is the keyword
  // before the SCALE number.
  if (!token(keyword, "the SCALE line") || !integer(kb_.SCALE, "SCALE")) return false;
  // SCALE is the divisor when values are written and the multiplier when they are read, so zero
  // and negative values are refused before any value is converted.
  if (kb_.SCALE < 1) return fail_here("SCALE", std::to_string(kb_.SCALE) + " below 1");
  if (!token(keyword, "the INPUTS line") ||
      !count(kb_.num_inputs, kMaxInputs, "number of inputs")) {
    return false;
  }
  // Grows to the largest function count among the inputs, and stays 0 when there are none.
  kb_.max_input_mfs = 0;
  for (int i = 0; i < kb_.num_inputs; ++i) {
    const std::string what = item_label("input", i);
    if (!token(keyword, "the INMF line of " + what) ||
        !count(kb_.num_input_mfs[i], kMaxInputMfs, what + " membership functions") ||
        !token(keyword, "the POINTS of " + what) ||
        !integer(points_per_mf_[i], what + " points per membership function")) {
      return false;
    }
    kb_.max_input_mfs = std::max(kb_.max_input_mfs, kb_.num_input_mfs[i]);
  }
  if (!token(keyword, "the OUTPUTS line") ||
      !count(kb_.num_outputs, kMaxOutputs, "number of outputs")) {
    return false;
  }
  kb_.max_output_mfs = 0;
  for (int o = 0; o < kb_.num_outputs; ++o) {
    const std::string what = item_label("output", o);
    // The number has to be present and valid but is then dropped: read_outputs reads one position
    // per function whatever it says.
    std::int16_t unused_points = 0;
    if (!token(keyword, "the OUTMF line of " + what) ||
        !count(kb_.num_output_mfs[o], kMaxOutputMfs, what + " membership functions") ||
        !token(keyword, "the POINTS of " + what) ||
        !integer(unused_points, what + " points per membership function")) {
      return false;
    }
    kb_.max_output_mfs = std::max(kb_.max_output_mfs, kb_.num_output_mfs[o]);
  }
  if (!token(keyword, "the RULES line") || !count(kb_.num_rules, kMaxRules, "number of rules")) {
    return false;
  }
  // Only the number of terms per rule is read here; the terms themselves come in the RULES
  // section, read by read_rules.
  for (int r = 0; r < kb_.num_rules; ++r) {
    const std::string what = item_label("rule", r);
    if (!token(keyword, "the ANT line of " + what) ||
        !count(kb_.num_rule_ants[r], kMaxRuleTerms, what + " antecedents") ||
        !token(keyword, "the CON of " + what) ||
        !count(kb_.num_rule_cons[r], kMaxRuleTerms, what + " consequents")) {
      return false;
    }
  }
  return true;
}

// Points per function 4: P1..P4. 2: a centre and a half-width, read as a
// triangle. Any other value: no point line, the points stay as they are.
bool FuzzySystemReader::input_points(int i, int m) {
  const std::string what = item_label("input", i) + " " + item_label("membership function", m);
  // Points are gathered here and stored together at the end, so a function never receives only
  // some of its new points.
  std::int16_t p[kInputMfPoints] = {};
  if (points_per_mf_[i] == 4) {
    for (int k = 0; k < kInputMfPoints; ++k) {
      if (!real(p[k], what + " " + item_label("point", k))) return false;
    }
  } else if (points_per_mf_[i] == 2) {
    float c = 0, w = 0;
    std::string_view ct, wt;
    if (!single(c, ct, what + " centre") || !single(w, wt, what + " half-width")) return false;
    // The ends are worked out in double before scaling. A centre of 50 and a half-width of 20 at
    // SCALE 10 give 300, 500, 500 and 700.
    const double centre = c, half = w;
    if (!scaled_real(p[0], centre - half, wt, what + " left end") ||
        !scaled_real(p[1], centre, ct, what + " centre") ||
        !scaled_real(p[3], centre + half, wt, what + " right end")) {
      return false;
    }
    // A triangle is a trapezoid whose two upper points coincide.
    p[2] = p[1];
  } else {
    return true;
  }
  for (int k = 0; k < kInputMfPoints; ++k) kb_.set_input_mf_point(i, m, k, p[k]);
  return true;
}

bool FuzzySystemReader::read_inputs() {
  // The header has an INPUTS line as well, so the dashes are passed first; the INPUTS found next
  // is then the section heading.
  tokens_.skip_past_line_starting("----");
  tokens_.skip_past_line_starting("INPUTS");
  for (int i = 0; i < kb_.num_inputs; ++i) {
    VariableLine line;
    if (!variable_line(line, item_label("input", i))) return say("error reading input\n");
    kb_.set_input_name(i, line.name);
    kb_.set_input_units(i, line.units);
    kb_.set_input_min(i, line.min);
    kb_.set_input_max(i, line.max);
    for (int m = 0; m < kb_.num_input_mfs[i]; ++m) {
      std::string_view name;
      if (!text(name,
                item_label("input", i) + " " + item_label("membership function", m) + " name")) {
        return say("error reading in mf name\n");
      }
      kb_.set_input_mf_name(i, m, name);
      // Called even when the file has no point line for this input, in which case it consumes no
      // token and the next name follows directly.
      if (!input_points(i, m)) return say("error reading in mem point\n");
    }
  }
  return true;
}

bool FuzzySystemReader::read_outputs() {
  // The search starts after the last input, so the OUTPUTS line of the header is already behind.
  tokens_.skip_past_line_starting("OUTPUTS");
  for (int o = 0; o < kb_.num_outputs; ++o) {
    VariableLine line;
    if (!variable_line(line, item_label("output", o))) return say("error reading output\n");
    kb_.set_output_name(o, line.name);
    kb_.set_output_units(o, line.units);
    kb_.set_output_min(o, line.min);
    kb_.set_output_max(o, line.max);
    for (int m = 0; m < kb_.num_output_mfs[o]; ++m) {
      const std::string what = item_label("output", o) + " " + item_label("membership function", m);
      std::string_view name;
      if (!text(name, what + " name")) return say("error reading out mf name\n");
      kb_.set_output_mf_name(o, m, name);
      std::int16_t position = 0;
      if (!real(position, what + " position")) return say("error reading out mem point");
      kb_.set_output_mf_point(o, m, 0, position);
    }
  }
  return true;
}

bool FuzzySystemReader::read_rules() {
  tokens_.skip_past_line_starting("RULES");
  for (int r = 0; r < kb_.num_rules; ++r) {
    const std::string what = item_label("rule", r);
    // Every pair is read before its slot is written, and j stays below the limit that read_header
    // set on the count.
    for (int j = 0; j < kb_.num_rule_ants[r]; ++j) {
      int input = 0, mf = 0;
      if (!index(input, kMaxInputs - 1, what + ": antecedent input index") ||
          !index(mf, kMaxInputMfs - 1, what + ": antecedent membership function index")) {
        return say("error reading antecedent");
      }
      // Packs the pair into the code used in memory, the reverse of the split made by
      // append_rules: "1 2" becomes 0x11 again.
      kb_.set_rule_ant(r, j, antecedent_code(input, mf));
    }
    for (int j = 0; j < kb_.num_rule_cons[r]; ++j) {
      int output = 0, mf = 0;
      if (!index(output, kMaxOutputs - 1, what + ": consequent output index") ||
          !index(mf, kMaxOutputMfs - 1, what + ": consequent membership function index")) {
        return say("error reading consequent");
      }
      kb_.set_rule_con(r, j, consequent_code(output, mf));
    }
  }
  return true;
}

// A fuzzy system file begins with the product word and its version, then
// the SCALE line. A KNB file begins with the first input's name, which may
// begin with the product word too, but its minimum and maximum follow as
// whole numbers, where a fuzzy system file has the version and a word.
bool is_fuzzy_system_text(std::string_view word, std::string_view second,
                          std::optional<std::string_view> third) {
  // A first input named NEVRA_in followed by 0 and 100 is taken for a KNB file, while NEVRA
  // followed by a version and the word SCALE is not. When the third token is absent, the text
  // counts as a fuzzy system file and its header then reports the early end.
  if (!word.starts_with("NEVRA")) return false;
  return !(parse_whole_int(second) && third && parse_whole_int(*third));
}

}  // namespace

std::string fuzzy_system_file_text(const KnowledgeBase& kb) {
  std::string t;
  append_header(t, kb);
  append_inputs(t, kb);
  append_outputs(t, kb);
  append_rules(t, kb);
  return t;
}

int write_fuzzy_system_file(std::FILE* out, const KnowledgeBase& kb) {
  return write_text_and_close(out, fuzzy_system_file_text(kb));
}

ReadResult read_fuzzy_system_text(std::string_view text, KnowledgeBase& kb, std::FILE* messages) {
  std::string storage;
  if (const auto refusal = check_knowledge_base_text(text, storage))
    return ReadResult::failure(*refusal);
  TokenReader tokens(text);
  const auto word = tokens.next();
  const auto version = tokens.next();
  if (!word || !version) {
    return ReadResult::failure("the file ends early: expected the product word and the version");
  }
  // The third token is read through a copy, so tokens still stands before the SCALE line when
  // read_header starts.
  TokenReader ahead = tokens;
  // The KNB reader gets the whole text again, because the tokens consumed here are its first
  // input's name and minimum.
  if (!is_fuzzy_system_text(*word, *version, ahead.next())) return read_knb_text(text, kb);

  KnowledgeBase scratch;
  FuzzySystemReader reader(tokens, scratch, messages);
  if (!reader.read_header() || !reader.read_inputs() || !reader.read_outputs() ||
      !reader.read_rules()) {
    return ReadResult::failure(reader.error());
  }
  // Rescaling happens on the scratch copy, so the caller's knowledge base receives values and
  // derived state together.
  rescale_knowledge_base(scratch);
  // Reading a fuzzy system file leaves the modified flag as it was; what
  // Open makes of it is the caller's decision.
  scratch.modified = kb.modified;
  kb = scratch;
  return ReadResult{};
}

ReadResult read_fuzzy_system_file(std::FILE* in, KnowledgeBase& kb, std::FILE* messages) {
  std::string text;
  if (const auto error = read_knowledge_base_bytes(in, text)) return ReadResult::failure(*error);
  return read_fuzzy_system_text(text, kb, messages);
}

ReadResult read_fuzzy_system_file(std::FILE* in, KnowledgeBase& kb) {
  return read_fuzzy_system_file(in, kb, stdout);
}

}  // namespace nevra

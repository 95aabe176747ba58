// The one fuzzy system the program works on: inputs with trapezoidal
// membership functions, outputs with singletons, rules, SCALE and the
// modified flag. Plain fixed-size records; counts say which leading slots
// are in use. Accessors do not check their indexes: callers keep them
// within the limits below.
#pragma once

#include <cstdint>
#include <string_view>

namespace nevra {

constexpr int kMaxInputs = 8;
constexpr int kMaxInputMfs = 8;
constexpr int kInputMfPoints = 4;
constexpr int kMaxOutputs = 4;
constexpr int kMaxOutputMfs = 8;
constexpr int kMaxRules = 200;
constexpr int kMaxRuleTerms = 8;  // antecedents, and consequents, per rule
constexpr int kTextSize = 40;     // bytes of a name or units field, with the terminating zero
constexpr int kMaxTextLength = kTextSize - 1;

// The placeholder for an unset name or units text.
inline constexpr const char* kPlaceholderName = "~";

struct InMf {
  char name[kTextSize];
  std::int16_t points[kInputMfPoints];  // P1..P4 in stored units
  std::int16_t scaled[kInputMfPoints];  // point1, slope1, point2, slope2

  bool operator==(const InMf&) const = default;
};

struct In {
  char name[kTextSize];
  char units[kTextSize];
  std::int16_t min;
  std::int16_t max;
  InMf mfs[kMaxInputMfs];

  bool operator==(const In&) const = default;
};

struct OutMf {
  char name[kTextSize];
  std::int16_t points[1];  // singleton position in stored units
  std::int16_t scaled[1];  // that position in 0..255

  bool operator==(const OutMf&) const = default;
};

struct Out {
  char name[kTextSize];
  char units[kTextSize];
  std::int16_t min;
  std::int16_t max;
  OutMf mfs[kMaxOutputMfs];

  bool operator==(const Out&) const = default;
};

struct Rule {
  std::int16_t ants[kMaxRuleTerms];  // antecedent TermCodes
  std::int16_t cons[kMaxRuleTerms];  // consequent TermCodes

  bool operator==(const Rule&) const = default;
};

// TermCode: bits 0-2 the variable, bits 3-5 the membership function,
// bit 7 set in a consequent.
constexpr std::int16_t kConsequentBit = 0x80;
constexpr int term_input(int code) { return code & 7; }
constexpr int term_output(int code) { return code & 3; }
constexpr int term_mf(int code) { return (code & 0x38) >> 3; }
constexpr std::int16_t antecedent_code(int input, int mf) {
  return static_cast<std::int16_t>(input + 8 * mf);
}
constexpr std::int16_t consequent_code(int output, int mf) {
  return static_cast<std::int16_t>(kConsequentBit + output + 8 * mf);
}

class KnowledgeBase {
 public:
  // A new knowledge base is in the cleared state with the modified flag 0.
  KnowledgeBase();

  // Resets every record to the cleared state: no inputs, outputs or rules,
  // SCALE 1, names and units "~", numbers 0. Leaves `modified`,
  // `max_input_mfs` and `max_output_mfs` alone; asks nothing (the save
  // question belongs to the application).
  void clear();

  // Counts, SCALE and the flag are read and written directly.
  std::int16_t num_inputs = 0;
  std::int16_t num_input_mfs[kMaxInputs] = {};
  std::int16_t max_input_mfs = 0;
  std::int16_t num_outputs = 0;
  std::int16_t num_output_mfs[kMaxOutputs] = {};
  std::int16_t max_output_mfs = 0;
  std::int16_t num_rules = 0;
  std::int16_t num_rule_ants[kMaxRules] = {};
  std::int16_t num_rule_cons[kMaxRules] = {};
  std::int16_t SCALE = 1;
  std::int16_t modified = 0;

  // Text getters return the stored, zero-terminated text. Text setters copy
  // at most 39 characters: a longer text is truncated.
  const char* input_name(int i) const { return Inputs[i].name; }
  void set_input_name(int i, std::string_view text);
  const char* input_units(int i) const { return Inputs[i].units; }
  void set_input_units(int i, std::string_view text);
  std::int16_t input_min(int i) const { return Inputs[i].min; }
  void set_input_min(int i, std::int16_t v) { Inputs[i].min = v; }
  std::int16_t input_max(int i) const { return Inputs[i].max; }
  void set_input_max(int i, std::int16_t v) { Inputs[i].max = v; }
  const char* input_mf_name(int i, int m) const { return Inputs[i].mfs[m].name; }
  void set_input_mf_name(int i, int m, std::string_view text);
  std::int16_t input_mf_point(int i, int m, int k) const { return Inputs[i].mfs[m].points[k]; }
  void set_input_mf_point(int i, int m, int k, std::int16_t v) { Inputs[i].mfs[m].points[k] = v; }
  std::int16_t input_mf_scaled(int i, int m, int k) const { return Inputs[i].mfs[m].scaled[k]; }
  void set_input_mf_scaled(int i, int m, int k, std::int16_t v) { Inputs[i].mfs[m].scaled[k] = v; }

  const char* output_name(int o) const { return Outputs[o].name; }
  void set_output_name(int o, std::string_view text);
  const char* output_units(int o) const { return Outputs[o].units; }
  void set_output_units(int o, std::string_view text);
  std::int16_t output_min(int o) const { return Outputs[o].min; }
  void set_output_min(int o, std::int16_t v) { Outputs[o].min = v; }
  std::int16_t output_max(int o) const { return Outputs[o].max; }
  void set_output_max(int o, std::int16_t v) { Outputs[o].max = v; }
  const char* output_mf_name(int o, int m) const { return Outputs[o].mfs[m].name; }
  void set_output_mf_name(int o, int m, std::string_view text);
  std::int16_t output_mf_point(int o, int m, int k) const { return Outputs[o].mfs[m].points[k]; }
  void set_output_mf_point(int o, int m, int k, std::int16_t v) { Outputs[o].mfs[m].points[k] = v; }
  std::int16_t output_mf_scaled(int o, int m, int k) const { return Outputs[o].mfs[m].scaled[k]; }
  void set_output_mf_scaled(int o, int m, int k, std::int16_t v) {
    Outputs[o].mfs[m].scaled[k] = v;
  }

  std::int16_t rule_ant(int r, int j) const { return Rules[r].ants[j]; }
  void set_rule_ant(int r, int j, std::int16_t code) { Rules[r].ants[j] = code; }
  std::int16_t rule_con(int r, int j) const { return Rules[r].cons[j]; }
  void set_rule_con(int r, int j, std::int16_t code) { Rules[r].cons[j] = code; }

  // Field by field, every slot included (also those beyond the counts) and
  // every byte of the text fields.
  bool operator==(const KnowledgeBase&) const = default;

 private:
  In Inputs[kMaxInputs];
  Out Outputs[kMaxOutputs];
  Rule Rules[kMaxRules];
};

// Copies text into a 40-byte field, truncating after 39 characters.
void copy_text(char (&field)[kTextSize], std::string_view text);

}  // namespace nevra

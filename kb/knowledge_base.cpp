/*
 * Resets the fixed-size records and fills their text fields. The constructor relies on the reset
 * to give the record arrays their first values, and the text setters share one copy routine that
 * pads with zeros, because equality compares every byte of a field.
 */
#include "kb/knowledge_base.h"

#include <algorithm>
#include <cstring>

namespace nevra {

// At least one zero always follows the text: 45 characters store 39 and one zero, 3 characters
// store 3 and 37 zeros.
void copy_text(char (&field)[kTextSize], std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), kMaxTextLength);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, kTextSize - n);
}

KnowledgeBase::KnowledgeBase() { clear(); }

void KnowledgeBase::clear() {
  num_inputs = 0;
  num_outputs = 0;
  num_rules = 0;
  SCALE = 1;
  // Runs over the full capacity, not the old counts, since equality also looks at slots not in
  // use.
  for (int i = 0; i < kMaxInputs; ++i) {
    In& in = Inputs[i];
    copy_text(in.name, kPlaceholderName);
    copy_text(in.units, kPlaceholderName);
    in.min = 0;
    in.max = 0;
    for (InMf& mf : in.mfs) {
      copy_text(mf.name, kPlaceholderName);
      std::fill(std::begin(mf.points), std::end(mf.points), 0);
      std::fill(std::begin(mf.scaled), std::end(mf.scaled), 0);
    }
    num_input_mfs[i] = 0;
  }
  for (int o = 0; o < kMaxOutputs; ++o) {
    Out& out = Outputs[o];
    copy_text(out.name, kPlaceholderName);
    copy_text(out.units, kPlaceholderName);
    out.min = 0;
    out.max = 0;
    for (OutMf& mf : out.mfs) {
      copy_text(mf.name, kPlaceholderName);
      mf.points[0] = 0;
      mf.scaled[0] = 0;
    }
    num_output_mfs[o] = 0;
  }
  for (int r = 0; r < kMaxRules; ++r) {
    num_rule_ants[r] = 0;
    num_rule_cons[r] = 0;
    // Code 0 also means input 0, term 0, so it is the zero counts that mark the rule as empty.
    std::fill(std::begin(Rules[r].ants), std::end(Rules[r].ants), 0);
    std::fill(std::begin(Rules[r].cons), std::end(Rules[r].cons), 0);
  }
}

void KnowledgeBase::set_input_name(int i, std::string_view text) {
  copy_text(Inputs[i].name, text);
}
void KnowledgeBase::set_input_units(int i, std::string_view text) {
  copy_text(Inputs[i].units, text);
}
void KnowledgeBase::set_input_mf_name(int i, int m, std::string_view text) {
  copy_text(Inputs[i].mfs[m].name, text);
}
void KnowledgeBase::set_output_name(int o, std::string_view text) {
  copy_text(Outputs[o].name, text);
}
void KnowledgeBase::set_output_units(int o, std::string_view text) {
  copy_text(Outputs[o].units, text);
}
void KnowledgeBase::set_output_mf_name(int o, int m, std::string_view text) {
  copy_text(Outputs[o].mfs[m].name, text);
}

}  // namespace nevra

#include "editors/variable_kind.h"

namespace nevra {

// clang-format off
const VariableKind kInputKind = {
    101, "DLG_101", kMaxInputs, kInputMfPoints,
    &KnowledgeBase::num_inputs, &KnowledgeBase::max_input_mfs,
    [](const KnowledgeBase& kb, int i) { return kb.num_input_mfs[i]; },
    [](KnowledgeBase& kb, int i, std::int16_t n) { kb.num_input_mfs[i] = n; },
    &KnowledgeBase::input_name,     &KnowledgeBase::set_input_name,
    &KnowledgeBase::input_units,    &KnowledgeBase::set_input_units,
    &KnowledgeBase::input_min,      &KnowledgeBase::set_input_min,
    &KnowledgeBase::input_max,      &KnowledgeBase::set_input_max,
    &KnowledgeBase::input_mf_name,  &KnowledgeBase::set_input_mf_name,
    &KnowledgeBase::input_mf_point, &KnowledgeBase::set_input_mf_point,
};

const VariableKind kOutputKind = {
    102, "DLG_102", kMaxOutputs, 1,
    &KnowledgeBase::num_outputs, &KnowledgeBase::max_output_mfs,
    [](const KnowledgeBase& kb, int o) { return kb.num_output_mfs[o]; },
    [](KnowledgeBase& kb, int o, std::int16_t n) { kb.num_output_mfs[o] = n; },
    &KnowledgeBase::output_name,     &KnowledgeBase::set_output_name,
    &KnowledgeBase::output_units,    &KnowledgeBase::set_output_units,
    &KnowledgeBase::output_min,      &KnowledgeBase::set_output_min,
    &KnowledgeBase::output_max,      &KnowledgeBase::set_output_max,
    &KnowledgeBase::output_mf_name,  &KnowledgeBase::set_output_mf_name,
    &KnowledgeBase::output_mf_point, &KnowledgeBase::set_output_mf_point,
};
// clang-format on

}  // namespace nevra

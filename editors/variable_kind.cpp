/*
 * Binds the shared variable-editing code to either the inputs or the outputs of a knowledge base
 * through two constant tables. Callers hold a pointer to one table and apply its member pointers
 * to a KnowledgeBase, as in (kb.*k.name)(i), so the same loops serve both kinds. The tables hold
 * no knowledge base and no changing state.
 */
#include "editors/variable_kind.h"

#include "resources/dlg_101_102_variable_fields.h"

namespace nevra {

// The initializers have to follow the declaration order of VariableKind, and a pointer left out
// would be null when called. The per-variable counts go through lambdas because a member pointer
// can't name one array element; capturing nothing, they convert to plain function pointers.
const VariableKind kInputKind = {
    .resource_id = kInputFieldsDialogId,
    .change_name = "Edit Crisp Inputs",
    .max_variables = kMaxInputs,
    .points_per_mf = kInputMfPoints,
    .count = &KnowledgeBase::num_inputs,
    .max_mfs = &KnowledgeBase::max_input_mfs,
    .mf_count = [](const KnowledgeBase& kb, int i) { return kb.num_input_mfs[i]; },
    .set_mf_count = [](KnowledgeBase& kb, int i, std::int16_t n) { kb.num_input_mfs[i] = n; },
    .name = &KnowledgeBase::input_name,
    .set_name = &KnowledgeBase::set_input_name,
    .units = &KnowledgeBase::input_units,
    .set_units = &KnowledgeBase::set_input_units,
    .min = &KnowledgeBase::input_min,
    .set_min = &KnowledgeBase::set_input_min,
    .max = &KnowledgeBase::input_max,
    .set_max = &KnowledgeBase::set_input_max,
    .mf_name = &KnowledgeBase::input_mf_name,
    .set_mf_name = &KnowledgeBase::set_input_mf_name,
    .mf_point = &KnowledgeBase::input_mf_point,
    .set_mf_point = &KnowledgeBase::set_input_mf_point,
};

// With one point per membership function, loops over points pass only p = 0 to the mf_point
// accessors.
const VariableKind kOutputKind = {
    .resource_id = kOutputFieldsDialogId,
    .change_name = "Edit Crisp Outputs",
    .max_variables = kMaxOutputs,
    .points_per_mf = 1,
    .count = &KnowledgeBase::num_outputs,
    .max_mfs = &KnowledgeBase::max_output_mfs,
    .mf_count = [](const KnowledgeBase& kb, int o) { return kb.num_output_mfs[o]; },
    .set_mf_count = [](KnowledgeBase& kb, int o, std::int16_t n) { kb.num_output_mfs[o] = n; },
    .name = &KnowledgeBase::output_name,
    .set_name = &KnowledgeBase::set_output_name,
    .units = &KnowledgeBase::output_units,
    .set_units = &KnowledgeBase::set_output_units,
    .min = &KnowledgeBase::output_min,
    .set_min = &KnowledgeBase::set_output_min,
    .max = &KnowledgeBase::output_max,
    .set_max = &KnowledgeBase::set_output_max,
    .mf_name = &KnowledgeBase::output_mf_name,
    .set_mf_name = &KnowledgeBase::set_output_mf_name,
    .mf_point = &KnowledgeBase::output_mf_point,
    .set_mf_point = &KnowledgeBase::set_output_mf_point,
};

}  // namespace nevra

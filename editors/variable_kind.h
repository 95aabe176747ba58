// What the input fields and output fields dialogs differ in: their
// resource, how many variables and points per membership function they
// hold, and which knowledge base counts and accessors they use. The two
// rows kInputKind and kOutputKind are the only variant code.
#pragma once

#include <cstdint>
#include <string_view>

#include "kb/knowledge_base.h"

namespace nevra {

struct VariableKind {
  int resource_id;          // DLG_101, DLG_102
  const char* change_name;  // the undo step its OK commits
  int max_variables;        // 8 inputs, 4 outputs
  int points_per_mf;        // 4 trapezoid points, 1 singleton position

  std::int16_t KnowledgeBase::*count;    // num_inputs, num_outputs
  std::int16_t KnowledgeBase::*max_mfs;  // max_input_mfs, max_output_mfs
  std::int16_t (*mf_count)(const KnowledgeBase&, int);
  void (*set_mf_count)(KnowledgeBase&, int, std::int16_t);

  const char* (KnowledgeBase::*name)(int) const;
  void (KnowledgeBase::*set_name)(int, std::string_view);
  const char* (KnowledgeBase::*units)(int) const;
  void (KnowledgeBase::*set_units)(int, std::string_view);
  std::int16_t (KnowledgeBase::*min)(int) const;
  void (KnowledgeBase::*set_min)(int, std::int16_t);
  std::int16_t (KnowledgeBase::*max)(int) const;
  void (KnowledgeBase::*set_max)(int, std::int16_t);
  const char* (KnowledgeBase::*mf_name)(int, int) const;
  void (KnowledgeBase::*set_mf_name)(int, int, std::string_view);
  std::int16_t (KnowledgeBase::*mf_point)(int, int, int) const;
  void (KnowledgeBase::*set_mf_point)(int, int, int, std::int16_t);
};

extern const VariableKind kInputKind;
extern const VariableKind kOutputKind;

}  // namespace nevra

// The two bit-mask tables of the QX kernel template, which tie every rule
// to the input MFs it tests and to the output singletons it drives.
#pragma once

#include <cstdint>

#include "codegen/asm_generators.h"
#include "kb/knowledge_base.h"

namespace nevra {

constexpr int kQxMaskRows = 64;

struct QxMasks {
  // antecedent[r][v]: bit m set when rule r tests MF m of input v. Rows
  // past the last rule stay 0, so that the last line of eight is whole.
  std::uint16_t antecedent[kQxMaxRules + 8][kMaxInputs] = {};
  // consequent[row][b]: byte b (bits 8b..8b+7) of the 32-bit mask `row`.
  std::uint8_t consequent[kQxMaskRows][4] = {};
};

// Fills both tables; every term toggles its bit, so a term repeated within
// a rule cancels itself. REQUIRES: kb.num_rules < kQxMaxRules.
QxMasks qx_masks(const KnowledgeBase& kb);

}  // namespace nevra

// The byte-parallel stages of CompiledEngine, one set per instruction set:
// rule strengths as byte minimums of table lookups, and the accumulation of
// each singleton's strength as a byte maximum over a mask of the rules
// naming it. Every set gives the same bytes; they differ only in how many
// rules they take per instruction. Internal to inference/.
#pragma once

#include <cstdint>

#include "kb/knowledge_base.h"

namespace nevra::engine_kernels {

constexpr int kRuleLanes = 256;  // 200 rules rounded up to whole groups of 64
constexpr int kWords = kRuleLanes / 64;
constexpr int kSlots = kMaxOutputs * kMaxOutputMfs;  // slot 8 * output + membership function
constexpr int kMaxColumns = kMaxInputs * kMaxRuleTerms;

// An input's grades as a lookup table: the eight grade bytes, then 255 in
// the entries 8..15 that a rule without an antecedent on the column selects.
using Table = std::uint8_t[16];

// The compiled rules the kernels read. A column holds, per rule, the
// selector of one antecedent's membership function on the column's input
// (or 8 when the rule has none there); the lanes after the last rule hold
// 8 too. Slot masks hold 0xFF in the lanes of the rules naming the slot, as
// bytes (for the kernels that need them) and as bits.
struct RuleTables {
  int num_rules = 0;
  int num_columns = 0;
  std::uint8_t column_input[kMaxColumns];
  alignas(64) std::uint8_t selectors[kMaxColumns][kRuleLanes];
  alignas(64) std::uint8_t slot_masks[kSlots][kRuleLanes];
  std::uint64_t slot_bits[kSlots][kWords];
};

// Rule strengths as bytes, and a bit per rule that fires (strength > 0).
struct alignas(64) Strengths {
  std::uint8_t lanes[kRuleLanes];
  std::uint64_t firing_bits[kWords];
  int firing;
};

struct KernelSet {
  const char* name;
  // Rules per vector: a kernel reads and writes the lanes of whole vectors,
  // num_rules rounded up to this.
  int width;
  // Whether `accumulate` reads the byte masks (else the bits).
  bool byte_masks;
  // The measured costs that choose between the two accumulations, in
  // nanoseconds: `accumulate` a fixed part and a part per output and vector
  // of `width` rules; `accumulate_firing` a part per firing rule and per
  // slot it updates.
  double masked_ns_fixed, masked_ns_per_vector;
  double sparse_ns_per_rule, sparse_ns_per_update;
  // out.lanes[r] = min(initial[r], tables[column_input[c]][selectors[c][r]]
  // over the columns c listed in columns[0..num_columns-1]); then the firing
  // bits and count of rules 0..num_rules-1. initial holds 0 after the last
  // rule, so the padding lanes never fire.
  void (*strengths)(const RuleTables& rules, const Table* tables, const std::uint8_t* columns,
                    int num_columns, const std::uint8_t* initial, Strengths& out);
  // acc[s] = the largest strength of a rule naming slot s, for the slots of
  // outputs first..last-1 (0 where none fires); other entries untouched.
  void (*accumulate)(const RuleTables& rules, const Strengths& strengths, int first, int last,
                     std::uint8_t* acc);
  // The same from the firing rules alone: for each, its strength into the
  // slots of consequent_slots[r] & wanted; acc starts all 0.
  void (*accumulate_firing)(const RuleTables& rules, const Strengths& strengths,
                            const std::uint32_t* consequent_slots, std::uint32_t wanted,
                            std::uint8_t* acc);
};

// The scalar accumulate_firing that the portable and SSSE3 sets share.
void accumulate_firing_scalar(const RuleTables& rules, const Strengths& strengths,
                              const std::uint32_t* consequent_slots, std::uint32_t wanted,
                              std::uint8_t* acc);

extern const KernelSet kPortableKernels;
extern const KernelSet kSsse3Kernels;
extern const KernelSet kAvx2Kernels;
extern const KernelSet kAvx512Kernels;

}  // namespace nevra::engine_kernels

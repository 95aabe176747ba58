// The kernels in plain C++: one rule at a time. They run on any processor
// and are the reference the vector kernels are tested against.
#include <algorithm>
#include <cstring>

#include "inference/engine_kernels.h"

namespace nevra::engine_kernels {
namespace {

constexpr int kWidth = 16;

// Rounds up to whole groups of kWidth: 17 rules take 32 lanes, 0 take none.
int padded(int num_rules) { return (num_rules + kWidth - 1) / kWidth * kWidth; }

// Each lane starts at its initial value and can only fall, by the minimum with one table lookup
// per column, so column order does not matter.
void strengths(const RuleTables& rules, const Table* tables, const std::uint8_t* columns,
               int num_columns, const std::uint8_t* initial, Strengths& out) {
  const int lanes = padded(rules.num_rules);
  std::memcpy(out.lanes, initial, lanes);
  for (int n = 0; n < num_columns; ++n) {
    const int c = columns[n];
    const std::uint8_t* table = tables[rules.column_input[c]];
    // Padding lanes are computed too, so initial and the selectors must be readable up to the
    // padded count.
    for (int r = 0; r < lanes; ++r)
      out.lanes[r] = std::min(out.lanes[r], table[rules.selectors[c][r]]);
  }
  std::memset(out.firing_bits, 0, sizeof out.firing_bits);
  out.firing = 0;
  // Stops at the real rules, so padding never counts as firing. Rule 70 sets bit 6 of word 1.
  for (int r = 0; r < rules.num_rules; ++r) {
    if (out.lanes[r] == 0) continue;
    out.firing_bits[r / 64] |= std::uint64_t{1} << (r % 64);
    ++out.firing;
  }
}

// Overwrites the slots of outputs first to last - 1 and leaves the rest of acc alone. A mask byte
// of 0xFF passes the strength whole, 0 drops it.
void accumulate(const RuleTables& rules, const Strengths& strengths, int first, int last,
                std::uint8_t* acc) {
  for (int s = first * kMaxOutputMfs; s < last * kMaxOutputMfs; ++s) {
    std::uint8_t max = 0;
    for (int r = 0; r < rules.num_rules; ++r)
      max = std::max<std::uint8_t>(max, strengths.lanes[r] & rules.slot_masks[s][r]);
    acc[s] = max;
  }
}

}  // namespace

void fuzzify_each_input(const InputFields& f, const std::int16_t* x, int num_inputs,
                        std::int16_t* grades, Table* tables) {
  for (int i = 0; i < num_inputs; ++i)
    fuzzify_input(f, i, x[i], grades + kMaxInputMfs * i, tables[i]);
}

// Needs the firing_bits that strengths fills. It only raises slots, so values already in acc count
// towards the result.
void accumulate_firing_scalar(const RuleTables& rules, const Strengths& strengths,
                              const std::uint32_t* consequent_slots, std::uint32_t wanted,
                              std::uint8_t* acc) {
  for (int w = 0; w * 64 < rules.num_rules; ++w) {
    // Clearing the lowest set bit visits each firing rule once, and the test against zero matters
    // because __builtin_ctzll(0) is undefined.
    for (std::uint64_t bits = strengths.firing_bits[w]; bits != 0; bits &= bits - 1) {
      const int r = 64 * w + __builtin_ctzll(bits);
      const std::uint8_t s = strengths.lanes[r];
      for (std::uint32_t slots = consequent_slots[r] & wanted; slots != 0; slots &= slots - 1) {
        std::uint8_t& slot = acc[__builtin_ctz(slots)];
        slot = std::max(slot, s);
      }
    }
  }
}

const KernelSet kPortableKernels = {
    "portable", kWidth,    true,       fuzzify_each_input,      20, 40, 1.5,
    1.1,        strengths, accumulate, accumulate_firing_scalar};

}  // namespace nevra::engine_kernels

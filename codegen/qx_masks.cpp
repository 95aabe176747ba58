#include "codegen/qx_masks.h"

namespace nevra {
namespace {

// The consequent bit of rule r for singleton k (8 x output + MF): a
// diagonal of the 64 x 32 table, offset by the rule's position.
void toggle_consequent(QxMasks& masks, int r, int k) {
  const int t = ((k - r - 1) % 64 + 64) % 64;
  const int row = t < 32 ? k : k + 32;
  const int bit = t < 32 ? t : t - 32;
  masks.consequent[row][bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
}

}  // namespace

QxMasks qx_masks(const KnowledgeBase& kb) {
  QxMasks masks;
  for (int r = 0; r < kb.num_rules; ++r) {
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) {
      const std::int16_t code = kb.rule_ant(r, j);
      masks.antecedent[r][term_input(code)] ^= static_cast<std::uint16_t>(1u << term_mf(code));
    }
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
      const std::int16_t code = kb.rule_con(r, j);
      toggle_consequent(masks, r, 8 * term_output(code) + term_mf(code));
    }
  }
  return masks;
}

}  // namespace nevra

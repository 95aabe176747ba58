// Knowledge bases that the file tests share.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "files/knb_file.h"
#include "kb/knowledge_base.h"
#include "support/captured_output.h"

namespace nevra {

// Test failures show a knowledge base as the KNB file of its slots.
inline void PrintTo(const KnowledgeBase& kb, std::ostream* os) {
  *os << "\n" << knb_file_text(kb) << "(SCALE " << kb.SCALE << ", modified " << kb.modified << ")";
}

}  // namespace nevra

namespace nevra::testing {

// One input temp (degC, 0..100) with cold (0 0 20 50) and hot (50 80 100
// 100); one output fan (pct, 0..100) with slow 10 and fast 90; IF temp IS
// cold THEN fan IS slow; IF temp IS hot THEN fan IS fast; SCALE 1.
inline KnowledgeBase room_fan() {
  KnowledgeBase kb;
  kb.num_inputs = 1;
  kb.num_input_mfs[0] = 2;
  kb.max_input_mfs = 2;
  kb.set_input_name(0, "temp");
  kb.set_input_units(0, "degC");
  kb.set_input_max(0, 100);
  const std::int16_t points[2][4] = {{0, 0, 20, 50}, {50, 80, 100, 100}};
  const char* in_names[2] = {"cold", "hot"};
  for (int m = 0; m < 2; ++m) {
    kb.set_input_mf_name(0, m, in_names[m]);
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(0, m, k, points[m][k]);
  }
  kb.num_outputs = 1;
  kb.num_output_mfs[0] = 2;
  kb.max_output_mfs = 2;
  kb.set_output_name(0, "fan");
  kb.set_output_units(0, "pct");
  kb.set_output_max(0, 100);
  kb.set_output_mf_name(0, 0, "slow");
  kb.set_output_mf_point(0, 0, 0, 10);
  kb.set_output_mf_name(0, 1, "fast");
  kb.set_output_mf_point(0, 1, 0, 90);
  kb.num_rules = 2;
  for (int r = 0; r < 2; ++r) {
    kb.num_rule_ants[r] = 1;
    kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, antecedent_code(0, r));
    kb.set_rule_con(r, 0, consequent_code(0, r));
  }
  return kb;
}

// The fuzzy system file of room_fan().
inline const char* kRoomFanNvb =
    "NEVRA\t1.02\n"
    "SCALE\t1\n"
    "INPUTS\t1\n"
    "INMF\t2\tPOINTS\t4\n"
    "OUTPUTS\t1\n"
    "OUTMF\t2 POINTS\t1\n"
    "RULES\t2\n"
    "ANT\t1\tCON\t1\n"
    "ANT\t1\tCON\t1\n"
    "----\n"
    "INPUTS\n"
    "temp degC 0.000000 100.000000\n"
    "cold\n"
    "0.000000 0.000000 20.000000 50.000000\n"
    "hot\n"
    "50.000000 80.000000 100.000000 100.000000\n"
    "OUTPUTS\n"
    "fan pct 0.000000 100.000000\n"
    "slow\n"
    "10.000000\n"
    "fast\n"
    "90.000000\n"
    "RULES\n"
    "0 0 \n"
    "0 0 \n"
    "0 1 \n"
    "0 1 \n";

}  // namespace nevra::testing

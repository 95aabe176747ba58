// Knowledge bases and helpers shared by the generator tests.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "kb/knowledge_base.h"
#include "support/temp_files.h"

namespace nevra::testing {

// One input temp 0..255 with cold (0, 0, 64, 128) and hot (64, 128, 255,
// 255); one output fan 0..255 with slow at 64 and fast at 192; IF temp IS
// cold THEN fan IS slow, IF temp IS hot THEN fan IS fast. Rescaled, with
// both stored maxima 2.
KnowledgeBase temperature_fan_kb();

// A random, well-formed, rescaled knowledge base: 1..8 inputs, 1..4
// outputs, each with 1..8 MFs, and 1..max_rules rules whose terms lie
// within the MF counts. The same seed gives the same knowledge base.
KnowledgeBase random_kb(unsigned seed, int max_rules = 40);

// The knowledge bases of examples/ (file names), and one read by name;
// an unreadable example is a test failure, reported by the caller.
inline const char* const kExampleFiles[] = {"room_fan.nvb", "room_fan.knb", "water_tank.nvb",
                                            "greenhouse.nvb"};
bool read_example(const std::string& file, KnowledgeBase& kb);

// Everything a writer wrote to the stream it was handed (and closed).
std::string capture(const std::function<int(std::FILE*)>& writer);

// A file of tests/codegen/expected.
std::string expected_file(const std::string& name);

}  // namespace nevra::testing

// The fuzz harnesses: each takes one input, runs a reader (and the
// writers) on it and checks the invariants that must hold for every input.
// A broken invariant prints what broke and aborts, which libFuzzer reports
// as a finding and the replay test as a failure.
#pragma once

#include <span>
#include <string_view>

namespace nevra::fuzz {

struct Harness {
  const char* name;  // the fuzzer is fuzz_NAME, its corpus corpus/NAME/
  void (*run)(std::string_view input);
};

// To add a harness (an importer of another format, say): write its run
// function and add its row to the table in harnesses.cpp.
std::span<const Harness> harnesses();

const Harness* find_harness(std::string_view name);

}  // namespace nevra::fuzz

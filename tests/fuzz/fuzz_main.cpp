// The libFuzzer entry point of one harness, chosen when it is built
// (NEVRA_FUZZ_HARNESS names its row in the harness table).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const nevra::fuzz::Harness* harness = [] {
    const auto* found = nevra::fuzz::find_harness(NEVRA_FUZZ_HARNESS);
    if (found == nullptr) {
      std::fprintf(stderr, "no fuzz harness %s\n", NEVRA_FUZZ_HARNESS);
      std::abort();
    }
    return found;
  }();
  harness->run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

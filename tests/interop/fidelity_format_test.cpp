/*
 * Computes fidelity reports for two fixtures and checks how the text, JSON and summary renderings
 * show them.
 */
#include "interop/fidelity_format.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "interop/fidelity_fixtures.h"

namespace nevra {
namespace {

TEST(FidelityFormat, NamesAreShownEscapedInTextAndJson) {
  KnowledgeBase kb = testing::ramp_kb();
  kb.set_input_name(0, "x\x1b[2J");
  kb.set_output_name(0, "y\xff");
  FidelityOptions options;
  const auto report = compute_fidelity(kb, options);
  const std::string text = fidelity_text(kb, *report, nullptr);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("(x\\x1b[2J=53)"), std::string::npos) << text;
  EXPECT_NE(text.find("output 0 \"y\\xff\""), std::string::npos) << text;
  // The parser rejects ill-formed UTF-8, so a raw 0xff byte in the name would make it throw; the
  // parsed string holds a literal backslash followed by xff.
  const auto json = nlohmann::json::parse(fidelity_json(*report, nullptr));
  EXPECT_EQ(json["outputs"][0]["name"], "y\\xff");
  EXPECT_NE(fidelity_summary_text(*report).find("\"y\\xff\""), std::string::npos);
}

TEST(FidelityFormat, RoundingNoiseShowsAsZeroInTextOnly) {
  const auto report = compute_fidelity(testing::identity_kb(), FidelityOptions{});
  const std::string text = fidelity_text(testing::identity_kb(), *report, nullptr);
  // Both engines' outputs are compared as doubles, which can leave a tiny remainder; the text must
  // round it to 0.
  EXPECT_NE(text.find("quantisation (8-bit vs model): max 0 (0.00 %)"), std::string::npos) << text;
}

}  // namespace
}  // namespace nevra

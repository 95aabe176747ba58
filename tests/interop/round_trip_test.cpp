// Every knowledge base exported to FIS, FCL and FLL and imported again is
// the same knowledge base, reported exact; and the exported file, read and
// evaluated by fuzzylite, computes the float model.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "interop/design_export.h"
#include "interop/design_import.h"
#include "interop/float_model.h"
#include "interop/interop_fixtures.h"
#include "interop/original_design.h"
#include "interop/random_knowledge_base.h"
#include "support/source_dir.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

constexpr DesignFormat kFormats[] = {DesignFormat::fis, DesignFormat::fcl, DesignFormat::fll};

KnowledgeBase example(const std::string& name) {
  KnowledgeBase kb;
  std::FILE* in = std::fopen(example_path(name).c_str(), "rb");
  EXPECT_TRUE(in) << name;
  if (in) {
    EXPECT_TRUE(read_fuzzy_system_file(in, kb, nullptr).ok) << name;
  }
  kb.modified = 0;
  return kb;
}

std::vector<KnowledgeBase> examples() {
  std::vector<KnowledgeBase> kbs;
  for (const char* name : {"greenhouse.nvb", "room_fan.nvb", "water_tank.nvb", "room_fan.knb"})
    kbs.push_back(example(name));
  kbs.push_back(two_rule_example_kb());
  return kbs;
}

std::vector<KnowledgeBase> random_knowledge_bases(int count) {
  std::mt19937 rng(20261221);
  std::vector<KnowledgeBase> kbs;
  for (int k = 0; k < count; ++k) kbs.push_back(random_knowledge_base(rng));
  return kbs;
}

// The knowledge base that fuzzylite sees in `text`, imported back.
void expect_round_trip(const KnowledgeBase& kb, DesignFormat format, const std::string& what) {
  const ExportedDesign design = export_design(kb, format);
  KnowledgeBase back;
  const ImportResult result = import_design_text(design.text, back);
  ASSERT_TRUE(result.ok) << what << ": " << result.reason << "\n" << design.text;
  EXPECT_TRUE(result.report.exact()) << what << "\n" << report_text(result.report);
  EXPECT_EQ(result.report.format, format) << what;
  EXPECT_EQ(back, kb) << what << "\n" << design.text;
}

TEST(RoundTrip, ExamplesComeBackTheSame) {
  int n = 0;
  for (const KnowledgeBase& kb : examples())
    for (const DesignFormat format : kFormats)
      expect_round_trip(kb, format,
                        "example " + std::to_string(n++ / 3) + " as " + design_format_name(format));
}

TEST(RoundTrip, RandomKnowledgeBasesComeBackTheSame) {
  int n = 0;
  for (const KnowledgeBase& kb : random_knowledge_bases(60)) {
    for (const DesignFormat format : kFormats)
      expect_round_trip(kb, format,
                        "random " + std::to_string(n) + " as " + design_format_name(format));
    ++n;
  }
}

// Units and names go into comments of the exported file: a unit that opens
// or closes a comment of the format must stay inside its own.
TEST(RoundTrip, UnitsThatLookLikeCommentsComeBackTheSame) {
  for (const char* units : {"m(*", "*)", "(*x*)", "//", "#", "{"}) {
    KnowledgeBase kb = example("water_tank.nvb");
    kb.set_input_units(0, units);
    kb.set_output_units(0, units);
    for (const DesignFormat format : kFormats)
      expect_round_trip(kb, format,
                        std::string("units ") + units + " as " + design_format_name(format));
  }
}

// A grid over the inputs' ranges, at most about 3000 vectors.
std::vector<std::vector<double>> input_grid(const KnowledgeBase& kb) {
  const int n = kb.num_inputs;
  const int per_input = std::max(2, static_cast<int>(std::pow(3000.0, 1.0 / n)));
  std::vector<std::vector<double>> grid(1);
  for (int i = 0; i < n; ++i) {
    const double min = double(kb.input_min(i)) / kb.SCALE, max = double(kb.input_max(i)) / kb.SCALE;
    std::vector<std::vector<double>> next;
    for (const auto& partial : grid)
      for (int k = 0; k < per_input; ++k) {
        auto v = partial;
        v.push_back(min + (max - min) * k / (per_input - 1));
        next.push_back(std::move(v));
      }
    grid = std::move(next);
  }
  return grid;
}

// The number of grid vectors on which fuzzylite's reading of the export
// differs from the float model by more than 1e-6 of the output's range.
int grid_mismatches(const KnowledgeBase& kb, DesignFormat format, std::string* first) {
  const ExportedDesign design = export_design(kb, format);
  std::string reason;
  const auto original = OriginalDesign::load_text(design.text, &reason);
  if (!original) {
    *first = "not read back: " + reason;
    return 1;
  }
  const FloatModel model(kb);
  int mismatches = 0;
  for (const auto& x : input_grid(kb)) {
    const FloatOutputs want = model.evaluate(x), got = original->evaluate(x);
    for (int o = 0; o < kb.num_outputs; ++o) {
      const double tolerance = 1e-6 * (kb.output_max(o) - kb.output_min(o)) / kb.SCALE;
      const bool same = want[o].has_value() == got[o].has_value() &&
                        (!want[o] || std::abs(*want[o] - *got[o]) <= tolerance);
      if (!same && mismatches++ == 0) {
        *first = "output " + std::to_string(o + 1) + " at";
        for (double v : x) *first += " " + std::to_string(v);
        *first += ": model " + (want[o] ? std::to_string(*want[o]) : "none") + ", fuzzylite " +
                  (got[o] ? std::to_string(*got[o]) : "none");
      }
    }
  }
  return mismatches;
}

TEST(ExportSemantics, FuzzyliteComputesTheFloatModel) {
  std::vector<KnowledgeBase> kbs = examples();
  for (KnowledgeBase& kb : random_knowledge_bases(40)) kbs.push_back(kb);
  for (std::size_t k = 0; k < kbs.size(); ++k)
    for (const DesignFormat format : kFormats) {
      // FIS cannot join and-chains with or: where the exporter says so,
      // fuzzylite may add what the model takes the largest of.
      if (format == DesignFormat::fis && !export_design(kbs[k], format).notes.empty()) continue;
      std::string first;
      EXPECT_EQ(grid_mismatches(kbs[k], format, &first), 0)
          << "knowledge base " << k << " as " << design_format_name(format) << ": " << first;
    }
}

}  // namespace
}  // namespace nevra

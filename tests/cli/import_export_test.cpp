// nevra-cli import and export: what they write, report and refuse.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/source_dir.h"

namespace nevra {
namespace {

using nlohmann::json;
using testing::read_file;
using testing::run_cli;
using testing::TempDir;
using testing::write_file;

// Designs come from the source tree, so the tests do not depend on the directory they are started
// in.
std::string data(const std::string& name) { return source_dir() + "/tests/interop/data/" + name; }

TEST(ImportVerb, WritesTheKnowledgeBaseAndReportsTheConversion) {
  TempDir dir;
  // A conversion without loss reports the scale it used, here 100, and a largest difference of 0
  // for the output.
  const auto exact =
      run_cli({"import", data("takagi-sugeno_SimpleDimmer.fll"), "-o", dir.file("d.nvb")});
  EXPECT_EQ(exact.status, 0) << exact.err;
  // The dimmer's three steps are exact in 8 bits too: the summary reports 0.
  EXPECT_EQ(exact.out,
            "FLL design imported exactly (SCALE 100)\n"
            "fidelity over 255 points (every input on 255 steps):\n"
            "  output \"Power\": largest total difference 0 (0.00 %)\n");
  // The check verb has to accept the written file too, so a good summary over an unreadable file
  // still fails.
  EXPECT_EQ(run_cli({"check", dir.file("d.nvb")}).status, 0);

  // This design cannot be kept as it is, yet the import succeeds with status 0: the loss is told
  // through "exact" and "changes", not through the exit status.
  const auto changed =
      run_cli({"import", data("hybrid_tipper.fll"), "-o", dir.file("t.knb"), "--json"});
  // Stops here on failure, because json::parse throws on text that is not JSON.
  ASSERT_EQ(changed.status, 0) << changed.err;
  const json report = json::parse(changed.out);
  EXPECT_EQ(report["format"], "fll");
  EXPECT_EQ(report["exact"], false);
  EXPECT_EQ(report["scale"], 10);
  const json& first = report["changes"][0];
  EXPECT_EQ(first["item"], "output 1 \"mTip\" term \"cheap\"");
  EXPECT_EQ(first["kind"], "approximated");
  // JSON null is distinct from 0: this change carries no error figure, rather than an error of
  // nothing.
  EXPECT_TRUE(first["error"].is_null());
  // A name ending in .knb gets a KNB file, which does not begin with the product word.
  const std::string knb = read_file(dir.file("t.knb"));
  // Needed before the next check, which an empty file would pass: rfind finds nothing in it and
  // returns npos, not 0.
  EXPECT_FALSE(knb.empty());
  EXPECT_NE(knb.rfind("NEVRA", 0), 0u);
  EXPECT_EQ(run_cli({"check", dir.file("t.knb")}).status, 0);
}

TEST(ImportVerb, RefusesWithAReasonAndLeavesOutAlone) {
  TempDir dir;
  const std::string out = dir.file("out.nvb");
  // The known content shows whether a refused import truncates or overwrites the output. All cases
  // share this file, so it must survive every one of them.
  write_file(out, "old");
  write_file(dir.file("junk.fis"), "[System]\nName='x'\n[Input1]\nRange=[0 1\n");
  struct Case {
    std::string file, reason;
  };
  // The cases differ in where the import stops: designs that cannot be represented, text with an
  // unclosed bracket, a file of another kind, and a path that cannot be opened.
  const Case cases[] = {
      {data("octave_linear_tip_calculator.fis"), "Linear outputs"},
      {data("mamdani_AllTerms.fll"), "more than 8 terms"},
      {dir.file("junk.fis"), "fuzzylite: [syntax error]"},
      {source_dir() + "/examples/room_fan.nvb", "not a FIS, FCL or FLL design"},
      {dir.file("missing.fll"), "cannot open"},
  };
  for (const Case& c : cases) {
    const auto run = run_cli({"import", c.file, "-o", out});
    EXPECT_EQ(run.status, 1) << c.file;
    // With start position 0, rfind matches only at the beginning, so the message must open with
    // the path just as it was given.
    EXPECT_EQ(run.err.rfind("nevra-cli: " + c.file + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read_file(out), "old");
  }
  // A missing -o, or "-" in its place, is a usage error with status 2; a file that is refused
  // gives 1.
  EXPECT_EQ(run_cli({"import", data("hybrid_tipper.fll")}).status, 2);
  EXPECT_EQ(run_cli({"import", data("hybrid_tipper.fll"), "-o", "-"}).status, 2);
}

TEST(ExportVerb, WritesEachFormatThatImportReadsBack) {
  TempDir dir;
  const std::string example = source_dir() + "/examples/water_tank.nvb";
  // The baseline is the example as the generate verb writes it, so the byte comparison below does
  // not depend on how the example file itself is laid out.
  const std::string original = run_cli({"generate", "nvb", example}).out;
  // Each name serves both as the format argument and as the extension, as in tank.fis.
  for (const char* format : {"fis", "fcl", "fll"}) {
    const std::string design = dir.file(std::string("tank.") + format);
    const auto exported = run_cli({"export", format, example, "-o", design});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "");
    const auto imported = run_cli({"import", design, "-o", dir.file("back.nvb")});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("imported exactly"), std::string::npos) << imported.out;
    EXPECT_EQ(read_file(dir.file("back.nvb")), original) << format;
  }
  // Standard output without -o; FIS cannot join the tank's shared
  // singletons, and says which rules on standard error.
  const auto fis = run_cli({"export", "fis", example});
  EXPECT_EQ(fis.status, 0);
  // Uses tank.fis from the loop above, so this must come after it.
  EXPECT_EQ(fis.out, read_file(dir.file("tank.fis")));
  EXPECT_NE(fis.err.find("nevra-cli: " + example + ": rules 1, 2 share a singleton"),
            std::string::npos)
      << fis.err;
  EXPECT_EQ(run_cli({"export", "fll", example}).err, "");
}

TEST(ExportVerb, RefusesBadArguments) {
  TempDir dir;
  write_file(dir.file("bad.nvb"), "NEVRA 1.02\nSCALE x\n");
  EXPECT_EQ(run_cli({"export", "xml", source_dir() + "/examples/room_fan.nvb"}).status, 2);
  EXPECT_EQ(run_cli({"export", "fis"}).status, 2);
  const auto bad = run_cli({"export", "fll", dir.file("bad.nvb"), "-o", dir.file("out.fll")});
  EXPECT_EQ(bad.status, 1);
  // A knowledge base that fails to load must leave no part of a design in the output.
  EXPECT_EQ(read_file(dir.file("out.fll")), "");
}

}  // namespace
}  // namespace nevra

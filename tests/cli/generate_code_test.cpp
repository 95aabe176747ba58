// nevra-cli generate for the code generation targets.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/run_cli.h"
#include "codegen/ansi_c_generator.h"
#include "codegen/asm_generators.h"
#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "support/captured_output.h"

namespace nevra {
namespace {

using testing::read_file;
using testing::run_cli;
using testing::write_file;
using testing::written_by;

// kb_ is read from the same file that the tool is given, so the expected text, made by calling the
// writers on kb_, and the tool's output start from the same data.
class GenerateCode : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temp_dir();
    fan_ = dir_ + "/fan.nvb";
    write_file(fan_, testing::kRoomFanNvb);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an unread
    // kb_.
    ASSERT_TRUE(read_fuzzy_system_file(std::fopen(fan_.c_str(), "r"), kb_, nullptr).ok);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_, fan_;
  KnowledgeBase kb_;
};

TEST_F(GenerateCode, AssemblerTargetsWriteWhatTheWritersWrite) {
  // These writers share one signature, so a target can be tested by adding a name and a function
  // here. The C target is left out because its output also depends on an algorithm file.
  const std::pair<const char*, int (*)(std::FILE*, const KnowledgeBase&)> targets[] = {
      {"varda", write_varda_asm}, {"tolma", write_tolma_asm}, {"serin", write_serin_asm},
      {"kadex", write_kadex_asm}, {"piral", write_piral_asm}, {"qx", write_qx_template}};
  for (const auto& [target, writer] : targets) {
    const std::string expected = written_by([&](std::FILE* out) { return writer(out, kb_); });
    const auto to_stdout = run_cli({"generate", target, fan_});
    EXPECT_EQ(to_stdout.status, 0) << target;
    EXPECT_EQ(to_stdout.out, expected) << target;
    EXPECT_EQ(to_stdout.err, "") << target;
    const std::string out = dir_ + "/" + target + ".asm";
    ASSERT_EQ(run_cli({"generate", target, fan_, "-o", out}).status, 0) << target;
    EXPECT_EQ(read_file(out), expected) << target;
  }
}

TEST_F(GenerateCode, CTakesTheAlgorithmBesideTheOutputOrFromAlg) {
  // The C output is this data text followed by the contents of the algorithm file unchanged. The
  // two algorithm files hold different comments, so the result shows which one was taken.
  const std::string data = ansi_c_data_text(kb_);
  write_file(dir_ + "/Fuzzy.alg", "/* beside */\n");
  const std::string other = dir_ + "/other";
  std::filesystem::create_directory(other);
  write_file(other + "/mine.alg", "/* named */\n");

  const auto beside = run_cli({"generate", "c", fan_, "-o", dir_ + "/Fuzzy.c"});
  EXPECT_EQ(beside.status, 0);
  EXPECT_EQ(beside.err, "");
  EXPECT_EQ(read_file(dir_ + "/Fuzzy.c"), data + "/* beside */\n");

  // The directory other has no Fuzzy.alg, so the text can come only from the file named by --alg.
  const auto named =
      run_cli({"generate", "c", fan_, "-o", other + "/x.c", "--alg", other + "/mine.alg"});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(read_file(other + "/x.c"), data + "/* named */\n");

  // Without an output file there is no directory to look beside, so Fuzzy.alg is sought in the
  // working directory, the second argument of run_cli.
  const auto to_stdout = run_cli({"generate", "c", fan_}, dir_);
  EXPECT_EQ(to_stdout.status, 0);
  EXPECT_EQ(to_stdout.out, data + "/* beside */\n");
}

TEST_F(GenerateCode, CWithoutTheAlgorithmStillWritesTheData) {
  const std::string other = dir_ + "/other";
  std::filesystem::create_directory(other);
  for (const std::string& out : {other + "/Fuzzy.c", std::string("-")}) {
    // Neither the output's directory nor the working directory has a Fuzzy.alg, so both ways of
    // finding it fail. That is reported on standard error, but the status stays 0.
    const auto run = run_cli({"generate", "c", fan_, "-o", out}, other);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Error: Fuzzy.alg file not found\n");
    EXPECT_EQ(out == "-" ? run.out : read_file(out), ansi_c_data_text(kb_));
  }
}

TEST_F(GenerateCode, QxRefusesSixtyFourRulesAndWritesNothing) {
  KnowledgeBase kb = kb_;
  kb.num_rules = 64;
  for (int r = 0; r < 64; ++r) {
    // Each rule has one antecedent and one consequent, and r % 2 alternates between terms 0 and 1,
    // the two that the fan has on each side. The knowledge base is therefore valid and only the
    // rule count can be refused.
    kb.num_rule_ants[r] = kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, antecedent_code(0, r % 2));
    kb.set_rule_con(r, 0, consequent_code(0, r % 2));
  }
  write_file(fan_, fuzzy_system_file_text(kb));
  const std::string out = dir_ + "/Template.asm";
  write_file(out, "precious");
  for (const std::string& target : {out, std::string("-")}) {
    const auto run = run_cli({"generate", "qx", fan_, "-o", target});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The QX kernel cannot handle more than 64 rules\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(read_file(out), "precious");
  // Lowering the count drops the last rule and leaves the others as they were filled in. 63 rules
  // pass and 64 do not, so this pins the limit from both sides.
  kb.num_rules = 63;
  write_file(fan_, fuzzy_system_file_text(kb));
  EXPECT_EQ(run_cli({"generate", "qx", fan_}).status, 0);
}

TEST_F(GenerateCode, AFailedWriteExitsOne) {
  for (const char* target : {"tolma", "c", "qx"}) {
    // The --alg option names a file that exists, here fan_ itself, so that the C target does not
    // add its message about a missing algorithm file to the error compared below.
    const auto run = run_cli({"generate", target, fan_, "-o", "/dev/full", "--alg", fan_});
    EXPECT_EQ(run.status, 1) << target;
    EXPECT_EQ(run.err, "nevra-cli: /dev/full: No space left on device\n") << target;
  }
}

}  // namespace
}  // namespace nevra

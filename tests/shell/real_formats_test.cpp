// The choosers with the real readers and writers: what is saved opens as
// the same knowledge base, and the writers' companions and refusals reach
// the user.
#include <gtest/gtest.h>

#include <string>

#include "codegen/ansi_c_generator.h"
#include "codegen/asm_generators.h"
#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"
#include "files/print_file.h"
#include "resources/menu_bar.h"
#include "shell/file_choosers.h"
#include "shell/knowledge_base_lifecycle.h"
#include "shell_fixture.h"
#include "support/captured_output.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

constexpr auto kChosen = FileDialogResult::chosen;

class RealFormatsTest : public ShellTest {
 protected:
  RealFormatsTest() {
    app.save_kinds = output_targets();
    app.open_kinds = standard_open_kinds();
    *app.kb = two_rule_example_kb();
    app.kb->modified = 1;
  }
  // The knowledge base as a successful save or read leaves it.
  static KnowledgeBase saved(KnowledgeBase kb) {
    kb.modified = 0;
    return kb;
  }
};

TEST_F(RealFormatsTest, SaveThenOpenGivesTheSameKnowledgeBase) {
  const KnowledgeBase original = saved(*app.kb);
  for (const auto& [kind, name] :
       {std::pair{kFuzzySystemKind, "plant.nvb"}, {kKnbKind, "plant.knb"}}) {
    SCOPED_TRACE(name);
    *app.kb = original;
    app.kb->modified = 1;
    tk.queue_save_file(kChosen, dir.path(), name);
    ASSERT_EQ(run_save_chooser(app, kind), 0) << tk.transcript();
    EXPECT_EQ(app.kb->modified, 0);
    app.kb->clear();
    tk.queue_open_file(kChosen, dir.path(), name);  // Open reads both formats
    tk.command(kCmdOpen);
    EXPECT_TRUE(*app.kb == original) << tk.transcript();
  }
  EXPECT_EQ(tk.transcript_of("error("), "");
}

// A program or a file of escape sequences opened by mistake: the box says
// it is no knowledge base and shows the bytes escaped, as nevra-cli does.
TEST_F(RealFormatsTest, AFileThatIsNoKnowledgeBaseIsRefusedWithAnEscapedReason) {
  const KnowledgeBase before = *app.kb;
  for (const auto& [kind, name] : {std::pair{kFuzzySystemKind, "a.out"}, {kKnbKind, "b.knb"}}) {
    write_file(dir.file(name), std::string("\x7f"
                                           "ELF\x1b[2J\0\0",
                                           10));
    tk.queue_open_file(kChosen, dir.path(), name);
    tk.clear_log();
    run_open_chooser(app, kind);
    EXPECT_EQ(tk.transcript_of("error("),
              std::string("error(\"Cannot read file ") + name +
                  ": line 1: not a NEVRA knowledge base (it holds the byte \\x7f)\")\n");
  }
  EXPECT_TRUE(*app.kb == before);
}

TEST_F(RealFormatsTest, OpeningAKnbFileOverUnsavedEditsAsksFirst) {
  tk.queue_save_file(kChosen, dir.path(), "plant.knb");
  ASSERT_EQ(run_save_chooser(app, kKnbKind), 0);
  const KnowledgeBase from_file = saved(*app.kb);
  app.kb->set_input_name(0, "edited");
  app.kb->modified = 1;
  tk.queue_open_file(kChosen, dir.path(), "plant.knb");
  tk.queue_ask(1);  // Discard
  EXPECT_EQ(run_command(kCmdOpen), "open_file_dlg(\"Select NVB knowledge base file...\",dir=\"" +
                                       dir.path() + "\",name=\"\")\nchg_dir(\"" + dir.path() +
                                       "\")\n" + kSaveQuestion +
                                       "set_title(TASK,\"plant.knb - NEVRA\")\n");
  EXPECT_TRUE(*app.kb == from_file);
}

TEST_F(RealFormatsTest, TheSaveQuestionSavesTheEditsBeingCleared) {
  const KnowledgeBase edits = saved(*app.kb);
  tk.queue_ask(0);
  tk.queue_save_file(kChosen, dir.path(), "save.nvb");
  clear_knowledge_base(app);
  EXPECT_EQ(app.kb->num_inputs, 0);
  tk.queue_open_file(kChosen, dir.path(), "save.nvb");
  run_open_chooser(app, kFuzzySystemKind);
  EXPECT_TRUE(*app.kb == edits);
}

TEST_F(RealFormatsTest, TheCFileEndsWithTheAlgorithmFoundInItsDirectory) {
  write_file(dir.file("Fuzzy.alg"), "/* the algorithm */\n");
  tk.queue_save_file(kChosen, dir.path(), "Fuzzy.c");
  EXPECT_EQ(run_save_chooser(app, kAnsiCKind), 0);
  const std::string c_file = read_file(dir.file("Fuzzy.c"));
  EXPECT_TRUE(c_file.ends_with("/* the algorithm */\n")) << c_file;
  EXPECT_EQ(tk.transcript_of("note("), "");
  EXPECT_EQ(app.kb->modified, 1);  // generating code is not saving the knowledge base
}

TEST_F(RealFormatsTest, ACFileWithoutTheAlgorithmIsWrittenWithANote) {
  tk.queue_save_file(kChosen, dir.path(), "Fuzzy.c");
  EXPECT_EQ(run_save_chooser(app, kAnsiCKind), 0);
  EXPECT_EQ(tk.transcript_of("note("), "note(\"Error: Fuzzy.alg file not found\")\n");
  EXPECT_FALSE(read_file(dir.file("Fuzzy.c")).empty());
}

// What each save kind must write, from writers called directly, and the
// menu item (by the label the user sees) that asks for it. Both the item
// and the save chooser of the kind must write exactly these bytes, so a
// menu item, a command or a table row that reaches another writer fails.
struct KindOracle {
  int kind;
  const char* menu_item;  // nullptr: no menu item asks for this kind
  std::string (*expected)(const KnowledgeBase& kb, const std::string& alg);
};

template <int (*Writer)(std::FILE*, const KnowledgeBase&)>
std::string written(const KnowledgeBase& kb, const std::string&) {
  return testing::written_by([&](std::FILE* out) { return Writer(out, kb); });
}

std::string c_file(const KnowledgeBase& kb, const std::string& alg) {
  return ansi_c_data_text(kb) + alg;
}

// clang-format off
const KindOracle kKindOracles[] = {
    {kFuzzySystemKind, "&Save As ...",          written<write_fuzzy_system_file>},
    {kKnbKind,         nullptr,                 written<write_knb_file>},
    {kPrintKind,       "Crea&te Text File ...", written<write_print_file>},
    {kVardaKind,       "VARDA ...",             written<write_varda_asm>},
    {kTolmaKind,       "TOLMA ...",             written<write_tolma_asm>},
    {kSerinKind,       "SERIN ...",             written<write_serin_asm>},
    {kKadexKind,       "KADEX ...",             written<write_kadex_asm>},
    {kPiralKind,       nullptr,                 written<write_piral_asm>},
    {kAnsiCKind,       "ANSI C ...",            c_file},
    {kQxTemplateKind,  "Template ...",          written<write_qx_template>},
};
// clang-format on

int command_of_menu_item(const std::string& label) {
  for (const MenuDef& menu : menu_bar())
    for (const MenuItemDef& item : menu.items)
      if (item.text != nullptr && label == item.text) return item.id;
  return 0;
}

TEST_F(RealFormatsTest, EachSaveKindAndItsMenuItemWriteTheirOwnFormat) {
  ASSERT_EQ(std::size(kKindOracles), output_targets().size());
  const std::string alg = "/* the algorithm */\n";
  write_file(dir.file("Fuzzy.alg"), alg);
  for (const KindOracle& row : kKindOracles) {
    const OutputTarget* target = find_target_of_kind(output_targets(), row.kind);
    ASSERT_NE(target, nullptr) << row.kind;
    SCOPED_TRACE(target->default_name);
    const std::string expected = row.expected(*app.kb, alg);
    tk.queue_save_file(kChosen, dir.path(), "by-kind");
    EXPECT_EQ(run_save_chooser(app, row.kind), 0);
    EXPECT_EQ(read_file(dir.file("by-kind")), expected);
    if (row.menu_item == nullptr) continue;
    const int command = command_of_menu_item(row.menu_item);
    ASSERT_NE(command, 0) << row.menu_item;
    tk.queue_save_file(kChosen, dir.path(), "by-menu");
    tk.command(command);
    EXPECT_EQ(read_file(dir.file("by-menu")), expected) << row.menu_item;
  }
  EXPECT_EQ(tk.transcript_of("error("), "");
}

}  // namespace
}  // namespace nevra

// End to end on the real Qt backend (offscreen): a knowledge base built
// from New through the editor dialogs by clicking and typing, saved with
// Save As, reads back with what was entered.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>

#include "files/fuzzy_system_file.h"
#include "qt/qt_test_support.h"
#include "resources/dlg_101_102_variable_fields.h"
#include "resources/dlg_103_104_rules.h"
#include "resources/dlg_107_about.h"
#include "resources/menu_bar.h"

namespace nevra::qt_test {
namespace {

// Replaces the text of edit field `name` as the user would: select all, type.
void retype(QWidget* dialog, const QString& name, const QString& text) {
  if (auto* edit = child<QLineEdit>(dialog, name)) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
}

// Moves drop-down list `name` down by `steps` entries with the arrow key.
void step_down(QWidget* dialog, const QString& name, int steps) {
  if (auto* combo = child<QComboBox>(dialog, name))
    for (int i = 0; i < steps; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

void press_ok_of_box(QWidget* box) {
  if (auto* message = qobject_cast<QMessageBox*>(box)) message->buttons().first()->click();
}

void edit_inputs(QWidget* dlg) {
  click(dlg, object_name(kInputFieldsDialogId, variable_fields::kAdd));  // Add Input
  retype(dlg, object_name(kInputFieldsDialogId, variable_fields::kName), "Level");
  retype(dlg, object_name(kInputFieldsDialogId, variable_fields::kMin), "-20");
  retype(dlg, object_name(kInputFieldsDialogId, variable_fields::kMax), "180");
  retype(dlg, object_name(kInputFieldsDialogId, variable_fields::kUnits), "cm");
  step_down(dlg, object_name(kInputFieldsDialogId, variable_fields::kMfCount),
            1);  // two membership functions
  click(dlg, object_name(kInputFieldsDialogId, variable_fields::kOk));
}

void edit_outputs(QWidget* dlg) {
  click(dlg, object_name(kOutputFieldsDialogId, variable_fields::kAdd));  // Add Output
  retype(dlg, object_name(kOutputFieldsDialogId, variable_fields::kName), "Valve");
  retype(dlg, object_name(kOutputFieldsDialogId, variable_fields::kMax), "10");
  retype(dlg, object_name(kOutputFieldsDialogId, variable_fields::kUnits), "l/s");
  click(dlg, object_name(kOutputFieldsDialogId, variable_fields::kOk));
}

// IF Level IS (its second function) THEN Valve IS (its first).
void add_rule(QWidget* dlg) {
  step_down(dlg, object_name(kAddRuleDialogId, add_rule::kVariable), 1);
  step_down(dlg, object_name(kAddRuleDialogId, add_rule::kMf), 2);
  click(dlg, object_name(kAddRuleDialogId, add_rule::kThen));  // THEN
  step_down(dlg, object_name(kAddRuleDialogId, add_rule::kVariable), 1);
  step_down(dlg, object_name(kAddRuleDialogId, add_rule::kMf), 1);
  click(dlg, object_name(kAddRuleDialogId, add_rule::kOk));
}

void edit_rules(QWidget* dlg) {
  when_modal(object_name(kAddRuleDialogId), add_rule);
  click(dlg, object_name(kEditRulesDialogId,
                         edit_rules::kAddRule));  // Add Rule ...; returns when Add Rule has closed
  click(dlg, object_name(kEditRulesDialogId, edit_rules::kOk));
}

TEST(EditorsEndToEnd, AKnowledgeBaseBuiltFromNewIsSavedWithWhatWasEntered) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("tank.nvb");
  QtToolkit tk;
  when_modal(object_name(kAboutDlgId), [&](QWidget* about) {
    click(about, object_name(kAboutDlgId, kAboutOk));
    later([&] {
      when_modal("note", [](QWidget* box) {  // "Begin creating a new knowledge base"
        when_modal(object_name(kInputFieldsDialogId), edit_inputs);
        press_ok_of_box(box);
      });
      choose_menu(tk, kCmdNew);
      when_modal(object_name(kOutputFieldsDialogId), edit_outputs);
      choose_menu(tk, kCmdCrispOutputs);
      when_modal(object_name(kEditRulesDialogId), edit_rules);
      choose_menu(tk, kCmdRules);
      when_modal("save_file_dlg", [&](QWidget* chooser) {
        retype(chooser, "fileNameEdit", path);  // the name field of Qt's file dialog
        QTest::keyClick(child(chooser, "fileNameEdit"), Qt::Key_Return);
      });
      choose_menu(tk, kCmdSaveAs);
      choose_menu(tk, kCmdQuit);  // saved: quits without a question
    });
  });
  EXPECT_EQ(run_app(tk), 0);

  std::FILE* in = std::fopen(path.toLocal8Bit().constData(), "r");
  ASSERT_NE(in, nullptr) << "nothing saved at " << path.toStdString();
  KnowledgeBase kb;
  const ReadResult read = read_fuzzy_system_file(in, kb, nullptr);
  ASSERT_TRUE(read.ok) << read.reason;
  ASSERT_EQ(kb.num_inputs, 1);
  EXPECT_STREQ(kb.input_name(0), "Level");
  EXPECT_STREQ(kb.input_units(0), "cm");
  EXPECT_EQ(kb.input_min(0), -20);
  EXPECT_EQ(kb.input_max(0), 180);
  EXPECT_EQ(kb.num_input_mfs[0], 2);
  ASSERT_EQ(kb.num_outputs, 1);
  EXPECT_STREQ(kb.output_name(0), "Valve");
  EXPECT_STREQ(kb.output_units(0), "l/s");
  EXPECT_EQ(kb.output_max(0), 10);
  EXPECT_EQ(kb.num_output_mfs[0], 1);
  ASSERT_EQ(kb.num_rules, 1);
  EXPECT_EQ(kb.num_rule_ants[0], 1);
  EXPECT_EQ(kb.num_rule_cons[0], 1);
  EXPECT_EQ(kb.rule_ant(0, 0), antecedent_code(0, 1));
  EXPECT_EQ(kb.rule_con(0, 0), consequent_code(0, 0));
}

}  // namespace
}  // namespace nevra::qt_test

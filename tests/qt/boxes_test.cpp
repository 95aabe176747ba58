// Message boxes, file dialogs and the current directory on the Qt backend.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "qt/fatal_messages.h"
#include "qt/qt_test_support.h"

namespace nevra::qt_test {
namespace {

class BoxesTest : public ::testing::Test {
 protected:
  void SetUp() override { app(); }
  QtToolkit tk_;
};

TEST_F(BoxesTest, AskAnswersWithTheIndexOfTheButtonPressed) {
  for (int button : {0, 1, 2}) {
    when_modal("ask", [button](QWidget* box) {
      EXPECT_EQ(child<QPushButton>(box, "ask:2")->text(), "Later");
      click(box, QStringLiteral("ask:%1").arg(button));
    });
    EXPECT_EQ(tk_.ask("Save", "Discard", "Later", "Save the changes?"), button);
  }
}

// Escape and the close box choose the third button; a question of two
// buttons is answered only by pressing one. A box still up after the
// key or the close is answered with the first button.
TEST_F(BoxesTest, EscapeAndTheCloseBoxChooseTheThirdButton) {
  const auto then_first = [](QWidget* box) {
    QTimer::singleShot(0, box, [box] {
      if (box->isVisible()) click(box, QStringLiteral("ask:0"));
    });
  };
  when_modal("ask", [&](QWidget* box) {
    QTest::keyClick(box, Qt::Key_Escape);
    then_first(box);
  });
  EXPECT_EQ(tk_.ask("Save", "Discard", "Cancel", "Save the changes?"), 2);
  when_modal("ask", [&](QWidget* box) {
    box->close();
    then_first(box);
  });
  EXPECT_EQ(tk_.ask("Save", "Discard", "Cancel", "Save the changes?"), 2);
  when_modal("ask", [&](QWidget* box) {
    QTest::keyClick(box, Qt::Key_Escape);
    then_first(box);
  });
  EXPECT_EQ(tk_.ask("Yes", "No", std::nullopt, "Go on?"), 0);
}

// A box that holds a file name shows it as it is, never as markup.
TEST_F(BoxesTest, NoteAndErrorShowPlainText) {
  for (const char* name : {"note", "error"}) {
    when_modal(name, [](QWidget* box) {
      auto* message = static_cast<QMessageBox*>(box);
      EXPECT_EQ(message->text(), "Cannot open file <b>x</b>.nvb");
      EXPECT_EQ(message->textFormat(), Qt::PlainText);
      message->buttons().first()->click();
    });
    if (std::string_view(name) == "note")
      tk_.note("Cannot open file <b>x</b>.nvb");
    else
      tk_.error("Cannot open file <b>x</b>.nvb");
  }
}

TEST_F(BoxesTest, SaveDialogProposesTheDefaultNameAndFillsTheChoice) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileChoice file_choice{QFile::encodeName(dir.path()).toStdString(), "", "save.nvb"};
  when_modal("save_file_dlg", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save NVB knowledge base as:");
    auto* chooser = static_cast<QFileDialog*>(dialog);
    EXPECT_TRUE(chooser->testOption(QFileDialog::DontUseNativeDialog));
    QMetaObject::invokeMethod(chooser, "accept");  // the Save button
  });
  ASSERT_EQ(tk_.save_file_dlg(file_choice, "Save NVB knowledge base as:"),
            FileDialogResult::chosen);
  EXPECT_EQ(file_choice.dir, QFile::encodeName(QDir(dir.path()).canonicalPath()).toStdString());
  EXPECT_EQ(file_choice.name, "save.nvb");
}

TEST_F(BoxesTest, OpenDialogCancelledLeavesTheChoice) {
  FileChoice file_choice{tk_.get_default_dir(), "", ""};
  const FileChoice before = file_choice;
  when_modal("open_file_dlg", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(tk_.open_file_dlg(file_choice, "Select NVB knowledge base file..."),
            FileDialogResult::cancelled);
  EXPECT_EQ(file_choice.dir, before.dir);
  EXPECT_EQ(file_choice.name, before.name);
}

// The fatal box is shown, then the program ends with a failure status.
TEST(FatalTest, ShowsTheBoxThenEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // Qt runs threads of its own
  EXPECT_EXIT(
      {
        app();
        QtToolkit tk;
        when_modal("fatal", [](QWidget* box) {
          std::fputs(static_cast<QMessageBox*>(box)->text().toUtf8().constData(), stderr);
          static_cast<QMessageBox*>(box)->buttons().first()->click();
        });
        tk.fatal("Internal XVT Error: 3-17");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "Internal XVT Error: 3-17");
}

// A fatal message of Qt's gives its reason on the terminal, then the fatal
// box with the toolkit's text, then the failure status (not an abort).
TEST(FatalTest, QtFatalMessagesEndThroughTheBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        app();
        route_qt_fatal_messages();
        QtToolkit tk;
        when_modal("fatal", [](QWidget* box) {
          std::fputs(static_cast<QMessageBox*>(box)->text().toUtf8().constData(), stderr);
          static_cast<QMessageBox*>(box)->buttons().first()->click();
        });
        qFatal("lost the display connection");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE),
      "nevra: lost the display connection\n.*Internal XVT Error: 3-17");
}

TEST_F(BoxesTest, ChangingTheDirectoryChangesTheDefault) {
  QTemporaryDir dir;
  const std::string start = tk_.get_default_dir();
  const std::string target = QFile::encodeName(QDir(dir.path()).canonicalPath()).toStdString();
  ASSERT_TRUE(tk_.chg_dir(target));
  EXPECT_EQ(tk_.get_default_dir(), target);
  EXPECT_FALSE(tk_.chg_dir(target + "/missing"));
  EXPECT_EQ(tk_.get_default_dir(), target);
  ASSERT_TRUE(tk_.chg_dir(start));
}

}  // namespace
}  // namespace nevra::qt_test

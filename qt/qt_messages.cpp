// Message boxes, the about box, file dialogs, the current directory and
// memory blocks.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "qt/qt_text.h"
#include "qt/qt_toolkit.h"

namespace nevra {
namespace {

// Message texts may hold user data (file names): they are shown as plain
// text, never as markup.
void show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, std::string_view text,
              const char* name) {
  QMessageBox box(icon, title, to_qstring(text), QMessageBox::Ok, parent);
  box.setObjectName(QString::fromLatin1(name));
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::string file_name_bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void QtToolkit::note(std::string_view text) {
  const ModalScope scope(*this);
  show_box(dialog_parent(), QMessageBox::Information, to_qstring(config_.appl_name), text, "note");
}

void QtToolkit::error(std::string_view text) {
  const ModalScope scope(*this);
  show_box(dialog_parent(), QMessageBox::Warning, to_qstring(config_.appl_name), text, "error");
}

// The details sit in the box's text area, which selects and copies.
void QtToolkit::note_details(std::string_view text, std::string_view details) {
  const ModalScope scope(*this);
  QMessageBox box(QMessageBox::Information, to_qstring(config_.appl_name), to_qstring(text),
                  QMessageBox::Ok, dialog_parent());
  box.setObjectName(QStringLiteral("note_details"));
  box.setTextFormat(Qt::PlainText);
  box.setDetailedText(to_qstring(details));
  box.exec();
}

// With two buttons the box closes only through one of them (it has no
// escape button), so every answer is one the program asked for. A third
// button is the one Escape and the close box choose.
int QtToolkit::ask(std::string_view button1, std::string_view button2,
                   std::optional<std::string_view> button3, std::string_view text) {
  const ModalScope scope(*this);
  QMessageBox box(QMessageBox::Question, to_qstring(config_.appl_name), to_qstring(text),
                  QMessageBox::NoButton, dialog_parent());
  box.setObjectName(QStringLiteral("ask"));
  box.setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> buttons;
  buttons.push_back(box.addButton(to_qstring(button1), QMessageBox::ActionRole));
  buttons.push_back(box.addButton(to_qstring(button2), QMessageBox::ActionRole));
  if (button3) buttons.push_back(box.addButton(to_qstring(*button3), QMessageBox::ActionRole));
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->setObjectName(QStringLiteral("ask:%1").arg(i));
  box.setDefaultButton(buttons.front());
  if (button3) box.setEscapeButton(buttons.back());
  for (;;) {
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  }
}

void QtToolkit::fatal(std::string_view text) {
  show_box(dialog_parent(), QMessageBox::Critical, to_qstring(config_.appl_name), text, "fatal");
  std::fflush(nullptr);
  std::exit(EXIT_FAILURE);
}

// The about box is the toolkit's own dialog: OK (control 2) and the close
// box close it; it changes nothing.
void QtToolkit::about_box() {
  constexpr int kOkButton = 2;
  const ResourceDef* res = find_resource(config_.about_box_id);
  if (!res) return;
  run_dialog(*res, [this](Window win, const Event& e) -> long {
    const bool ok = e.kind == EventKind::control && e.ctl.id == kOkButton &&
                    e.ctl.notify == ControlNotify::button;
    if (ok || e.kind == EventKind::close) close_window(win);
    return 0;
  });
}

std::string QtToolkit::get_default_dir() { return file_name_bytes(QDir::currentPath()); }

bool QtToolkit::chg_dir(const std::string& dir) {
  return QDir::setCurrent(QFile::decodeName(dir.c_str()));
}

FileDialogResult QtToolkit::open_file_dlg(FileChoice& file_choice, std::string_view prompt) {
  return file_dialog(file_choice, prompt, false);
}

FileDialogResult QtToolkit::save_file_dlg(FileChoice& file_choice, std::string_view prompt) {
  return file_dialog(file_choice, prompt, true);
}

// Qt's own dialog, not the platform's, so that it looks and behaves the
// same everywhere. Saving over an existing file asks first.
FileDialogResult QtToolkit::file_dialog(FileChoice& file_choice, std::string_view prompt,
                                        bool save) {
  const ModalScope scope(*this);
  const QString dir =
      file_choice.dir.empty() ? QDir::currentPath() : QFile::decodeName(file_choice.dir.c_str());
  QFileDialog dialog(dialog_parent(), to_qstring(prompt), dir);
  dialog.setObjectName(save ? QStringLiteral("save_file_dlg") : QStringLiteral("open_file_dlg"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList types = to_qstring(file_choice.type).split(u';', Qt::SkipEmptyParts);
  if (types.size() == 1) {
    dialog.setNameFilters({QStringLiteral("*.%1").arg(types[0]), QStringLiteral("All files (*)")});
  } else if (types.size() > 1) {
    // One filter per type; choosing one gives the file name its extension.
    QStringList filters;
    for (const QString& type : types)
      filters << QStringLiteral("%1 (*.%2)").arg(type.toUpper(), type);
    dialog.setNameFilters(filters);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters, types](const QString& filter) {
                       const qsizetype k = filters.indexOf(filter);
                       const QStringList files = dialog.selectedFiles();
                       if (k < 0 || files.isEmpty()) return;
                       const QFileInfo file(files.first());
                       if (types.contains(file.suffix()))
                         dialog.selectFile(file.completeBaseName() + u'.' + types[k]);
                     });
  }
  if (!file_choice.name.empty()) dialog.selectFile(QFile::decodeName(file_choice.name.c_str()));
  if (dialog.exec() != QDialog::Accepted) return FileDialogResult::cancelled;
  if (types.size() > 1) {
    const qsizetype k = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    if (k >= 0) file_choice.type = types[k].toStdString();
  }
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return FileDialogResult::failed;
  const QFileInfo file(chosen.first());
  file_choice.dir = file_name_bytes(file.absolutePath());
  file_choice.name = file_name_bytes(file.fileName());
  return FileDialogResult::chosen;
}

void* QtToolkit::mem_alloc(std::size_t size) { return std::malloc(size); }
void QtToolkit::mem_free(void* block) { std::free(block); }

}  // namespace nevra

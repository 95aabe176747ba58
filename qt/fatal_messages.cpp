#include "qt/fatal_messages.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "files/escaped_text.h"
#include "qt/qt_toolkit.h"

namespace nevra {

namespace {

// The toolkit's own number, the second of the box's text.
constexpr unsigned long kToolkitErrorNumber = 17;

std::atomic<QtToolkit*> fatal_box_toolkit{nullptr};
QtMessageHandler previous_handler = nullptr;

void on_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previous_handler) previous_handler(type, context, message);
    return;
  }
  // Qt's reason goes to the terminal, line by line (each escaped): the
  // box's text only names the kind.
  for (const QString& line : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    std::fprintf(stderr, "nevra: %s\n", escaped_text(line.toStdString()).c_str());
  static std::atomic<bool> ending{false};
  QtToolkit* tk = fatal_box_toolkit.load();
  const bool can_show_box = tk && !ending.exchange(true) && QCoreApplication::instance() &&
                            QThread::currentThread() == QCoreApplication::instance()->thread();
  const std::string text =
      toolkit_error_text(tk ? ToolkitError::kQtFatalMessage : ToolkitError::kNoDisplay);
  if (can_show_box) tk->fatal(text);  // shows the box, then ends the program
  // No box can be shown (no display, another thread, or a fatal error while
  // the box was up): its text on the terminal, and the same failure status.
  std::fprintf(stderr, "nevra: %s\n", text.c_str());
  std::fflush(nullptr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

std::string toolkit_error_text(ToolkitError error) {
  return "Internal XVT Error: " + std::to_string(static_cast<unsigned>(error)) + "-" +
         std::to_string(kToolkitErrorNumber);
}

void route_qt_fatal_messages() {
  QtMessageHandler before = qInstallMessageHandler(on_qt_message);
  if (before != on_qt_message) previous_handler = before;
}

void set_fatal_box_toolkit(QtToolkit* tk) { fatal_box_toolkit.store(tk); }

void leave_fatal_box_toolkit(QtToolkit* tk) {
  fatal_box_toolkit.compare_exchange_strong(tk, nullptr);
}

}  // namespace nevra

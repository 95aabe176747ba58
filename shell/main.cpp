// The nevra program: the NEVRA application on the Qt 6 toolkit.
#include <QApplication>

#include "qt/qt_toolkit.h"
#include "shell/application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  nevra::configure_qt_application(app);
  nevra::QtToolkit tk;
  return nevra::run_nevra(tk);
}

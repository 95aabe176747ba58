// The nevra program: the NEVRA application on the Qt 6 toolkit.
#include <QApplication>

#include "app/application.h"
#include "app/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  nevra::configure_qt_application(app);
  nevra::QtToolkit tk;
  return nevra::run_nevra(tk);
}

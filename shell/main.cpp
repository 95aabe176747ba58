// The nevra program: the NEVRA application on the Qt 6 toolkit.
#include <QApplication>
#include <cstdio>
#include <span>

#include "files/version.h"
#include "qt/fatal_messages.h"
#include "qt/qt_toolkit.h"
#include "shell/application.h"
#include "shell/start_arguments.h"

int main(int argc, char** argv) {
  using nevra::StartArguments;
  // --help and --version are answered before QApplication looks for a display.
  const std::span<const char* const> given(argv + 1, argv + argc);
  switch (nevra::parse_start_arguments(given).action) {
    case StartArguments::Action::help:
      std::fputs(nevra::start_help().c_str(), stdout);
      return 0;
    case StartArguments::Action::version:
      std::printf("nevra %s\n", nevra::kNevraVersion);
      return 0;
    default:
      break;
  }
  // A display that cannot be opened, and any later fatal error of Qt's, end
  // with the toolkit's fatal box (or its text, when no box can be shown).
  nevra::route_qt_fatal_messages();
  QApplication app(argc, argv);  // takes Qt's own options out of argv
  const StartArguments start =
      nevra::parse_start_arguments(std::span<const char* const>(argv + 1, argv + argc));
  if (start.action == StartArguments::Action::wrong) {
    std::fprintf(stderr, "nevra: %s\n%s", start.error.c_str(), nevra::start_usage().c_str());
    return 2;
  }
  nevra::configure_qt_application(app);
  nevra::QtToolkit tk;
  return nevra::run_nevra(tk, start.file);
}

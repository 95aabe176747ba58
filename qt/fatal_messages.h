// Qt's fatal messages (qFatal, and a platform plugin that cannot start,
// which Qt reports by qFatal) end the program through the toolkit's fatal
// box instead of a bare abort.
#pragma once

#include <string>

namespace nevra {

class QtToolkit;

// Why the toolkit ended the program: the first number of the fatal box.
enum class ToolkitError : unsigned {
  kQtFatalMessage = 3,  // Qt reported a fatal error while the program ran
  kNoDisplay = 4,       // no platform plugin (no display) could be started
};

// The fatal box's text for `error`: "Internal XVT Error: CODE-NUMBER".
std::string toolkit_error_text(ToolkitError error);

// Installs the message handler; call it before QApplication is made, so
// that a display that cannot be opened is reported too. Qt's other
// messages go on to the handler that was installed before.
void route_qt_fatal_messages();

// The toolkit whose fatal box shows Qt's fatal messages: the newest
// QtToolkit registers itself and leaves on destruction. Without one (as
// before the toolkit exists) the box's text and Qt's message go to
// standard error and the program ends with a failure status.
void set_fatal_box_toolkit(QtToolkit* tk);
void leave_fatal_box_toolkit(QtToolkit* tk);  // clears it if it is tk

}  // namespace nevra

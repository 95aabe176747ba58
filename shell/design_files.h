// Designs of other fuzzy tools in the GUI: Open imports a FIS, FCL or FLL
// file, and File > Export writes the knowledge base in one of them.
#pragma once

#include <string>

#include "toolkit/app.h"

namespace nevra {

// True when `text` reads as a FIS, FCL or FLL design (by its content).
bool is_design_text(const std::string& text);

// Imports the design `text` of the file `path` (as Open chose it). On
// success the knowledge base is replaced (after the save question for
// unsaved edits), counts as unsaved, is named after the source with .nvb
// (unless such a file exists already: Save then asks for a name), keeps
// the original for the fidelity report, and a conversion that is not exact
// shows its report in a box whose details read in full. On failure an
// error box says why and nothing changes.
void import_design(App& app, const std::string& path, const std::string& text);

// File > Export: a save dialog whose file type (FIS, FCL or FLL) picks the
// format, written through the atomic replace; parts the format cannot
// express are listed in a note. The knowledge base, its file and its
// modified flag stay as they are. Returns 0 when a file was written.
int run_export_chooser(App& app);

}  // namespace nevra

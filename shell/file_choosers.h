// The open and save choosers: every file the program reads or writes is
// chosen here, through the toolkit's file dialogs, by file kind (see
// toolkit/file_kinds.h). A successful choice makes the chosen directory the
// current one, so it is the default of every later chooser.
#pragma once

#include <string>

#include "toolkit/app.h"

namespace nevra {

// Lets the user pick a knowledge base file of `kind` and reads it. The
// knowledge base is replaced only by a read that succeeded; a file that
// cannot be opened or is malformed gets an error box and leaves it as it
// was. Before a KNB file replaces unsaved edits the save question is asked.
// Always returns 0.
int run_open_chooser(App& app, int kind);

// Lets the user name a file of `kind` and writes the knowledge base into
// it. The old file is replaced only when the writer succeeded; otherwise
// it is left intact, an error box names the file, and the modified flag
// is as it was. Returns 0 when the file was written, 1 when it was not
// (refused, cancelled, dialog failure, or a file that cannot be opened or
// written).
int run_save_chooser(App& app, int kind);

// Save: writes the knowledge base back to its file (app.kb_file) in that
// file's format, through the same replace as the save chooser, without
// asking for a name; with no file it is the save chooser for the fuzzy
// system file (Save As). Returns as run_save_chooser does.
int save_knowledge_base(App& app);

// Opens the knowledge base file `path` as a choice of the open chooser for
// the fuzzy system file would (its directory becomes the current one; the
// same error boxes for a file that cannot be opened or is malformed).
void open_knowledge_base_file(App& app, const std::string& path);

}  // namespace nevra

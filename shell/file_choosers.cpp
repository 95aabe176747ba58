#include "shell/file_choosers.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <string>

#include "files/replace_file.h"
#include "shell/knowledge_base_lifecycle.h"
#include "toolkit/file_kinds.h"

namespace nevra {
namespace {

// Acts on the file dialog's answer: when a file was chosen, makes its
// directory current. Returns false when there is nothing to read or write.
bool accept_choice(Toolkit& tk, FileDialogResult result, const FileChoice& file_choice) {
  switch (result) {
    case FileDialogResult::failed:
      tk.error("Error getting file name.");
      return false;
    case FileDialogResult::cancelled:
      return false;
    case FileDialogResult::chosen:
      tk.chg_dir(file_choice.dir);
      return true;
  }
  return false;
}

void report_cannot_open(Toolkit& tk, const std::string& name) {
  tk.error("Cannot open file " + name);
}

// Writes the knowledge base as `target` into the chosen file. The edits
// count as saved only once the file is in place.
bool save_to(App& app, const OutputTarget& target, const FileChoice& file_choice) {
  TargetOptions options;
  if (target.needs_algorithm_file) options.algorithm_file = algorithm_file_in(file_choice.dir);
  const char* note = nullptr;
  const ReplaceResult result =
      replace_file(path_in(file_choice.dir, file_choice.name), [&](std::FILE* out) {
        const WriteOutcome outcome = target.write(out, *app.kb, options);
        note = outcome.note;
        return outcome.status;
      });
  switch (result) {
    case ReplaceResult::written:
      if (target.saves_knowledge_base) app.kb->modified = 0;
      if (note != nullptr) app.tk.note(note);
      return true;
    case ReplaceResult::cannot_open:
      report_cannot_open(app.tk, file_choice.name);
      return false;
    case ReplaceResult::cannot_write:
      app.tk.error("Cannot write file " + file_choice.name);
      return false;
  }
  return false;
}

// Reads the chosen file into a copy of the knowledge base, so that a
// malformed file changes nothing and the readers leave every field, the
// modified flag included, as reading in place would.
void read_from(App& app, const OpenKind& kind, const FileChoice& file_choice) {
  std::FILE* in = std::fopen(path_in(file_choice.dir, file_choice.name).c_str(), "r");
  if (in == nullptr) {
    report_cannot_open(app.tk, file_choice.name);
    return;
  }
  auto scratch = std::make_unique<KnowledgeBase>(*app.kb);
  const ReadResult result = kind.read(in, *scratch);
  if (!result.ok) {
    app.tk.error("Cannot read file " + file_choice.name + ": " + result.reason);
    return;
  }
  // Unsaved edits get their chance to be saved before a file replaces
  // them, whichever format it is in. The question leaves the flag 0, and
  // the knowledge base read keeps it so.
  if (app.kb->modified) {
    offer_to_save(app);
    scratch->modified = 0;
  }
  *app.kb = *scratch;
}

}  // namespace

int run_open_chooser(App& app, int kind) {
  const OpenKind* row = find_open_kind(app.open_kinds, kind);
  assert(row != nullptr && "run_open_chooser: unknown file kind");
  if (row == nullptr) return 0;
  FileChoice file_choice{app.tk.get_default_dir(), "", ""};
  const FileDialogResult result = app.tk.open_file_dlg(file_choice, row->prompt);
  if (accept_choice(app.tk, result, file_choice)) read_from(app, *row, file_choice);
  return 0;
}

int run_save_chooser(App& app, int kind) {
  const OutputTarget* row = find_target_of_kind(app.save_kinds, kind);
  assert(row != nullptr && "run_save_chooser: unknown file kind");
  if (row == nullptr) return 1;
  if (const char* refusal = row->refusal ? row->refusal(*app.kb) : nullptr) {
    app.tk.note(refusal);
    return 1;
  }
  FileChoice file_choice{app.tk.get_default_dir(), "", row->default_name};
  const FileDialogResult result = app.tk.save_file_dlg(file_choice, row->prompt);
  if (!accept_choice(app.tk, result, file_choice)) return 1;
  return save_to(app, *row, file_choice) ? 0 : 1;
}

}  // namespace nevra

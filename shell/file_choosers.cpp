#include "shell/file_choosers.h"

#include <cassert>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "files/replace_file.h"
#include "interop/design_text.h"
#include "shell/design_files.h"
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

// The file a choice names, made absolute so that Save still finds it after
// the current directory has changed.
std::string absolute_path(const FileChoice& file_choice) {
  std::error_code ec;
  const std::filesystem::path path(path_in(file_choice.dir, file_choice.name));
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path.string() : absolute.string();
}

// A knowledge base file was written: it is now the knowledge base's file,
// in the target's format, and the edits are saved.
void note_saved(App& app, const OutputTarget& target, const FileChoice& file_choice) {
  app.kb->modified = 0;
  app.kb_file = absolute_path(file_choice);
  app.kb_file_format = target.kind == kKnbKind ? FileFormat::knb : FileFormat::fuzzy_system;
  app.history.mark_saved();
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
      if (target.saves_knowledge_base) note_saved(app, target, file_choice);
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
  // A file that reads as a design of another tool is imported; fuzzy
  // system and KNB files never begin like one.
  const std::string path = path_in(file_choice.dir, file_choice.name);
  std::string text, reason;
  if (read_design_file(path, &text, &reason) && is_design_text(text)) {
    import_design(app, path, text);
    return;
  }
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
    if (!offer_to_save(app)) return;  // cancelled: the edits stay, unsaved
    scratch->modified = 0;
  }
  *app.kb = *scratch;
  app.kb_file = absolute_path(file_choice);
  app.kb_file_format = result.format;
  app.history.clear();
  app.imported_design.reset();  // a file read replaces what an import brought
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

void open_knowledge_base_file(App& app, const std::string& path) {
  const OpenKind* row = find_open_kind(app.open_kinds, kFuzzySystemKind);
  if (row == nullptr) return;
  const std::filesystem::path file(path);
  FileChoice file_choice{file.parent_path().string(), "", file.filename().string()};
  if (!file_choice.dir.empty()) app.tk.chg_dir(file_choice.dir);
  read_from(app, *row, file_choice);
}

int save_knowledge_base(App& app) {
  if (app.kb_file.empty()) return run_save_chooser(app, kFuzzySystemKind);
  const int kind = app.kb_file_format == FileFormat::knb ? kKnbKind : kFuzzySystemKind;
  const OutputTarget* row = find_target_of_kind(app.save_kinds, kind);
  assert(row != nullptr && "save_knowledge_base: no target for the file's format");
  if (row == nullptr) return 1;
  const std::filesystem::path file(app.kb_file);
  return save_to(app, *row, FileChoice{file.parent_path().string(), "", file.filename().string()})
             ? 0
             : 1;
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

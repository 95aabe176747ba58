/*
 * Moves designs between the knowledge base and the FIS, FCL and FLL text formats. Import parses
 * into a scratch knowledge base and changes the App only after that succeeded, then brings the
 * file name, undo history and stored original in line. Export asks for a file, converts the
 * knowledge base and writes the result through replace_file.
 */
#include "shell/design_files.h"

#include <filesystem>
#include <memory>

#include "files/replace_file.h"
#include "interop/design_export.h"
#include "interop/design_import.h"
#include "interop/original_design.h"
#include "shell/knowledge_base_lifecycle.h"
#include "toolkit/file_kinds.h"

namespace nevra {
namespace {

struct ExportKind {
  const char* type;
  DesignFormat format;
};

constexpr ExportKind kExportKinds[] = {
    {"fis", DesignFormat::fis}, {"fcl", DesignFormat::fcl}, {"fll", DesignFormat::fll}};
constexpr const char* kExportTypes = "fis;fcl;fll";
constexpr const char* kExportDefaultName = "save.fis";

// The format of the type the dialog left, else of the name's extension;
// FIS when neither says.
DesignFormat export_format(const FileChoice& choice) {
  const std::string extension = std::filesystem::path(choice.name).extension().string();
  for (const ExportKind& kind : kExportKinds)
    if (choice.type == kind.type) return kind.format;
  // Reached only when the dialog's type matches no entry: type fcl with the name save.fis still
  // gives FCL. The dot is added because extension() keeps it.
  for (const ExportKind& kind : kExportKinds)
    if (extension == std::string(".") + kind.type) return kind.format;
  return DesignFormat::fis;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The source's name with .nvb, absolute; empty when that file exists, so
// that Save never replaces a file the user did not name.
std::string imported_file_name(const std::string& path) {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(path, ec);
  if (ec) file = path;
  file.replace_extension(".nvb");
  // An empty name makes save_knowledge_base() open the save chooser instead of writing at once.
  // For room.fis the name is room.nvb in the same directory.
  return std::filesystem::exists(file, ec) ? std::string() : file.string();
}

}  // namespace

bool is_design_text(const std::string& text) { return detect_design_format(text).has_value(); }

void import_design(App& app, const std::string& path, const std::string& text) {
  const std::string name = std::filesystem::path(path).filename().string();
  auto scratch = std::make_unique<KnowledgeBase>();
  const ImportResult result = import_design_text(text, *scratch);
  std::string reason;
  std::shared_ptr<const OriginalDesign> original =
      result.ok ? OriginalDesign::load_text(text, &reason) : nullptr;
  if (!result.ok) {
    app.tk.error("Cannot import file " + name + ": " + result.reason);
    return;
  }
  if (app.kb->modified) offer_to_save(app);
  *app.kb = *scratch;
  // Set after the copy, which overwrites the flag along with everything else. The imported design
  // is not yet in any file of the program's own format.
  app.kb->modified = 1;
  app.kb_file = imported_file_name(path);
  app.kb_file_format = FileFormat::fuzzy_system;
  // The recorded steps belong to the knowledge base just replaced, so undoing one would bring back
  // parts of it.
  app.history.clear();
  app.imported_design = std::move(original);
  if (!result.report.exact())
    app.tk.note_details(name + ": the design was imported with changes.",
                        report_text(result.report));
}

int run_export_chooser(App& app) {
  FileChoice choice{app.tk.get_default_dir(), kExportTypes, kExportDefaultName};
  switch (app.tk.save_file_dlg(choice, "Export the knowledge base as")) {
    case FileDialogResult::failed:
      app.tk.error("Error getting file name.");
      return 1;
    case FileDialogResult::cancelled:
      return 1;
    case FileDialogResult::chosen:
      app.tk.chg_dir(choice.dir);
      break;
  }
  const ExportedDesign design = export_design(*app.kb, export_format(choice));
  const ReplaceResult written = replace_file(
      path_in(choice.dir, choice.name), [&](std::FILE* out) { return write_design(out, design); });
  if (written == ReplaceResult::cannot_open) {
    app.tk.error("Cannot open file " + choice.name);
    return 1;
  }
  if (written == ReplaceResult::cannot_write) {
    app.tk.error("Cannot write file " + choice.name);
    return 1;
  }
  // Shown only once the file is in place, so a failed write reports its error alone.
  if (!design.notes.empty())
    app.tk.note_details(choice.name + ": some parts cannot be written exactly in this format.",
                        joined(design.notes));
  return 0;
}

}  // namespace nevra

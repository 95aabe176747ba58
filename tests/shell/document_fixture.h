// A running task window with the real readers and writers and a copy of an
// example knowledge base in the scratch directory, for the tests of Save,
// the title and Undo/Redo.
#pragma once

#include <string>

#include "files/fuzzy_system_file.h"
#include "resources/menu_bar.h"
#include "shell_fixture.h"
#include "support/source_dir.h"
#include "toolkit/commit_change.h"

namespace nevra {

class DocumentTest : public ShellTest {
 protected:
  DocumentTest() {
    app.save_kinds = output_targets();
    app.open_kinds = standard_open_kinds();
  }

  // Copies examples/NAME into the scratch directory and opens it with Open.
  void open_example(const std::string& name) {
    write_file(dir.file(name), read_file(example_path(name)));
    tk.queue_open_file(FileDialogResult::chosen, dir.path(), name);
    tk.command(kCmdOpen);
    ASSERT_EQ(app.kb_file, dir.file(name)) << tk.transcript();
  }
  std::string title() { return tk.get_title(tk.task_window()); }

 public:
  // A whole knowledge base brought in from outside, as an import brings one.
  void import_without_rules() {
    KnowledgeBase imported = *app.kb;
    imported.num_rules = 0;
    commit_replacement(app, "Import", imported);
  }
  // The steps of the table below, as a user takes them.
  void rename_input_in_crisp_inputs(const std::string& name);
  void delete_first_rule();
  void store_input_mf_name(const std::string& name);
  void store_output_mf_name(const std::string& name);
  void rename_output_in_crisp_outputs(const std::string& name);
};

}  // namespace nevra

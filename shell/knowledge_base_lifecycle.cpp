#include "shell/knowledge_base_lifecycle.h"

#include <new>

#include "shell/file_choosers.h"
#include "toolkit/file_kinds.h"

namespace nevra {

bool allocate_knowledge_base(App& app) {
  // The input and the output records live in one block, so when it cannot
  // be had both are missing and both are reported.
  void* block = app.tk.mem_alloc(sizeof(KnowledgeBase));
  if (block == nullptr) {
    app.tk.error("xvt_malloc failed for struct In *Inputs");
    app.tk.error("xvt_malloc failed for struct Out *Outputs");
    return false;
  }
  app.kb = new (block) KnowledgeBase();
  return true;
}

void free_knowledge_base(App& app) {
  if (app.kb == nullptr) return;
  app.kb->~KnowledgeBase();
  app.tk.mem_free(app.kb);
  app.kb = nullptr;
}

bool offer_to_save(App& app) {
  constexpr int kSave = 0;
  constexpr int kCancel = 2;
  while (app.kb->modified) {
    const int answer =
        app.tk.ask("Save", "Discard", "Cancel",
                   "The fuzzy system has been modified. Do you want to save your changes?");
    if (answer == kCancel) return false;
    if (answer != kSave) break;
    if (save_knowledge_base(app) == 0) break;
  }
  app.kb->modified = 0;
  return true;
}

bool clear_knowledge_base(App& app) {
  if (!offer_to_save(app)) return false;
  app.kb->clear();
  app.kb_file.clear();
  app.history.clear();
  app.imported_design.reset();
  return true;
}

}  // namespace nevra

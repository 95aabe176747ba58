/*
 * Both entry points run through commit, which copies the knowledge base, applies the change,
 * records the two states and then notifies the task window.
 */
#include "toolkit/commit_change.h"

#include <memory>
#include <utility>

namespace nevra {
namespace {

void commit(App& app, std::string name, const std::function<void(KnowledgeBase&)>& change,
            bool leaves_its_file) {
  const auto before = std::make_unique<KnowledgeBase>(*app.kb);
  change(*app.kb);
  app.kb->modified = 1;
  app.history.record(std::move(name), *before, *app.kb);
  if (leaves_its_file) app.kb_file.clear();
  // Called last, so the callback already finds the step recorded and kb_file settled.
  if (app.show_knowledge_base_state) app.show_knowledge_base_state();
}

}  // namespace

void commit_change(App& app, std::string name, const std::function<void(KnowledgeBase&)>& change) {
  commit(app, std::move(name), change, false);
}

void commit_replacement(App& app, std::string name, const KnowledgeBase& replacement) {
  // Capturing by reference is enough, because commit runs the change before it returns.
  commit(
      app, std::move(name), [&replacement](KnowledgeBase& kb) { kb = replacement; }, true);
}

}  // namespace nevra

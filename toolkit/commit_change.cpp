#include "toolkit/commit_change.h"

#include <memory>
#include <utility>

namespace nevra {

void commit_change(App& app, std::string name, const std::function<void(KnowledgeBase&)>& change) {
  const auto before = std::make_unique<KnowledgeBase>(*app.kb);
  change(*app.kb);
  app.kb->modified = 1;
  app.history.record(std::move(name), *before, *app.kb);
  if (app.show_knowledge_base_state) app.show_knowledge_base_state();
}

}  // namespace nevra

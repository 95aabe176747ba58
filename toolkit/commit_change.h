// The one way editors and views change the program's knowledge base so
// that the change can be undone.
#pragma once

#include <functional>
#include <string>

#include "toolkit/app.h"

namespace nevra {

// Applies `change` to *app.kb as one step of the undo history named `name`
// (the Edit menu then offers "Undo NAME"), sets the modified flag, and lets
// the task window show the new state. The step holds the knowledge base
// before and after `change`, so Undo restores exactly what was there.
void commit_change(App& app, std::string name, const std::function<void(KnowledgeBase&)>& change);

}  // namespace nevra

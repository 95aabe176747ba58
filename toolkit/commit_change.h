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

// Replaces the whole knowledge base by `replacement` (a design brought in
// from another tool) as one step named `name`, as commit_change does. The
// knowledge base then belongs to no file, so Save asks for one rather than
// overwriting the file it came from.
void commit_replacement(App& app, std::string name, const KnowledgeBase& replacement);

}  // namespace nevra

// Placeholder: the menu bar table is filled in with the task window.
#include "resources/resource.h"

namespace nevra {
std::span<const MenuDef> menu_bar() { return {}; }
}  // namespace nevra

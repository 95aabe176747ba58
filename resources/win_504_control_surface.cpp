// Placeholder: the controls of this resource are filled in with its dialog.
#include "resources/resource_list.h"

namespace nevra {

const ResourceDef kWin504 = {504, "WIN_504", ResourceKind::window, "Control Surface", 5, 5, 280, 200, 2, {}};

}  // namespace nevra

// Placeholder: the controls of this resource are filled in with its dialog.
#include "resources/resource_list.h"

namespace nevra {

const ResourceDef kWin503 = {503, "WIN_503", ResourceKind::window, "Fuzzy Logic Evaluator", 5, 5, 280, 200, 2, {}};

}  // namespace nevra

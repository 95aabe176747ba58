// Placeholder: the controls of this resource are filled in with its dialog.
#include "resources/resource_list.h"

namespace nevra {

const ResourceDef kWin501 = {501, "WIN_501", ResourceKind::window, "Edit Input Membership Functions", 5, 20, 270, 200, 2, {}};

}  // namespace nevra
namespace nevra {
const ResourceDef kWin502 = {502, "WIN_502", ResourceKind::window, "Edit Output Membership Functions", 10, 20, 270, 200, 2, {}};
}  // namespace nevra

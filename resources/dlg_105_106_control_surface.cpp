// Placeholder: the controls of this resource are filled in with its dialog.
#include "resources/resource_list.h"

namespace nevra {

const ResourceDef kDlg105 = {105, "DLG_105", ResourceKind::dialog, "Control Surface Axes", 35, 35, 100, 100, 2, {}};

}  // namespace nevra
namespace nevra {
const ResourceDef kDlg106 = {106, "DLG_106", ResourceKind::dialog, "Control Surface Constant", 35, 35, 100, 100, 2, {}};
}  // namespace nevra

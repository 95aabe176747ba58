// Placeholder: the controls of this resource are filled in with its dialog.
#include "resources/resource_list.h"

namespace nevra {

const ResourceDef kDlg103 = {103, "DLG_103", ResourceKind::dialog, "Edit Rules", 35, 35, 148, 104, 2, {}};

}  // namespace nevra
namespace nevra {
const ResourceDef kDlg104 = {104, "DLG_104", ResourceKind::dialog, "Add Rule", 35, 35, 184, 96, 2, {}};
}  // namespace nevra

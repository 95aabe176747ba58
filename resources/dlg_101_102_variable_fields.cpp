// Placeholder: the controls of this resource are filled in with its dialog.
#include "resources/resource_list.h"

namespace nevra {

const ResourceDef kDlg101 = {101, "DLG_101", ResourceKind::dialog, "Edit Input Fields", 35, 35, 150, 120, 2, {}};

}  // namespace nevra
namespace nevra {
const ResourceDef kDlg102 = {102, "DLG_102", ResourceKind::dialog, "Edit Output Fields", 35, 35, 150, 120, 2, {}};
}  // namespace nevra

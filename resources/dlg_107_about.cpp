// Placeholder: the controls of this resource are filled in with its dialog.
#include "resources/resource_list.h"

namespace nevra {

const ResourceDef kDlg107 = {107, "DLG_107", ResourceKind::dialog, "About NEVRA", 50, 50, 200, 128, 2, {}};

}  // namespace nevra

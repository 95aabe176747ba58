#pragma once

#include "app/app.h"

namespace nevra {

// The control surface: the axes dialog (DLG_105), the constant dialogs (DLG_106) and the surface window (WIN_504).
void open_control_surface(App& app);

}  // namespace nevra

// The definitions behind find_resource(), one per file.
#pragma once

#include "resources/resource.h"

namespace nevra {

extern const ResourceDef kDlg101;  // Edit Input Fields
extern const ResourceDef kDlg102;  // Edit Output Fields
extern const ResourceDef kDlg103;  // Edit Rules
extern const ResourceDef kDlg104;  // Add Rule
extern const ResourceDef kDlg105;  // Control Surface Axes
extern const ResourceDef kDlg106;  // Control Surface Constant
extern const ResourceDef kDlg107;  // About NEVRA
extern const ResourceDef kWin501;  // Edit Input Membership Functions
extern const ResourceDef kWin502;  // Edit Output Membership Functions
extern const ResourceDef kWin503;  // Fuzzy Logic Evaluator
extern const ResourceDef kWin504;  // Control Surface
extern const ResourceDef kWin520;  // Fidelity Report
extern const ResourceDef kDlg115;  // Control Surface 2-D
extern const ResourceDef kWin515;  // Control Surface 2-D heat map
extern const ResourceDef kWin509;  // Simulation

}  // namespace nevra

// The command ids of the menu bar 1064 (the items of menu_bar()).
#pragma once

#include "resources/resource.h"

namespace nevra {

// File
constexpr int kCmdNew = 1069;
constexpr int kCmdOpen = 1070;
constexpr int kCmdSaveAs = 1071;
constexpr int kCmdClose = 1072;
constexpr int kCmdCreateTextFile = 1074;
constexpr int kCmdQuit = 1076;
constexpr int kCmdAbout = 1092;
// Ids do not set the display order: the File menu shows this item between kCmdOpen (1070) and
// kCmdSaveAs (1071). A new command needs only a value that no other command uses.
constexpr int kCmdSave = 1110;
constexpr int kCmdExport = 1113;
// Edit
constexpr int kCmdUndo = 1111;
constexpr int kCmdRedo = 1112;
constexpr int kCmdCrispInputs = 1077;
constexpr int kCmdInputMfs = 1078;
constexpr int kCmdCrispOutputs = 1080;
constexpr int kCmdOutputMfs = 1081;
constexpr int kCmdRules = 1083;
// Evaluate
constexpr int kCmdEvaluator = 1084;
constexpr int kCmdControlSurface = 1085;
constexpr int kCmdFidelityReport = 1130;
constexpr int kCmdControlSurface2D = 1115;
constexpr int kCmdSimulate = 1099;
// Generate Code
constexpr int kCmdVarda = 1086;
constexpr int kCmdTolma = 1087;
constexpr int kCmdSerin = 1088;
constexpr int kCmdKadex = 1089;
constexpr int kCmdAnsiC = 1090;
// The six generator ids run from 1086 to 1091 without a gap. The next value, 1092, is already
// kCmdAbout, so another generator cannot simply continue the run.
constexpr int kCmdTemplate = 1091;

}  // namespace nevra

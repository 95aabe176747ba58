// The menu bar 1064 of the task window, in display order. Item ids are the
// command ids that do_MENU_BAR_2 dispatches; a separator has id 0.
#include "resources/menu_bar.h"

namespace nevra {
namespace {

// Shared by the menus that need a dividing line. Code that walks the items must test for id 0
// before it uses text, which is null here.
constexpr MenuItemDef kSeparator = {0, nullptr, nullptr};

// clang-format off
constexpr MenuItemDef kFileItems[] = {
    {kCmdNew,            "&New",                   "Alt+N"},
    {kCmdOpen,           "&Open ...",              "Alt+O"},
    {kCmdSave,           "Sa&ve",                  "Ctrl+S"},
    {kCmdSaveAs,         "&Save As ...",           "Alt+S"},
    {kCmdExport,         "&Export ...",            nullptr},
    {kCmdClose,          "&Close",                 "Alt+W"},
    kSeparator,
    {kCmdCreateTextFile, "Crea&te Text File ...",  "Alt+T"},
    kSeparator,
    {kCmdQuit,           "&Quit",                  "Alt+Q"},
    kSeparator,
    {kCmdAbout,          "About NEVRA ...",        nullptr},
};

// The & marks the letter after it as the mnemonic. Within this menu the letters must stay
// distinct; U, D, I, O and R are taken.
constexpr MenuItemDef kEditItems[] = {
    {kCmdUndo,           "&Undo",                            "Ctrl+Z"},
    {kCmdRedo,           "Re&do",                            "Ctrl+Shift+Z"},
    kSeparator,
    {kCmdCrispInputs,    "Cr&isp Inputs ...",                nullptr},
    {kCmdInputMfs,       "Input Membership Functions ...",   nullptr},
    kSeparator,
    {kCmdCrispOutputs,   "Crisp &Outputs ...",               nullptr},
    {kCmdOutputMfs,      "Output Membership Functions ...",  nullptr},
    kSeparator,
    {kCmdRules,          "&Rules ...",                       nullptr},
};

// Position in the table sets the display order, not the id: the 2-D surface (1115) stands before
// the fidelity report (1130), and Simulate (1099) comes last. F, C, 2, R and S are the mnemonics
// in use.
constexpr MenuItemDef kEvaluateItems[] = {
    {kCmdEvaluator,      "&Fuzzy Logic Evaluator ...",  nullptr},
    {kCmdControlSurface, "&Control Surface ...",        nullptr},
    {kCmdControlSurface2D, "Control Surface &2-D ...",  nullptr},
    {kCmdFidelityReport, "Fidelity &Report ...",        nullptr},
    {kCmdSimulate,       "&Simulate...",                nullptr},
};

// These items have neither a mnemonic nor a shortcut, so the shortcut pointer is null in each row
// and must be checked before it is read as a string.
constexpr MenuItemDef kGenerateItems[] = {
    {kCmdVarda,          "VARDA ...",     nullptr},
    {kCmdTolma,          "TOLMA ...",     nullptr},
    {kCmdSerin,          "SERIN ...",     nullptr},
    {kCmdKadex,          "KADEX ...",     nullptr},
    {kCmdAnsiC,          "ANSI C ...",    nullptr},
    {kCmdTemplate,       "Template ...",  nullptr},
};

// Each span takes its length from its array, so a new item needs no count changed here. "Evaluate"
// uses V as its mnemonic, since E already belongs to "Edit".
constexpr MenuDef kMenus[] = {
    {"&File",          kFileItems},
    {"&Edit",          kEditItems},
    {"E&valuate",      kEvaluateItems},
    {"&Generate Code", kGenerateItems},
};
// clang-format on

}  // namespace

// The view refers to static storage, so it stays valid for the whole run and the caller has
// nothing to free.
std::span<const MenuDef> menu_bar() { return kMenus; }

}  // namespace nevra

// Dialogs, windows and the menu bar as data. Both toolkit backends build
// their widgets from these tables; handlers name controls by the constants
// of the per-resource headers. Positions and sizes are in layout units of
// two window pixels.
#pragma once

#include <span>

namespace nevra {

enum class ControlKind {
  push_button,
  static_text,
  edit_field,
  list_button,  // a drop-down list
  list_box,
  hscroll,  // a horizontal scroll bar
};

enum class TextAlign { left, center };

struct ControlDef {
  int id;
  ControlKind kind;
  int x, y, width, height;
  const char* text;  // resource text; "" for none
  bool is_default = false;
  TextAlign align = TextAlign::left;
};

enum class ResourceKind { dialog, window };

struct ResourceDef {
  int id;            // 101..107, 501..504
  const char* name;  // "DLG_101", "WIN_501", ...
  ResourceKind kind;
  const char* caption;
  int x, y, width, height;  // placement and size of the client area
  int font;                 // always 2: the one fixed font
  std::span<const ControlDef> controls;
};

// The resource with this id, or nullptr.
const ResourceDef* find_resource(int id);

// Every resource, in id order.
std::span<const ResourceDef* const> all_resources();

// The menu bar.
struct MenuItemDef {
  int id;                // 0 for a separator
  const char* text;      // with its & mnemonic; nullptr for a separator
  const char* shortcut;  // "Alt+N", or nullptr
};

struct MenuDef {
  const char* title;  // with its & mnemonic
  std::span<const MenuItemDef> items;
};

constexpr int kMenuBarId = 1064;
std::span<const MenuDef> menu_bar();

}  // namespace nevra

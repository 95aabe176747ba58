/*
 * Gathers the separate resource definitions into one table of pointers, which all_resources()
 * exposes as a view and find_resource() searches by id.
 */
#include "resources/resource_list.h"

namespace nevra {
namespace {

// A new resource must be added here as well as in resource_list.h, or neither function will see
// it.
const ResourceDef* const kAll[] = {
    &kDlg101, &kDlg102, &kDlg103, &kDlg104, &kDlg105, &kDlg106, &kDlg107, &kWin501,
    &kWin502, &kWin503, &kWin504, &kWin520, &kDlg115, &kWin515, &kWin509,
};

}  // namespace

std::span<const ResourceDef* const> all_resources() { return kAll; }

const ResourceDef* find_resource(int id) {
  // A linear scan that returns the first match, so ids must be unique across dialogs and windows.
  for (const ResourceDef* r : kAll)
    if (r->id == id) return r;
  return nullptr;
}

}  // namespace nevra

// The resource tables: every resource is found by its id, and control ids
// are unique within a resource.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "resources/dlg_107_about.h"
#include "resources/resource.h"

namespace nevra {
namespace {

TEST(Resources, EachIsFoundByItsIdAndNamedAfterIt) {
  ASSERT_FALSE(all_resources().empty());
  for (const ResourceDef* res : all_resources()) {
    SCOPED_TRACE(res->name);
    // Compares addresses, so if two resources shared an id, the lookup would return the same one
    // for both and the other would fail here.
    EXPECT_EQ(find_resource(res->id), res);
    const std::string prefix = res->kind == ResourceKind::dialog ? "DLG_" : "WIN_";
    EXPECT_EQ(res->name, prefix + std::to_string(res->id));
  }
  EXPECT_EQ(find_resource(999), nullptr);
}

TEST(Resources, ControlIdsAreUniqueWithinEachResource) {
  for (const ResourceDef* res : all_resources()) {
    // The set starts empty for each resource, so two dialogs may use the same control id; insert
    // reports false for a repeat within one.
    std::set<int> ids;
    for (const ControlDef& control : res->controls)
      EXPECT_TRUE(ids.insert(control.id).second) << res->name << " repeats control " << control.id;
  }
}

TEST(Resources, MenuIdsAreUniqueAndSeparatorsHaveNoText) {
  std::set<int> ids;
  for (const MenuDef& menu : menu_bar())
    for (const MenuItemDef& item : menu.items) {
      // Separators share id 0, so they are skipped before the uniqueness check, which a second
      // separator would otherwise fail.
      if (item.id == 0) {
        EXPECT_EQ(item.text, nullptr);
        continue;
      }
      EXPECT_TRUE(ids.insert(item.id).second) << "menu id " << item.id << " repeats";
    }
  // Counts the distinct nonzero ids over all menus, so adding or removing a menu command changes
  // this number.
  EXPECT_EQ(ids.size(), 27u);
}

TEST(Resources, TheAboutBoxNamesTheProductAndVersion) {
  const ResourceDef* about = find_resource(kAboutDlgId);
  ASSERT_NE(about, nullptr);
  EXPECT_STREQ(about->caption, "About NEVRA");
  std::map<int, const ControlDef*> by_id;
  for (const ControlDef& control : about->controls) by_id[control.id] = &control;
  // The map merges repeated ids, so 10 means ten distinct controls. The at() calls below throw,
  // and so fail the test, if a named id is absent.
  ASSERT_EQ(by_id.size(), 10u);
  EXPECT_STREQ(by_id.at(kAboutProduct)->text, "NEVRA");
  EXPECT_STREQ(by_id.at(kAboutVersion)->text, "Version 1.02");
  EXPECT_EQ(by_id.at(kAboutOk)->kind, ControlKind::push_button);
  EXPECT_TRUE(by_id.at(kAboutOk)->is_default);
}

}  // namespace
}  // namespace nevra

// The resource tables of the editor dialogs: every control the handlers
// name is there with the right kind, no id is used twice, and every
// control lies inside its dialog.
#include <gtest/gtest.h>

#include <set>

#include "resources/dlg_101_102_variable_fields.h"
#include "resources/dlg_103_104_rules.h"
#include "resources/resource.h"

namespace nevra {
namespace {

using K = ControlKind;

// One row of a dialog's expected table. Only the id and kind are pinned here; position, size and
// text may change without touching the tables.
struct Expected {
  int id;
  ControlKind kind;
};

// Finds a control by linear search and returns a pointer into the resource itself, or nullptr when
// no control has the id. Callers that dereference the result directly rely on the id having been
// checked first.
const ControlDef* control(const ResourceDef& res, int id) {
  for (const ControlDef& c : res.controls)
    if (c.id == id) return &c;
  return nullptr;
}

// Compares one dialog with its table in both directions. An ASSERT that fails leaves only this
// helper, so the calling test goes on with its next dialog.
void expect_controls(int res_id, std::initializer_list<Expected> expected) {
  const ResourceDef* res = find_resource(res_id);
  ASSERT_NE(res, nullptr) << res_id;
  std::set<int> ids;
  for (const ControlDef& c : res->controls) {
    // insert() reports false for an id already in the set, so a repeated id fails here, and the
    // size of the set is afterwards the number of distinct ids.
    EXPECT_TRUE(ids.insert(c.id).second) << res->name << ": id " << c.id << " twice";
    // A drop-down list is checked with its closed height of one line.
    const int height = c.kind == K::list_button ? 12 : c.height;
    EXPECT_GE(c.x, 0) << res->name << ":" << c.id;
    // Touching the right or bottom edge is allowed: x 100 with width 50 fits a dialog 150 wide.
    EXPECT_LE(c.x + c.width, res->width) << res->name << ":" << c.id;
    EXPECT_LE(c.y + height, res->height) << res->name << ":" << c.id;
  }
  // Equal counts here, with every expected id found below, leave no room for a control that the
  // table does not list.
  EXPECT_EQ(ids.size(), expected.size()) << res->name;
  for (const Expected& e : expected) {
    const ControlDef* c = control(*res, e.id);
    ASSERT_NE(c, nullptr) << res->name << ": no control " << e.id;
    EXPECT_EQ(c->kind, e.kind) << res->name << ":" << e.id;
  }
  int defaults = 0;
  // is_default counts as 0 or 1, so the sum is the number of default buttons. Exactly one is
  // wanted, and the line after the check requires it to be the control with id 1.
  for (const ControlDef& c : res->controls) defaults += c.is_default;
  EXPECT_EQ(defaults, 1) << res->name;
  EXPECT_TRUE(control(*res, 1)->is_default) << res->name;
}

TEST(EditorResources, VariableFieldsDialogsHaveTheirControls) {
  using namespace variable_fields;
  // Both dialogs use the same ids, so one table serves for the two.
  for (int res_id : {101, 102})
    expect_controls(res_id, {{kOk, K::push_button},
                             {kCancel, K::push_button},
                             {kEditLabel, K::static_text},
                             {kNameLabel, K::static_text},
                             {kMinLabel, K::static_text},
                             {kMaxLabel, K::static_text},
                             {kUnitsLabel, K::static_text},
                             {kSelector, K::list_button},
                             {kName, K::edit_field},
                             {kMin, K::edit_field},
                             {kMax, K::edit_field},
                             {kUnits, K::edit_field},
                             {kDelete, K::push_button},
                             {kAdd, K::push_button},
                             {kMfCountLabel, K::static_text},
                             {kMfCount, K::list_button}});
  // The ids and kinds are the same in both dialogs, so only the button texts would show that the
  // input and output resources had been swapped.
  EXPECT_STREQ(control(*find_resource(102), kAdd)->text, "Add Output");
  EXPECT_STREQ(control(*find_resource(101), kDelete)->text, "Delete Input");
}

TEST(EditorResources, RuleDialogsHaveTheirControls) {
  expect_controls(103, {{edit_rules::kOk, K::push_button},
                        {edit_rules::kCancel, K::push_button},
                        {edit_rules::kDeleteRule, K::push_button},
                        {edit_rules::kAddRule, K::push_button},
                        {edit_rules::kRuleList, K::list_box}});
  // The two list buttons choose the variable and the membership function of a term; the rule built
  // so far is shown in the list box.
  expect_controls(104, {{add_rule::kOk, K::push_button},
                        {add_rule::kCancel, K::push_button},
                        {add_rule::kAnd, K::push_button},
                        {add_rule::kThen, K::push_button},
                        {add_rule::kRuleLines, K::list_box},
                        {add_rule::kConnective, K::static_text},
                        {add_rule::kIsLabel, K::static_text},
                        {add_rule::kVariable, K::list_button},
                        {add_rule::kMf, K::list_button}});
}

}  // namespace
}  // namespace nevra

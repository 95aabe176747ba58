/*
 * Checks how the text of a plant file becomes a PlantFile, and which reason comes back when it
 * does not. The tests share one valid tank description, which is parsed as it stands, with
 * optional keys removed, or with one defect put in by a function from a table. A refusal shows as
 * an empty plant and a text in reason, and the tests look for a part of that text. The last test
 * goes through read_plant_file with files in a temporary directory, for the size limit and the
 * errors of the file system.
 */
#include "simulation/plant_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"

namespace nevra {
namespace {

using Json = nlohmann::ordered_json;

// Several checks below depend on details of this text: the derivatives stand in the opposite order
// to the states, record names the second state, and the input rate is a bare number instead of an
// expression.
const char* const kTank = R"({
  "dt": 0.1, "steps": 600, "method": "euler",
  "parameters": {"area": 2.0, "k_out": 0.4},
  "state": {"level": 20.0, "valve_pos": 0.0},
  "setpoint": "t < 30 ? 50 : 70",
  "controller_inputs": {"level_error": "level - setpoint", "rate": 0},
  "derivatives": {"valve_pos": "valve", "level": "(valve_pos - k_out * sqrt(level)) / area"},
  "record": ["valve_pos"]
})";

TEST(PlantFile, ReadsEveryPartInFileOrder) {
  const PlantResult result = parse_plant(kTank);
  // This has to be an assertion that ends the test, because the next line dereferences plant.
  ASSERT_TRUE(result.plant) << result.reason;
  const PlantFile& plant = *result.plant;
  EXPECT_EQ(plant.dt, 0.1);
  EXPECT_EQ(plant.steps, 600);
  EXPECT_EQ(plant.method, IntegrationMethod::euler);
  ASSERT_EQ(plant.parameters.size(), 2u);
  EXPECT_EQ(plant.parameters[1].name, "k_out");
  EXPECT_EQ(plant.parameters[1].value, 0.4);
  ASSERT_EQ(plant.states.size(), 2u);
  EXPECT_EQ(plant.states[0].name, "level");
  EXPECT_EQ(plant.states[0].value, 20.0);
  EXPECT_EQ(plant.setpoint, "t < 30 ? 50 : 70");
  ASSERT_EQ(plant.controller_inputs.size(), 2u);
  EXPECT_EQ(plant.controller_inputs[0].name, "level_error");
  EXPECT_EQ(plant.controller_inputs[1].text, "0");  // a number stands for itself
  // Derivatives follow the states, whatever their order in the file.
  EXPECT_EQ(plant.derivatives,
            (std::vector<std::string>{"(valve_pos - k_out * sqrt(level)) / area", "valve"}));
  // Recorded states are held as indices into states: level is 0, so valve_pos gives 1.
  EXPECT_EQ(plant.record, std::vector<int>{1});
}

TEST(PlantFile, DefaultsMethodParametersAndRecord) {
  // Json is the ordered variant, so dump() writes the keys in the order of kTank and not sorted by
  // name.
  Json file = Json::parse(kTank);
  file.erase("method");
  file.erase("parameters");
  file.erase("record");
  const PlantResult result = parse_plant(file.dump());
  ASSERT_TRUE(result.plant) << result.reason;
  EXPECT_EQ(result.plant->method, IntegrationMethod::rk4);
  EXPECT_TRUE(result.plant->parameters.empty());
  // Without a record list both states are recorded, in file order.
  EXPECT_EQ(result.plant->record, (std::vector<int>{0, 1}));
}

// One way to spoil kTank: change edits the parsed document in place, reason is a part of the
// message that must result, and what labels a failing row.
struct Malformed {
  const char* what;
  std::function<void(Json&)> change;
  const char* reason;
};

TEST(PlantFile, RefusesMalformedFilesWithTheReason) {
  // Two rows turn on number ranges. The huge step count is 2^64 - 1, yet the message names
  // 1000001, one past the limit. With dt = 1e308 each value passes alone, but 600 steps of it
  // exceed the largest double, about 1.8e308.
  const Malformed cases[] = {
      {"dt missing", [](Json& f) { f.erase("dt"); }, "missing key \"dt\""},
      {"dt zero", [](Json& f) { f["dt"] = 0; }, "dt: must be above 0"},
      {"dt text", [](Json& f) { f["dt"] = "0.1"; }, "dt: expected a number"},
      {"steps fraction", [](Json& f) { f["steps"] = 1.5; }, "steps: expected a whole number"},
      {"steps zero", [](Json& f) { f["steps"] = 0; }, "steps: 0 is not in 1..1000000"},
      {"steps huge", [](Json& f) { f["steps"] = 18446744073709551615ull; },
       "steps: 1000001 is not in 1..1000000"},
      {"no finite end", [](Json& f) { f["dt"] = 1e308; }, "dt x steps: not a finite time"},
      {"method", [](Json& f) { f["method"] = "rk45"; }, "method: expected \"euler\" or \"rk4\""},
      {"unknown key", [](Json& f) { f["derivative"] = Json::object(); },
       "unknown key \"derivative\""},
      {"state not object", [](Json& f) { f["state"] = Json::array(); },
       "state: expected an object"},
      {"no states",
       [](Json& f) {
         // The derivatives and the record list go as well, since they name states that no longer
         // exist; the empty state object is then the only defect.
         f["state"] = Json::object();
         f["derivatives"] = Json::object();
         f.erase("record");
       },
       "state: no states"},
      {"state value", [](Json& f) { f["state"]["level"] = nullptr; },
       "state.level: expected a number"},
      {"bad name", [](Json& f) { f["parameters"]["k-out"] = 1; },
       "parameter \"k-out\": a name is a letter or _"},
      {"digit first", [](Json& f) { f["parameters"]["2x"] = 1; }, "parameter \"2x\": a name is"},
      {"long name", [](Json& f) { f["parameters"][std::string(65, 'p')] = 1; },
       "longer than 64 characters"},
      {"setpoint missing", [](Json& f) { f.erase("setpoint"); }, "missing key \"setpoint\""},
      {"setpoint empty", [](Json& f) { f["setpoint"] = " "; }, "setpoint: empty expression"},
      {"setpoint list", [](Json& f) { f["setpoint"] = Json::array(); },
       "setpoint: expected an expression"},
      {"long expression", [](Json& f) { f["setpoint"] = std::string(4097, '1'); },
       "setpoint: expression longer than 4096 characters"},
      {"no derivative", [](Json& f) { f["derivatives"].erase("level"); },
       "derivatives: no derivative for state \"level\""},
      {"derivative of a non-state", [](Json& f) { f["derivatives"]["area"] = "1"; },
       "derivatives: \"area\" is not a state"},
      {"record unknown", [](Json& f) { f["record"] = {"height"}; },
       "record: \"height\" is not a state"},
      {"record twice",
       [](Json& f) {
         f["record"] = {"level", "level"};
       },
       "record: \"level\" is named twice"},
      {"record empty", [](Json& f) { f["record"] = Json::array(); },
       "record: expected a list of state names"},
      {"too many recorded values",
       [](Json& f) {
         // Five states over 1000000 steps make 5000000 values, above the limit of 4000000, while
         // the step count itself is still allowed.
         f["steps"] = 1000000;
         f["record"] = {"level", "valve_pos", "level_2", "level_3", "level_4"};
         // Each added name needs both a state and a derivative, or the file would have another
         // defect that could be reported instead.
         for (const char* s : {"level_2", "level_3", "level_4"}) {
           f["state"][s] = 0;
           f["derivatives"][s] = "0";
         }
       },
       "steps x recorded states: more than 4000000 values"},
      {"not an object", [](Json& f) { f = Json::array(); }, "expected a JSON object"},
  };
  for (const Malformed& c : cases) {
    // Parsing again for each row keeps the changes of one row out of the next.
    Json file = Json::parse(kTank);
    c.change(file);
    const PlantResult result = parse_plant(file.dump());
    EXPECT_FALSE(result.plant) << c.what;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos)
        << c.what << ": reason \"" << result.reason << "\"";
  }
}

TEST(PlantFile, ReportsWhereTheJsonIsBroken) {
  const PlantResult result = parse_plant("{\n  \"dt\": 0.1,\n  \"steps\": }");
  EXPECT_FALSE(result.plant);
  EXPECT_NE(result.reason.find("line 3"), std::string::npos) << result.reason;
}

TEST(PlantFile, RefusesFilesTooLargeOrUnreadable) {
  const std::string dir = testing::make_temp_dir();
  // One byte above the limit. Blanks are not valid JSON either, so it is the words "larger than"
  // that show the size check refused the file.
  testing::write_file(dir + "/big.json", std::string(kMaxPlantFileBytes + 1, ' '));
  EXPECT_NE(read_plant_file(dir + "/big.json").reason.find("larger than"), std::string::npos);
  EXPECT_NE(read_plant_file(dir + "/none.json").reason.find("No such file"), std::string::npos);
  // On Linux a directory can be opened for reading and fails only at the read, so checking the
  // open alone would not catch it.
  EXPECT_FALSE(read_plant_file(dir).plant);  // a directory
  testing::write_file(dir + "/tank.json", kTank);
  EXPECT_TRUE(read_plant_file(dir + "/tank.json").plant);
}

}  // namespace
}  // namespace nevra

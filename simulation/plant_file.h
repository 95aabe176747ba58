// A plant described by its equations, as read from a plant file: a JSON
// object with the step, the integration method, named parameters and
// states, and the expressions for the setpoint, the controller inputs and
// the state derivatives.
//
//   {"dt": 0.1, "steps": 600, "method": "rk4",
//    "parameters": {"area": 2.0},
//    "state": {"level": 20.0},
//    "setpoint": "t < 30 ? 50 : 70",
//    "controller_inputs": {"level_error": "level - setpoint"},
//    "derivatives": {"level": "(valve - 0.4 * sqrt(max(level, 0))) / area"},
//    "record": ["level"]}
//
// Reading checks the file's shape and its bounds; whether the expressions
// parse and name known symbols is checked when they are compiled
// (plant_equations.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nevra {

enum class IntegrationMethod { euler, rk4 };

struct NamedValue {
  std::string name;
  double value;
};

struct NamedExpression {
  std::string name;
  std::string text;
};

struct PlantFile {
  double dt = 0;
  int steps = 0;
  IntegrationMethod method = IntegrationMethod::rk4;
  std::vector<NamedValue> parameters;              // in file order
  std::vector<NamedValue> states;                  // initial values, in file order
  std::string setpoint;                            // names parameters, t and dt only
  std::vector<NamedExpression> controller_inputs;  // in file order
  std::vector<std::string> derivatives;            // one per state, in the order of states
  std::vector<int> record;                         // indexes into states
};

// Bounds that keep a hostile file from taking the machine: the file's size,
// the number of steps, states and parameters, an expression's length, and
// the recorded values per run (steps x recorded states).
constexpr std::size_t kMaxPlantFileBytes = 1 << 20;
constexpr int kMaxSteps = 1'000'000;
constexpr int kMaxStates = 64;
constexpr int kMaxParameters = 256;
constexpr std::size_t kMaxExpressionLength = 4096;
constexpr std::size_t kMaxNameLength = 64;
constexpr long long kMaxRecordedValues = 4'000'000;

struct PlantResult {
  std::optional<PlantFile> plant;  // set on success
  std::string reason;              // why the file was refused, else empty
};

// Parses the text of a plant file. The reason names the key or expression
// that is wrong ("derivatives: no derivative for state \"level\"").
// "method" defaults to rk4, "parameters" to none, "record" to every state.
PlantResult parse_plant(std::string_view text);

// Reads and parses the file at `path`; a file that cannot be read, or is
// larger than kMaxPlantFileBytes, is refused with the reason.
PlantResult read_plant_file(const std::string& path);

}  // namespace nevra

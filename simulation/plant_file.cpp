/*
 * Turns the text of a plant file into a checked PlantFile, or into a reason for refusing it.
 * Control runs from the file's bytes to parsed JSON and then through read_plant, which calls one
 * reader per key. The first thing found wrong throws a Refusal, which parse_plant catches and
 * hands back as the result's reason. States are read before the derivatives and the record list,
 * since both are resolved to indexes into them. The ordered JSON type keeps keys as they stand in
 * the file, and the parameter, state and input lists inherit that order.
 */
#include "simulation/plant_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace nevra {
namespace {

using Json = nlohmann::ordered_json;

// Thrown inside this file only, to leave parsing with the reason.
struct Refusal {
  std::string reason;
};

// Never returning lets a function with a result, such as read_method, end in a refusal without a
// return statement.
[[noreturn]] void refuse(std::string reason) { throw Refusal{std::move(reason)}; }

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A key that read_plant learns to read must be added here too, or check_keys refuses the file
// before it is reached.
constexpr const char* kKeys[] = {
    "dt",          "steps", "method", "parameters", "state", "setpoint", "controller_inputs",
    "derivatives", "record"};

// Without this check a misspelt optional key, say "recrod" for "record", would go unnoticed and
// the default would apply.
void check_keys(const Json& file) {
  for (const auto& [key, value] : file.items()) {
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      refuse("unknown key " + in_quotes(key));
  }
}

// The reference points into `file`, so it must not outlive it.
const Json& required(const Json& file, const char* key) {
  const auto found = file.find(key);
  if (found == file.end()) refuse(std::string("missing key ") + in_quotes(key));
  return *found;
}

const Json& object_at(const Json& file, const char* key) {
  const Json& value = required(file, key);
  if (!value.is_object()) refuse(std::string(key) + ": expected an object");
  return value;
}

// Integers are accepted and converted to double. `what` is the path of the value, such as
// "state.level", and opens the reason.
double finite_number(const Json& value, const std::string& what) {
  if (!value.is_number()) refuse(what + ": expected a number");
  const double x = value.get<double>();
  if (!std::isfinite(x)) refuse(what + ": not a finite number");
  return x;
}

// An expression is a string, or a number that stands for itself.
std::string expression(const Json& value, const std::string& what) {
  std::string text;
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_number()) {
    // The shortest form of a double takes at most 24 characters, so the conversion always fits. A
    // number 0.10 in the file becomes the text "0.1", which reads back to the same double.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, finite_number(value, what)).ptr;
    text.assign(digits, end);
  } else {
    refuse(what + ": expected an expression (a string or a number)");
  }
  // The length is counted in bytes and the limit is inclusive: 4096 pass, 4097 are refused.
  // Numbers written as text above stay far below it.
  if (text.size() > kMaxExpressionLength)
    refuse(what + ": expression longer than " + std::to_string(kMaxExpressionLength) +
           " characters");
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) refuse(what + ": empty expression");
  return text;
}

// Applied to parameters and states, whose names appear as symbols in expressions. Names of
// controller inputs do not pass through here. The casts to unsigned char matter because the
// character functions are undefined for negative values, which bytes above 127 can be where char
// is signed.
void check_name(const std::string& name, const std::string& what) {
  const bool starts_well =
      !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
  const bool rest_well = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
  if (!starts_well || !rest_well)
    refuse(what + " " + in_quotes(name) +
           ": a name is a letter or _ followed by letters, digits, _");
  if (name.size() > kMaxNameLength)
    refuse(what + " " + in_quotes(name) + ": longer than " + std::to_string(kMaxNameLength) +
           " characters");
}

// The count is checked before any entry is converted, so an oversized object costs no further
// work. An object holds each key once, so names within one list cannot repeat; a parameter and a
// state sharing a name are not noticed here.
std::vector<NamedValue> named_values(const Json& object, const char* key, int max_count,
                                     const char* what) {
  if (static_cast<long long>(object.size()) > max_count)
    refuse(std::string(key) + ": more than " + std::to_string(max_count) + " entries");
  std::vector<NamedValue> values;
  for (const auto& [name, value] : object.items()) {
    check_name(name, what);
    values.push_back({name, finite_number(value, std::string(key) + "." + name)});
  }
  return values;
}

double read_dt(const Json& file) {
  const double dt = finite_number(required(file, "dt"), "dt");
  if (!(dt > 0)) refuse("dt: must be above 0");
  return dt;
}

int read_steps(const Json& file) {
  const Json& value = required(file, "steps");
  if (!value.is_number_integer()) refuse("steps: expected a whole number");
  // A large unsigned value is capped at kMaxSteps + 1 before the cast, since 2^64 - 1 would
  // otherwise turn into -1. Such a value is still refused, but the reason then shows 1000001
  // instead of the number in the file. Negative numbers take the other branch and keep their
  // value.
  const long long steps = value.is_number_unsigned()
                              ? static_cast<long long>(std::min<std::uint64_t>(
                                    value.get<std::uint64_t>(), kMaxSteps + 1ull))
                              : value.get<long long>();
  if (steps < 1 || steps > kMaxSteps)
    refuse("steps: " + std::to_string(steps) + " is not in 1.." + std::to_string(kMaxSteps));
  return static_cast<int>(steps);
}

// Only a missing key selects the default; a key that is present with another type or spelling is
// refused.
IntegrationMethod read_method(const Json& file) {
  const auto found = file.find("method");
  if (found == file.end()) return IntegrationMethod::rk4;
  if (found->is_string() && *found == "euler") return IntegrationMethod::euler;
  if (found->is_string() && *found == "rk4") return IntegrationMethod::rk4;
  refuse("method: expected \"euler\" or \"rk4\"");
}

// Returns -1 when no state has that name, so callers must test the result before using it as an
// index.
int state_index(const PlantFile& plant, const std::string& name) {
  for (std::size_t k = 0; k < plant.states.size(); ++k) {
    if (plant.states[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

// Stores each expression at its state's index, whatever order the file uses: with states a, b and
// derivatives listed b, a, the slots filled are 1 and then 0. Unknown names are refused on the
// way, and `given` then reveals the states left without an expression.
std::vector<std::string> read_derivatives(const Json& file, const PlantFile& plant) {
  const Json& object = object_at(file, "derivatives");
  std::vector<std::string> derivatives(plant.states.size());
  std::vector<bool> given(plant.states.size(), false);
  for (const auto& [name, value] : object.items()) {
    const int k = state_index(plant, name);
    if (k < 0) refuse("derivatives: " + in_quotes(name) + " is not a state");
    derivatives[k] = expression(value, "derivatives." + name);
    given[k] = true;
  }
  for (std::size_t k = 0; k < given.size(); ++k) {
    if (!given[k])
      refuse("derivatives: no derivative for state " + in_quotes(plant.states[k].name));
  }
  return derivatives;
}

// Names are taken as they are, since the controller's inputs are not known here;
// PlantEquations::compile matches them.
std::vector<NamedExpression> read_controller_inputs(const Json& file) {
  const Json& object = object_at(file, "controller_inputs");
  std::vector<NamedExpression> inputs;
  for (const auto& [name, value] : object.items())
    inputs.push_back({name, expression(value, "controller_inputs." + name)});
  return inputs;
}

std::vector<int> read_record(const Json& file, const PlantFile& plant) {
  std::vector<int> record;
  const auto found = file.find("record");
  if (found == file.end()) {
    for (std::size_t k = 0; k < plant.states.size(); ++k) record.push_back(static_cast<int>(k));
    return record;
  }
  // An empty list is refused and does not mean "every state"; that is what leaving out the key
  // means.
  if (!found->is_array() || found->empty()) refuse("record: expected a list of state names");
  for (const Json& name : *found) {
    if (!name.is_string()) refuse("record: expected a list of state names");
    const int k = state_index(plant, name.get<std::string>());
    if (k < 0) refuse("record: " + in_quotes(name.get<std::string>()) + " is not a state");
    // The listed order is kept, and it becomes the order of the recorded series, so each state may
    // appear once.
    if (std::find(record.begin(), record.end(), k) != record.end())
      refuse("record: " + in_quotes(name.get<std::string>()) + " is named twice");
    record.push_back(k);
  }
  return record;
}

PlantFile read_plant(const Json& file) {
  if (!file.is_object()) refuse("expected a JSON object");
  check_keys(file);
  PlantFile plant;
  plant.dt = read_dt(file);
  plant.steps = read_steps(file);
  // Both factors can be fine and the product still overflow: a dt of 1e308 with 600 steps gives
  // infinity.
  if (!std::isfinite(plant.dt * plant.steps)) refuse("dt x steps: not a finite time");
  plant.method = read_method(file);
  if (file.contains("parameters")) {
    plant.parameters =
        named_values(object_at(file, "parameters"), "parameters", kMaxParameters, "parameter");
  }
  plant.states = named_values(object_at(file, "state"), "state", kMaxStates, "state");
  if (plant.states.empty()) refuse("state: no states");
  plant.setpoint = expression(required(file, "setpoint"), "setpoint");
  plant.controller_inputs = read_controller_inputs(file);
  plant.derivatives = read_derivatives(file, plant);
  plant.record = read_record(file, plant);
  // Steps and states within their own bounds can still exceed this one: 100000 steps allow 40
  // recorded states, and 41 are refused.
  if (static_cast<long long>(plant.steps) * static_cast<long long>(plant.record.size()) >
      kMaxRecordedValues)
    refuse("steps x recorded states: more than " + std::to_string(kMaxRecordedValues) + " values");
  return plant;
}

}  // namespace

// Syntax errors and refusals are caught apart because they come from different stages: the first
// from the JSON library, the second from the checks on the parsed value.
PlantResult parse_plant(std::string_view text) {
  Json file;
  try {
    file = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 2, column 5: ..."
    std::string message = error.what();
    // Drops the library's bracketed tag, so the reason starts at "parse error at line ...". A
    // message without a tag is kept whole.
    const auto bracket = message.find("] ");
    if (bracket != std::string::npos) message.erase(0, bracket + 2);
    return {std::nullopt, message};
  }
  try {
    return {read_plant(file), ""};
  } catch (const Refusal& refusal) {
    return {std::nullopt, refusal.reason};
  }
}

PlantResult read_plant_file(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return {std::nullopt, std::strerror(errno)};
  std::string text;
  char buffer[1 << 14];
  std::size_t n;
  // Stops soon after the limit is passed, so a huge file never fills memory: the text exceeds the
  // limit by at most one buffer. The size test below then refuses it.
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() <= kMaxPlantFileBytes)
    text.append(buffer, n);
  // The error flag has to be read before the stream is closed. It tells a failed read from the end
  // of the file, as fread returns 0 for both.
  const bool failed = std::ferror(in);
  std::fclose(in);
  if (failed) return {std::nullopt, "cannot read the file"};
  if (text.size() > kMaxPlantFileBytes)
    return {std::nullopt, "larger than " + std::to_string(kMaxPlantFileBytes) + " bytes"};
  return parse_plant(text);
}

}  // namespace nevra

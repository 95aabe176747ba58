/*
 * Writes a finished or partial SimulationResult as CSV, JSON or a readable table. All three walk
 * parallel lists by index: run names beside runs, state names beside state series, and times
 * beside the values of each series. They depend on the equal lengths that Simulation::result gives
 * these lists. CSV goes through append_number and the table through figure, so the table is
 * rounded while the CSV keeps full precision.
 */
#include "simulation/simulation_report.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace nevra {
namespace {

using Json = nlohmann::ordered_json;

// 32 characters hold the shortest form of any double, and std::to_chars ignores the locale, so the
// decimal sign is always a point and cannot clash with the commas.
void append_number(std::string& text, double value) {
  char digits[32];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Needs one series per name. Members keep the order of `names`.
Json series_object(const std::vector<std::string>& names,
                   const std::vector<std::vector<double>>& series) {
  Json object = Json::object();
  for (std::size_t k = 0; k < names.size(); ++k) object[names[k]] = series[k];
  return object;
}

// Keeps six significant digits: 1234567.8 becomes "1.23457e+06".
std::string figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

// The header and the rows are built by separate loops that must go through runs, states and
// outputs in the same order, or values land under the wrong column. With no steps done only the
// header is written.
std::string simulation_csv(const SimulationResult& result) {
  std::string text = "t,setpoint";
  for (const std::string& run : result.run_names) {
    for (const std::string& name : result.state_names) text += "," + run + "." + name;
    for (const std::string& name : result.output_names) text += "," + run + "." + name;
  }
  text += '\n';
  for (std::size_t k = 0; k < result.t.size(); ++k) {
    append_number(text, result.t[k]);
    text += ',';
    append_number(text, result.setpoint[k]);
    for (const RunSeries& run : result.runs) {
      for (const auto& values : run.states) {
        text += ',';
        append_number(text, values[k]);
      }
      for (const auto& values : run.outputs) {
        text += ',';
        append_number(text, values[k]);
      }
    }
    text += '\n';
  }
  return text;
}

std::string simulation_json(const SimulationResult& result) {
  Json runs = Json::object();
  for (std::size_t r = 0; r < result.runs.size(); ++r) {
    // The JSON library turns a braced list into an object when every element is a pair that starts
    // with a string, which is the case here.
    runs[result.run_names[r]] = {
        {"states", series_object(result.state_names, result.runs[r].states)},
        {"outputs", series_object(result.output_names, result.runs[r].outputs)}};
  }
  // Bounded by the summary and not by the state names, because the summary is empty when no step
  // has been done; the names are filled in even then.
  Json summary = Json::object();
  for (std::size_t s = 0; s < result.summary.size(); ++s) {
    Json by_run = Json::object();
    for (std::size_t r = 0; r < result.run_names.size(); ++r) {
      const StepResponse& response = result.summary[s].runs[r];
      // Both arms of the settling time are wrapped in Json to give the conditional one type; a
      // state that has not settled gets null.
      by_run[result.run_names[r]] = {
          {"overshoot", response.overshoot},
          {"settling_time", response.settling_time ? Json(*response.settling_time) : Json(nullptr)},
          {"steady_state_error", response.steady_state_error}};
    }
    summary[result.state_names[s]] = {{"max_difference", result.summary[s].max_difference},
                                      {"runs", by_run}};
  }
  const Json document = {
      {"t", result.t}, {"setpoint", result.setpoint}, {"runs", runs}, {"summary", summary}};
  return document.dump() + "\n";
}

std::string simulation_summary(const SimulationResult& result) {
  std::string text;
  // Reused for every line. snprintf cuts at 255 characters instead of writing past the end, which
  // would also lose the newline, so a longer format needs a larger buffer.
  char line[256];
  // The strings made by figure live until the end of the whole statement, so their c_str()
  // pointers stay valid during the call.
  std::snprintf(line, sizeof line, "%zu steps to t = %s; final setpoint %s from t = %s\n",
                result.t.size(), result.t.empty() ? "0" : figure(result.t.back()).c_str(),
                figure(result.final_setpoint).c_str(), figure(result.setpoint_change_time).c_str());
  text += line;
  for (std::size_t s = 0; s < result.summary.size(); ++s) {
    const StateSummary& summary = result.summary[s];
    std::snprintf(line, sizeof line, "\nstate %s: largest 8bit/model difference %s\n",
                  result.state_names[s].c_str(), figure(summary.max_difference).c_str());
    text += line;
    // These column widths are repeated in the row format below; change both together to keep the
    // table aligned.
    std::snprintf(line, sizeof line, "  %-10s %12s %14s %19s\n", "run", "overshoot",
                  "settling time", "steady-state error");
    text += line;
    for (std::size_t r = 0; r < summary.runs.size(); ++r) {
      const StepResponse& response = summary.runs[r];
      // Held in a named string because the text is either a figure or words, and its characters
      // must last until the row is printed.
      const std::string settling =
          response.settling_time ? figure(*response.settling_time) : "not settled";
      std::snprintf(line, sizeof line, "  %-10s %12s %14s %19s\n", result.run_names[r].c_str(),
                    figure(response.overshoot).c_str(), settling.c_str(),
                    figure(response.steady_state_error).c_str());
      text += line;
    }
  }
  return text;
}

}  // namespace nevra

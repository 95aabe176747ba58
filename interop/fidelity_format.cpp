/*
 * Renders a finished FidelityReport as full text, as JSON or as a short summary; it measures
 * nothing itself. Small functions each return one piece as a string, and the three public
 * functions at the end join them. The full text looks up input and term names in the knowledge
 * base by the report's indices, so it must be given the knowledge base the report was made from.
 * The JSON needs no knowledge base, as it gives inputs and terms as 0-based indices. An absent
 * comparison is spelled out in words in the full text and as null in the JSON.
 */
#include "interop/fidelity_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "files/escaped_text.h"
#include "interop/conversion_report.h"

namespace nevra {
namespace {

// %.6g: design units rarely carry more than four digits, and differences
// need a few more.
std::string number_text(double v) {
  // Negative zero and residues such as 3e-17 both print as "0". Anything larger keeps six
  // significant digits: 1234.5678 becomes "1234.57".
  if (std::abs(v) < 1e-9) return "0";  // rounding noise of the float engines
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

// v is already a percentage: 12.5 gives "12.50 %". Infinity and NaN give "-".
std::string percent_text(double v) {
  if (!std::isfinite(v)) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f %%", v);
  return buffer;
}

// Names and units from the knowledge base, safe to print.
std::string shown(std::string_view text) { return escaped_text(text); }
std::string quoted(std::string_view text) { return "\"" + shown(text) + "\""; }

// at[i] is the value of input i, so the vector may hold no more entries than the knowledge base
// has inputs. The result reads like "(temp=20, flow=3.5)".
std::string point_text(const KnowledgeBase& kb, const std::vector<double>& at) {
  std::string text;
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (i) text += ", ";
    text += shown(kb.input_name(static_cast<int>(i))) + "=" + number_text(at[i]);
  }
  return "(" + text + ")";
}

// The plan in words, without the count of points.
std::string plan_words(const SamplingPlan& plan) {
  // The full grid is tested first, so pairs and hypercube_points count only for a plan without
  // one. Such a plan is described by its hypercube alone when it has no pairs, and by both
  // otherwise.
  const std::string steps = std::to_string(kFidelitySteps);
  if (plan.full_grid) return "every input on " + steps + " steps";
  std::string hypercube =
      "a Latin hypercube of " + std::to_string(plan.hypercube_points) + " points";
  if (plan.pairs.empty()) return hypercube;
  return std::to_string(plan.pairs.size()) + " pairs of inputs on " + steps + " x " + steps +
         " steps (the other inputs at their midpoints) and " + hypercube;
}

std::string plan_text(const FidelityReport& r) {
  return "grid: " + plan_words(r.plan) + ", " + std::to_string(r.points) + " points\n";
}

// An empty f means there is no original design to compare with. The quantisation figures need
// none, so they are a plain DistanceFigures that the call wraps into the optional.
std::string distance_text(const KnowledgeBase& kb, const OutputFidelity& out, const char* label,
                          const std::optional<DistanceFigures>& f) {
  std::string text = std::string("  ") + label + ": ";
  if (!f) return text + "no original design\n";
  // The placeholder stands for missing units and must not be printed as if it were one.
  const std::string units = out.units == kPlaceholderName ? "" : " " + shown(out.units);
  // Without a point there is nothing to quote max, mean and rms for, but the mismatch count and
  // the sensitivities still follow.
  if (!f->at) {
    text += "no point where both give an output";
  } else {
    text += "max " + number_text(f->max) + units + " (" + percent_text(f->max_pct) + ") at " +
            point_text(kb, *f->at) + ", mean " + number_text(f->mean) + ", rms " +
            number_text(f->rms);
  }
  text += ", no output from one only at " + std::to_string(f->no_output_mismatch) + " points\n";
  text += "    sensitivity:";
  // Entry i belongs to input i. The first is set off by a blank and the rest by a comma, as in
  // "sensitivity: temp 0.5, flow 1.2".
  for (std::size_t i = 0; i < f->sensitivity.size(); ++i)
    text += std::string(i ? ", " : " ") + shown(kb.input_name(static_cast<int>(i))) + " " +
            number_text(f->sensitivity[i]);
  return text + "\n";
}

std::string slope_text(const std::optional<double>& slope) {
  return slope ? number_text(*slope) : "vertical";
}

std::string edge_name(const KnowledgeBase& kb, int input, int term, EdgeKind edge) {
  return "input " + quoted(kb.input_name(input)) + " term " +
         quoted(kb.input_mf_name(input, term)) + " " + edge_kind_name(edge) + " edge";
}

std::string edges_text(const KnowledgeBase& kb, const FidelityReport& r) {
  // The headline with the count comes before the lines but is known only after the loop, so the
  // lines are collected apart and joined at the end.
  std::string lines;
  int flagged = 0;
  for (const EdgeAnalysis& e : r.edges) {
    if (!e.flagged) continue;
    ++flagged;
    // Widened from int so that slope_text serves both slopes; an empty target slope stays empty
    // and reads "vertical".
    std::optional<double> target;
    if (e.target_slope) target = *e.target_slope;
    lines += "  " + edge_name(kb, e.input, e.term, e.edge) + ": slope " +
             slope_text(e.design_slope) + " in the design, " + slope_text(target) +
             " on the target; ends at " + number_text(e.design_end) + " in the design, " +
             number_text(e.target_end) + " on the target\n";
  }
  return "edges: " + std::to_string(flagged) + " of " + std::to_string(r.edges.size()) +
         " end further than 1 % of their input's range from the design\n" + lines;
}

std::string suggestions_text(const KnowledgeBase& kb, const FidelityReport& r,
                             const std::vector<SuggestionFigures>& all) {
  std::string text = "suggestions: " + std::to_string(all.size()) + "\n";
  for (const SuggestionFigures& s : all) {
    const EdgeSuggestion& c = s.change;
    // The point index is 0-based, so 3 is shown as P4. The values are the stored integers: with a
    // SCALE of 10, a design value of 2.5 appears as 25.
    text += "  " + edge_name(kb, c.input, c.term, c.edge) + ": P" + std::to_string(c.point + 1) +
            " " + std::to_string(c.from) + " -> " + std::to_string(c.to) + " (stored units)\n";
    for (std::size_t o = 0; o < s.outputs_after.size(); ++o) {
      // Before and after are paired by position, so outputs_after must list the outputs in the
      // report's order and hold no more of them.
      const OutputFidelity &before = r.outputs[o], &after = s.outputs_after[o];
      text += "    output " + quoted(after.name) + ": quantisation max " +
              number_text(before.quantisation.max) + " -> " + number_text(after.quantisation.max);
      // The total is compared only when both sides have one, which takes an original design.
      if (before.total && after.total)
        text += ", total max " + number_text(before.total->max) + " -> " +
                number_text(after.total->max);
      text += "\n";
    }
  }
  return text;
}

// JSON.

std::string json_number(double v) {
  // JSON has no spelling for infinity or NaN, so they become null.
  if (!std::isfinite(v)) return "null";
  char buffer[32];
  // to_chars ignores the locale, so the decimal sign stays a point, and it writes the shortest
  // text that reads back as the same double, unlike the rounding in number_text. It adds no
  // terminating zero, hence the string built from the two pointers.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// item must return complete JSON, since its text is inserted without quoting or escaping. An empty
// vector gives "[]".
template <typename T, typename F>
std::string json_array(const std::vector<T>& items, F item) {
  std::string text = "[";
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k) text += ',';
    text += item(items[k]);
  }
  return text + "]";
}

std::string numbers_json(const std::vector<double>& values) {
  return json_array(values, [](double v) { return json_number(v); });
}

// Unlike distance_text, this writes max, mean and rms even when at is empty, so a reader of the
// JSON should look at "at" before using them.
std::string distance_json(const std::optional<DistanceFigures>& f) {
  if (!f) return "null";
  return "{\"max\":" + json_number(f->max) + ", \"max_pct\":" + json_number(f->max_pct) +
         ", \"mean\":" + json_number(f->mean) + ", \"rms\":" + json_number(f->rms) +
         ", \"at\":" + (f->at ? numbers_json(*f->at) : "null") +
         ", \"no_output_mismatch\":" + std::to_string(f->no_output_mismatch) +
         ", \"compared\":" + std::to_string(f->compared) +
         ", \"sensitivity\":" + numbers_json(f->sensitivity) + "}";
}

std::string output_json(const OutputFidelity& out) {
  // The name is escaped by shown first and then again as a JSON string, so a parser gets back the
  // escaped form, not the raw name. No quotes are added here; json_string has to supply them.
  return "{\"name\":" + json_string(shown(out.name)) + ", \"range\":[" + json_number(out.min) +
         "," + json_number(out.max) + "], \"quantisation\":" + distance_json(out.quantisation) +
         ", \"conversion\":" + distance_json(out.conversion) +
         ", \"total\":" + distance_json(out.total) + "}";
}

std::string grid_json(const SamplingPlan& plan) {
  // A full grid is settled by its step count alone, so it carries no pairs, hypercube size or
  // seed.
  if (plan.full_grid)
    return "{\"kind\":\"full\", \"steps\":" + std::to_string(kFidelitySteps) + "}";
  // The kind "pairs" still includes a hypercube, whose size and seed follow. In the kind
  // "hypercube" the pairs are an empty array.
  const char* kind = plan.pairs.empty() ? "hypercube" : "pairs";
  return std::string("{\"kind\":\"") + kind + "\", \"steps\":" + std::to_string(kFidelitySteps) +
         ", \"pairs\":" +
         json_array(plan.pairs,
                    [](const std::pair<int, int>& p) {
                      return "[" + std::to_string(p.first) + "," + std::to_string(p.second) + "]";
                    }) +
         ", \"hypercube_points\":" + std::to_string(plan.hypercube_points) +
         ", \"seed\":" + std::to_string(plan.seed) + "}";
}

std::string optional_json(const std::optional<double>& v) { return v ? json_number(*v) : "null"; }

// A null slope means a vertical edge, not a missing value.
std::string edge_json(const EdgeAnalysis& e) {
  return "{\"input\":" + std::to_string(e.input) + ", \"term\":" + std::to_string(e.term) +
         ", \"edge\":\"" + edge_kind_name(e.edge) +
         "\", \"design_slope\":" + optional_json(e.design_slope) +
         ", \"target_slope\":" + (e.target_slope ? std::to_string(*e.target_slope) : "null") +
         ", \"design_end\":" + json_number(e.design_end) +
         ", \"target_end\":" + json_number(e.target_end) +
         ", \"flagged\":" + (e.flagged ? "true" : "false") + "}";
}

std::string suggestion_json(const SuggestionFigures& s) {
  const EdgeSuggestion& c = s.change;
  return "{\"input\":" + std::to_string(c.input) + ", \"term\":" + std::to_string(c.term) +
         ", \"edge\":\"" + edge_kind_name(c.edge) + "\", \"point\":" + std::to_string(c.point) +
         ", \"from\":" + std::to_string(c.from) + ", \"to\":" + std::to_string(c.to) +
         ", \"edge_after\":" + edge_json(s.edge_after) +
         ", \"outputs\":" + json_array(s.outputs_after, output_json) + "}";
}

}  // namespace

std::string fidelity_text(const KnowledgeBase& kb, const FidelityReport& report,
                          const std::vector<SuggestionFigures>* suggestions) {
  std::string text = plan_text(report);
  for (std::size_t o = 0; o < report.outputs.size(); ++o) {
    const OutputFidelity& out = report.outputs[o];
    const std::string units = out.units == kPlaceholderName ? "" : " " + shown(out.units);
    text += "\noutput " + std::to_string(o) + " " + quoted(out.name) + " (" + number_text(out.min) +
            " to " + number_text(out.max) + units + ")\n";
    text += distance_text(kb, out, "quantisation (8-bit vs model)", out.quantisation);
    text += distance_text(kb, out, "conversion (model vs original)", out.conversion);
    text += distance_text(kb, out, "total (8-bit vs original)", out.total);
  }
  text += "\n" + edges_text(kb, report);
  // A null pointer leaves the section out, while an empty list still prints "suggestions: 0".
  if (suggestions) text += "\n" + suggestions_text(kb, report, *suggestions);
  return text;
}

std::string fidelity_json(const FidelityReport& report,
                          const std::vector<SuggestionFigures>* suggestions) {
  std::string text = "{\"grid\":" + grid_json(report.plan) +
                     ", \"points\":" + std::to_string(report.points) +
                     ", \"outputs\":" + json_array(report.outputs, output_json) +
                     ", \"edges\":" + json_array(report.edges, edge_json);
  // The same distinction in JSON: no key for a null pointer, an empty array for an empty list.
  if (suggestions) text += ", \"suggestions\":" + json_array(*suggestions, suggestion_json);
  return text + "}";
}

std::string fidelity_summary_text(const FidelityReport& report) {
  std::string text = "fidelity over " + std::to_string(report.points) + " points (" +
                     plan_words(report.plan) + "):\n";
  for (const OutputFidelity& out : report.outputs) {
    const bool total = out.total.has_value();
    // The total is preferred because it measures the 8-bit result against the original design.
    // Without one, only the quantisation is left, and the wording of the line changes with it.
    // Both choices are existing objects of the report, so the reference copies nothing.
    const DistanceFigures& f = total ? *out.total : out.quantisation;
    const std::string units = out.units == kPlaceholderName ? "" : " " + shown(out.units);
    text += "  output " + quoted(out.name) + ": largest " + (total ? "total" : "quantisation") +
            " difference " + number_text(f.max) + units + " (" + percent_text(f.max_pct) + ")\n";
  }
  return text;
}

}  // namespace nevra

// What an import changed on the way from a design to a knowledge base: one
// entry per change, as text lines or as one JSON object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interop/design_text.h"

namespace nevra {

enum class ChangeKind {
  approximated,  // a shape or term replaced by the closest one the knowledge base holds
  semantics,     // an operator, weight or setting imported under the model's semantics
  renamed,       // a name the files cannot keep
  rounded,       // values rounded to whole stored units
  expanded,      // one rule or term written as several, meaning unchanged
};

const char* change_kind_name(ChangeKind kind);

struct ConversionChange {
  std::string item;  // input 2 "Service" term "Good"
  ChangeKind kind;
  std::string detail;           // gaussmf fitted by a trapezoid
  std::optional<double> error;  // the change's largest error, where it has one
};

struct ConversionReport {
  DesignFormat format = DesignFormat::fis;
  int scale = 1;
  std::vector<ConversionChange> changes;

  // True when the knowledge base computes what the design says under the
  // model: nothing approximated, rounded or imported under other semantics.
  bool exact() const;
};

// One line per change ('input 2 "Service" term "Good": gaussmf fitted by a
// trapezoid, largest membership error 0.041'), after a first line that says
// whether the import is exact.
std::string report_text(const ConversionReport& report);

// {"format":"fis","exact":true,"scale":1,"changes":[{"item":..,"kind":..,
// "detail":..,"error":x|null}]} without a closing brace when `open` is
// true, so that a caller can append more members (",\"fidelity\":{...}}").
std::string report_json(const ConversionReport& report, bool open = false);

// A JSON string literal of the text.
std::string json_string(const std::string& text);

// A number as the reports show it: up to 6 significant digits.
std::string report_number(double value);

}  // namespace nevra

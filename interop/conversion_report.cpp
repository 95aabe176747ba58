/*
 * Turns the list of changes an import made into a text report for people and a JSON object for
 * programs. Both forms take their verdict from exact(), so they agree on whether the import
 * changed the meaning. The JSON writer quotes its strings through json_string and prints errors
 * through report_number.
 */
#include "interop/conversion_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nevra {

const char* change_kind_name(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::approximated:
      return "approximated";
    case ChangeKind::semantics:
      return "semantics";
    case ChangeKind::renamed:
      return "renamed";
    case ChangeKind::rounded:
      return "rounded";
    // Leaves the switch for the final return, which also answers for a value outside the
    // enumeration.
    case ChangeKind::expanded:
      break;
  }
  return "expanded";
}

// Renamed and expanded entries do not count against it, so a report can list changes and still be
// exact; an empty list is exact too.
bool ConversionReport::exact() const {
  return std::none_of(changes.begin(), changes.end(), [](const ConversionChange& c) {
    return c.kind == ChangeKind::approximated || c.kind == ChangeKind::semantics ||
           c.kind == ChangeKind::rounded;
  });
}

std::string report_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string report_text(const ConversionReport& report) {
  std::string format = design_format_name(report.format);
  std::transform(format.begin(), format.end(), format.begin(), ::toupper);
  std::string text = format + " design imported ";
  text += report.exact() ? "exactly" : "with changes";
  text += " (SCALE " + std::to_string(report.scale) + ")\n";
  for (const ConversionChange& c : report.changes) text += c.item + ": " + c.detail + "\n";
  return text;
}

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // As a plain signed char, a byte of 0x80 or more would be negative and pass the
    // control-character test below. Unsigned, it is copied unchanged, so UTF-8 text survives.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string report_json(const ConversionReport& report, bool open) {
  std::string json = "{\"format\":" + json_string(design_format_name(report.format)) +
                     ",\"exact\":" + (report.exact() ? "true" : "false") +
                     ",\"scale\":" + std::to_string(report.scale) + ",\"changes\":[";
  for (std::size_t k = 0; k < report.changes.size(); ++k) {
    const ConversionChange& c = report.changes[k];
    if (k) json += ',';
    // A missing error and an infinite or NaN one both become null, as JSON has no literal for
    // those values.
    json +=
        "{\"item\":" + json_string(c.item) + ",\"kind\":" + json_string(change_kind_name(c.kind)) +
        ",\"detail\":" + json_string(c.detail) + ",\"error\":" +
        (c.error && std::isfinite(*c.error) ? report_number(*c.error) : std::string("null")) + "}";
  }
  json += "]";
  if (!open) json += "}";
  return json;
}

}  // namespace nevra

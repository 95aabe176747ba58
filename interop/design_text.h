// Designs of other fuzzy tools as text: recognising FIS, FCL and FLL by
// their content, and handing them to fuzzylite's importers behind guards.
// fuzzylite's exceptions stop here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fl {
class Engine;
}

namespace nevra {

enum class DesignFormat { fis, fcl, fll };

// "fis", "fcl" or "fll".
const char* design_format_name(DesignFormat format);

// The format a text is written in, judged by its first section or
// keyword: "[System]" (FIS), "FUNCTION_BLOCK" (FCL), "Engine:" or a
// variable block (FLL). Nothing when it is none of them.
std::optional<DesignFormat> detect_design_format(std::string_view text);

// Designs larger than this are refused before parsing: real designs are a
// few kilobytes, and fuzzylite's parsers are not meant for hostile sizes.
constexpr std::size_t kMaxDesignBytes = 1 << 20;

// Parses the text with fuzzylite's importer for its format. On success
// returns the engine; on failure returns null and sets *reason (never
// empty, printable ASCII only: fuzzylite's message when it gave one). The
// text is checked first for its size, for nul bytes, for parentheses
// nested deeper than a rule can usefully be, and for more rule lines than
// any importable design has, so that hostile input never reaches fuzzylite.
std::unique_ptr<fl::Engine> parse_design(std::string_view text, DesignFormat format,
                                         std::string* reason);

// Reads a whole file into *text; on failure sets *reason ("cannot open:
// No such file or directory") and returns false.
bool read_design_file(const std::string& path, std::string* text, std::string* reason);

// The text made safe to show in one line: control bytes and non-ASCII
// become '?', runs of blanks one space, cut to `limit` characters.
std::string printable(std::string_view text, std::size_t limit = 300);

}  // namespace nevra

#include "interop/design_text.h"

#include <fl/Headers.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace nevra {
namespace {

// Limits of the guard before fuzzylite. A line this long holds far more
// than the 8 antecedents and 8 consequents a rule can keep; a rule's
// expression tree is built and evaluated recursively by fuzzylite, so its
// depth must stay small.
constexpr std::size_t kMaxLines = 5000;
constexpr std::size_t kMaxLineBytes = 1 << 16;
constexpr int kMaxParenthesisDepth = 32;

std::string_view trim_front(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool is_comment(std::string_view line) {
  return line.empty() || line[0] == '#' || line[0] == '%' || line.substr(0, 2) == "//" ||
         line.substr(0, 2) == "(*";
}

// The reason of a text that must not reach fuzzylite, or empty.
std::string guard(std::string_view text) {
  if (text.size() > kMaxDesignBytes)
    return "the file is larger than " + std::to_string(kMaxDesignBytes) + " bytes";
  if (text.find('\0') != std::string_view::npos) return "the file holds a nul byte";
  std::size_t lines = 1, line_start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++lines;
      line_start = i + 1;
      if (lines > kMaxLines)
        return "the file has more than " + std::to_string(kMaxLines) + " lines";
    } else if (i - line_start >= kMaxLineBytes) {
      return "line " + std::to_string(lines) + " is longer than " + std::to_string(kMaxLineBytes) +
             " characters";
    }
    if (c == '(' && ++depth > kMaxParenthesisDepth)
      return "line " + std::to_string(lines) + ": parentheses nested deeper than " +
             std::to_string(kMaxParenthesisDepth);
    if (c == ')' && depth > 0) --depth;
  }
  return {};
}

// fuzzylite's FIS reader makes a membership function of the type named
// between the first ':' and the next ',' (quotes and brackets left out); a
// blank type gives it a null term, which it then uses (a crash). The reason
// for the first such line, or empty.
std::string fis_term_without_type(std::string_view text) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = trim_front(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::size_t equals = line.find('=');
    if (!line.starts_with("MF") || equals == std::string_view::npos) continue;
    std::string value;
    for (const char c : line.substr(equals + 1))
      if (c != '[' && c != ']' && c != '\'') value += c;
    const std::size_t colon = value.find(':');
    const std::size_t comma = colon == std::string::npos ? colon : value.find(',', colon + 1);
    if (comma == std::string::npos) continue;  // fuzzylite refuses it as it is
    const std::string_view type = std::string_view(value).substr(colon + 1, comma - colon - 1);
    if (type.find_first_not_of(" \t\r") == std::string_view::npos)
      return "line " + std::to_string(number) + ": a membership function without a type";
  }
  return {};
}

// fuzzylite appends where in its sources it threw ("{at FisImporter.cpp...}"):
// of no use to our user.
std::string fuzzylite_message(const std::string& what) {
  return printable(what.substr(0, what.find("{at ")));
}

// fuzzylite's FCL reader knows // and # comments but not the (* *) blocks
// of IEC 61131-7 files: blank them out, keeping the line breaks. A "(*"
// inside a line comment (a unit or a name in our own comments may hold
// one) starts no block.
std::string without_block_comments(std::string text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, 2, "//") == 0 || text[at] == '#') {
      at = text.find('\n', at);
      if (at == std::string::npos) break;
    } else if (text.compare(at, 2, "(*") == 0) {
      const std::size_t end = text.find("*)", at + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (std::size_t k = at; k < stop; ++k)
        if (text[k] != '\n') text[k] = ' ';
      at = stop;
      continue;
    }
    ++at;
  }
  return text;
}

fl::Engine* import_with(DesignFormat format, const std::string& text) {
  switch (format) {
    case DesignFormat::fis:
      return fl::FisImporter().fromString(text);
    case DesignFormat::fcl:
      return fl::FclImporter().fromString(without_block_comments(text));
    case DesignFormat::fll:
      break;
  }
  return fl::FllImporter().fromString(text);
}

}  // namespace

const char* design_format_name(DesignFormat format) {
  switch (format) {
    case DesignFormat::fis:
      return "fis";
    case DesignFormat::fcl:
      return "fcl";
    case DesignFormat::fll:
      break;
  }
  return "fll";
}

std::optional<DesignFormat> detect_design_format(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trim_front(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (is_comment(line)) continue;
    if (starts_with_nocase(line, "[System]")) return DesignFormat::fis;
    if (starts_with_nocase(line, "FUNCTION_BLOCK")) return DesignFormat::fcl;
    if (line.starts_with("Engine:") || line.starts_with("InputVariable:") ||
        line.starts_with("OutputVariable:"))
      return DesignFormat::fll;
    return std::nullopt;  // the first line that says something decides
  }
  return std::nullopt;
}

std::unique_ptr<fl::Engine> parse_design(std::string_view text, DesignFormat format,
                                         std::string* reason) {
  if (std::string why = guard(text); !why.empty()) {
    *reason = why;
    return nullptr;
  }
  if (format == DesignFormat::fis) {
    if (std::string why = fis_term_without_type(text); !why.empty()) {
      *reason = why;
      return nullptr;
    }
  }
  try {
    std::unique_ptr<fl::Engine> engine(import_with(format, std::string(text)));
    if (engine) return engine;
    *reason = "fuzzylite could not read the design";
  } catch (const fl::Exception& e) {
    *reason = "fuzzylite: " + fuzzylite_message(e.getWhat());
  } catch (const std::exception& e) {
    *reason = "fuzzylite: " + printable(e.what());
  }
  if (reason->empty() || *reason == "fuzzylite: ") *reason = "fuzzylite could not read the design";
  return nullptr;
}

bool read_design_file(const std::string& path, std::string* text, std::string* reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *reason = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  std::ostringstream data;
  data << in.rdbuf();
  if (in.bad()) {
    *reason = "cannot read the file";
    return false;
  }
  *text = std::move(data).str();
  return true;
}

std::string printable(std::string_view text, std::size_t limit) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (u < 0x20 || u > 0x7E) ? '?' : c;
    if (out.size() >= limit) {
      out += "...";
      break;
    }
  }
  return out;
}

}  // namespace nevra

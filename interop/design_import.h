// Converting a FIS, FCL or FLL design into a knowledge base, with the
// report of everything the conversion changed.
#pragma once

#include <string>
#include <string_view>

#include "interop/conversion_report.h"
#include "kb/knowledge_base.h"

namespace fl {
class Engine;
}

namespace nevra {

struct ImportResult {
  bool ok = false;
  std::string reason;  // why the design was refused; empty on success
  ConversionReport report;
};

// Recognises the format by content, parses the design with fuzzylite and
// converts it. On success kb holds the knowledge base (rescaled, modified
// flag 0: the caller decides whether it counts as unsaved); on failure kb
// is untouched and the reason is set.
ImportResult import_design_text(std::string_view text, KnowledgeBase& kb);
ImportResult import_design_file(const std::string& path, KnowledgeBase& kb);

// The conversion of an engine that fuzzylite has read. `text` is the
// design's text, for the notes our exporters leave in comments.
ImportResult import_engine(const fl::Engine& engine, DesignFormat format, std::string_view text,
                           KnowledgeBase& kb);

}  // namespace nevra

// What both knowledge base readers do before they parse: read the file
// with a size limit, refuse bytes that no text file holds, and skip a
// byte-order mark at the start and end-of-file marks at the end.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace nevra {

// No knowledge base file comes near this size (the largest is some tens
// of kilobytes); reading stops here, so that a device like /dev/zero or a
// huge file of another kind is refused with bounded memory.
inline constexpr std::size_t kMaxKnowledgeBaseBytes = std::size_t{4} << 20;

// Reads the rest of `in` into `text` and closes it (either way). Returns
// the reason when a read error occurred or the file is larger than
// kMaxKnowledgeBaseBytes; at most one byte more than that is read.
std::optional<std::string> read_knowledge_base_bytes(std::FILE* in, std::string& text);

// Checks the text of a knowledge base file and makes `text` what the
// readers parse: without the end-of-file marks (Ctrl-Z, as DOS editors
// wrote them) it ends with, and without UTF-8 byte-order marks before its
// first word (also after blank lines), so that a name is never taken to
// begin with one. Where a mark followed blanks, `text` then refers to
// `storage`, which keeps the line ends. Returns the reason, containing
// "not a NEVRA knowledge base", when the text is too large or holds a NUL
// or another control byte than tab, carriage return and line feed.
std::optional<std::string> check_knowledge_base_text(std::string_view& text, std::string& storage);

}  // namespace nevra

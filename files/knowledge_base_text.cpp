/*
 * Turns an open stream into text that a parser can take. One function gathers the bytes up to a
 * limit and closes the stream; the other vets them and trims the marks at both ends. Both return
 * an empty optional on success and a reason otherwise. The trimming moves the caller's view within
 * its own buffer and copies only when blanks precede a byte-order mark, so buffer and storage must
 * outlive the view.
 */
#include "files/knowledge_base_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/escaped_text.h"

namespace nevra {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfFileMark = '\x1A';
constexpr const char* kNotAKnowledgeBase = "not a NEVRA knowledge base";

std::string too_large() {
  return std::string(kNotAKnowledgeBase) + ": larger than " +
         std::to_string(kMaxKnowledgeBaseBytes >> 20) + " MB";
}

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative and
// count as control bytes.
bool is_foreign_byte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && c != '\t' && c != '\r' && c != '\n') || b == 0x7F;
}

}  // namespace

std::optional<std::string> read_knowledge_base_bytes(std::FILE* in, std::string& text) {
  char buffer[4096];
  // Cleared so that an older error is not given as the reason for a failed read.
  errno = 0;
  bool larger = false;
  while (!larger) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
    if (n == 0) break;
    // The inner min keeps the subtraction from wrapping when `text` arrives already over the
    // limit.
    const std::size_t room =
        kMaxKnowledgeBaseBytes + 1 - std::min(text.size(), kMaxKnowledgeBaseBytes + 1);
    text.append(buffer, std::min(n, room));
    larger = text.size() > kMaxKnowledgeBaseBytes;
  }
  // Both the stream's error flag and errno are taken before fclose, which ends the stream and may
  // change errno.
  const bool failed = !larger && std::ferror(in) != 0;
  const int error = errno;
  std::fclose(in);
  if (larger) return too_large();
  if (!failed) return std::nullopt;
  const std::string reason = "the file could not be read";
  return error != 0 ? reason + ": " + std::strerror(error) : reason;
}

std::optional<std::string> check_knowledge_base_text(std::string_view& text, std::string& storage) {
  if (text.size() > kMaxKnowledgeBaseBytes) return too_large();
  const auto foreign = std::find_if(text.begin(), text.end(), is_foreign_byte);
  if (foreign != text.end()) {
    // End-of-file marks are allowed where they end the file.
    const bool only_marks_follow =
        std::all_of(foreign, text.end(), [](char c) { return c == kEndOfFileMark; });
    if (!only_marks_follow) {
      const auto line = 1 + std::count(text.begin(), foreign, '\n');
      return "line " + std::to_string(line) + ": " + kNotAKnowledgeBase + " (it holds the byte " +
             escaped_text(std::string_view(&*foreign, 1)) + ")";
    }
    text = text.substr(0, static_cast<std::size_t>(foreign - text.begin()));
  }
  // Marks between the blanks before the first word: the blanks stay (they
  // count lines), the marks go.
  std::size_t word = text.find_first_not_of(" \t\r\n");
  if (word == std::string_view::npos || !text.substr(word).starts_with(kByteOrderMark))
    return std::nullopt;
  std::string blanks;
  do {
    blanks.append(text.substr(0, word));
    text.remove_prefix(word + kByteOrderMark.size());
    word = text.find_first_not_of(" \t\r\n");
  } while (word != std::string_view::npos && text.substr(word).starts_with(kByteOrderMark));
  if (blanks.empty()) return std::nullopt;
  // `text` must not view `storage` on entry, because this assignment overwrites it before `text`
  // is appended.
  storage = blanks;
  storage.append(text);
  text = storage;
  return std::nullopt;
}

}  // namespace nevra

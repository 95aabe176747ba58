// Text from a file or a command line made safe to show on a terminal or in
// a message box: control characters and bytes that are not valid UTF-8
// are shown as "\xNN" escapes, everything else as it is.
#pragma once

#include <string>
#include <string_view>

namespace nevra {

// `text` with every C0 control byte (tab and line ends included), DEL, C1
// control character and byte that is not part of a valid UTF-8 sequence
// written as "\xNN", one escape per byte. A backslash is kept as it is, so
// escaping escaped text changes nothing.
std::string escaped_text(std::string_view text);

// The length of the longest prefix of `text` of at most `limit` bytes that
// does not end inside a UTF-8 sequence, for shortening a text without
// cutting a character in two.
std::size_t utf8_prefix_length(std::string_view text, std::size_t limit);

}  // namespace nevra

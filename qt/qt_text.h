// Text and font conversions between the toolkit's byte strings and Qt.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace nevra {

// The program's texts are bytes. Valid UTF-8 is shown as UTF-8; anything
// else (a knowledge base file written on an old Latin-1 machine) is shown
// as Latin-1, so no byte is turned into a replacement character.
QString to_qstring(std::string_view text);
// The UTF-8 bytes of a text the user typed.
std::string to_bytes(const QString& text);
// `text` cut to at most `max_bytes` bytes without splitting a UTF-8 sequence.
std::string cut_to_bytes(std::string text, std::size_t max_bytes);

// Font 2, the one font of every dialog and window: DejaVu Sans Mono at a
// fixed pixel size, or the system's fixed font at that size if it is missing.
QFont font2();

}  // namespace nevra

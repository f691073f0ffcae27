#pragma once

#include <optional>
#include <string>

#include <QString>

namespace quorvel::gui {

// A registered building's name holds at most this many bytes in code page 932.
inline constexpr int kRegisterNameMaxBytes = 20;
inline const QString kRegisterNameTooLongMessage =
    QStringLiteral("%1 文字以内で入力してください。").arg(kRegisterNameMaxBytes);

// How many bytes the text takes in code page 932, counted as the user types: ASCII and half-width
// katakana take one byte, every other character two (a character code page 932 cannot hold counts
// two as well; OK refuses it by name).
int TypedCp932Length(const QString& text);

// The name dialog's text, read back on OK.
struct RegisterNameInput {
    std::optional<std::string> cp932; // the name as the document stores it, when acceptable
    QString message; // otherwise why not
};

// Accepts a name of at most 20 bytes in code page 932; refuses a longer one, and one with a
// character code page 932 cannot hold. An empty name is accepted.
RegisterNameInput CheckRegisterName(const QString& text);

} // namespace quorvel::gui

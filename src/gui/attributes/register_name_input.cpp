/*
 * Measures a building name in code page 932 bytes, by a per-character count while typing and by
 * real conversion on OK.
 */
#include "gui/attributes/register_name_input.h"

#include <QList>

#include "core/model/cp932.h"
#include "gui/attributes/register_command.h"

namespace quorvel::gui {

int TypedCp932Length(const QString& text)
{
    int bytes = 0;
    // UCS-4 turns a surrogate pair into one character, so it counts 2 and not 4.
    for (const char32_t c : text.toUcs4()) {
        const bool singleByte = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
        bytes += singleByte ? 1 : 2;
    }
    return bytes;
}

RegisterNameInput CheckRegisterName(const QString& text)
{
    std::optional<std::string> bytes = cp932::FromUtf8(text.toStdString());
    if (!bytes)
        return {std::nullopt, kRegisterNameCharactersMessage};
    // Measured on the converted bytes, hence after the conversion.
    if (bytes->size() > static_cast<std::size_t>(kRegisterNameMaxBytes))
        return {std::nullopt, kRegisterNameTooLongMessage};
    return {std::move(bytes), {}};
}

} // namespace quorvel::gui

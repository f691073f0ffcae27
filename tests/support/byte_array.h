#pragma once

#include <cstdint>
#include <span>

#include <QByteArray>

namespace quorvel::gui::testing {

// The core's bytes (a stored document, an archive) as Qt holds them.
inline QByteArray ToByteArray(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace quorvel::gui::testing

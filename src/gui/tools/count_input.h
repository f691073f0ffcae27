#pragma once

#include <optional>

#include <QString>

namespace quorvel::gui {

// The element count a periodic group may have.
inline constexpr int kMinCount = 2;
inline constexpr int kMaxCount = 10000;

// The count typed into the count dialog, or the message that refuses it.
struct CountInput {
    std::optional<int> value;
    QString message;
};

// Accepts a decimal integer from kMinCount to kMaxCount, spaces around it allowed.
CountInput CheckCountInput(const QString& text);

// The text after one step of the spin arrows: the typed count moved by `steps`, kept within the
// allowed range. Text that is not a count steps from `fallback`.
QString StepCountInput(const QString& text, int steps, int fallback);

} // namespace quorvel::gui

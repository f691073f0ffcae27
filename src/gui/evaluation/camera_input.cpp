#include "gui/evaluation/camera_input.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/evaluation/fixed_text.h"

namespace quorvel::gui {

namespace {

// A range's ends as the message writes them: whole numbers without decimals.
QString EndText(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

SettingInput ReadSetting(const QString& text, SettingRange range, const QString& name)
{
    // NFKC folds the full-width forms into ASCII; the minus sign (U+2212) has no such form.
    QString folded = text.normalized(QString::NormalizationForm_KC).trimmed();
    folded.replace(QChar(0x2212), u'-');
    if (folded.startsWith(u'+') && !folded.startsWith(QStringLiteral("+-")))
        folded.remove(0, 1);
    const std::string number = folded.toStdString();
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return {std::nullopt, QStringLiteral("%1には数字を入力してください。").arg(name)};
    if (!range.Holds(value))
        return {std::nullopt,
            QStringLiteral("%1には %2 から %3 までの数字を入力してください。")
                .arg(name, EndText(range.lowest), EndText(range.highest))};
    return {value + 0.0, {}};
}

QString SettingText(double value)
{
    QString text = QString::fromStdString(FixedText(value, 1));
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

} // namespace quorvel::gui

/*
 * Turns the outcome of a photograph load into text for the user. The reason is chosen from the
 * load's error code and filled in with the sizes or the byte position the load carries. The full
 * message is built on that reason and sets it under a fixed heading, so a new error code needs its
 * text in one place. Nothing is kept between calls.
 */
#include "gui/view/photograph_failure.h"

#include <QLocale>

#include "gui/view/photograph_texts.h"

namespace quorvel::gui {

namespace {

QString Number(quint64 value)
{
    return QString::number(value);
}

// With group commas whatever the system's language: "30,000".
QString Grouped(quint64 value)
{
    return QLocale(QLocale::English).toString(value);
}

QString TooLarge(const PhotographLoad& load)
{
    // The default limits supply the figures in the text, so it follows them when they change.
    const imagekit::DecodeLimits limits;
    // 400,000,000 pixels are 4億 (10^8 is one 億).
    const QString side = Grouped(limits.maxSide);
    // Whole 億 only, as the division drops the rest: 450,000,000 would read as 4.
    const QString pixels = Number(limits.maxPixels / 100'000'000);
    // If either side is unknown, the text gives the limits alone rather than a size of 0.
    if (load.declaredWidth == 0 || load.declaredHeight == 0)
        return kPhotographTooLargeFile.arg(side, pixels);
    return kPhotographTooLarge.arg(Number(load.declaredWidth), Number(load.declaredHeight), side, pixels);
}

} // namespace

QString PhotographFailureReason(const PhotographLoad& load)
{
    using imagekit::DecodeError;
    switch (load.reason) {
    case DecodeError::TooLarge:
        return TooLarge(load);
    case DecodeError::Truncated:
        return load.faultByte ? kPhotographTruncatedAt.arg(Number(*load.faultByte)) : kPhotographTruncated;
    case DecodeError::Corrupt:
        return load.faultByte ? kPhotographDamagedAt.arg(Number(*load.faultByte)) : kPhotographDamaged;
    case DecodeError::Unsupported:
        return kPhotographUnsupportedVariant;
    case DecodeError::UnsupportedCodec:
        return kPhotographUnsupportedCodec;
    case DecodeError::ImageSequence:
        return kPhotographImageSequence;
    case DecodeError::UnknownExtension:
    case DecodeError::UnknownFormat:
    case DecodeError::NotThisFormat:
        return kPhotographUnknownKind;
    case DecodeError::EmptyFile:
        return kPhotographEmptyFile;
    case DecodeError::CannotRead:
        return kPhotographCannotRead;
    case DecodeError::OutOfMemory:
        return kPhotographOutOfMemory;
    // No sentence for these two; the empty string tells callers there is no reason to show.
    case DecodeError::Cancelled:
    case DecodeError::None:
        break;
    }
    return QString();
}

QString PhotographFailureMessage(const PhotographLoad& load)
{
    const QString reason = PhotographFailureReason(load);
    // The two line breaks leave a blank line between heading and reason; with no reason the
    // heading stands alone.
    return reason.isEmpty() ? kPhotographFailure : kPhotographFailure + QStringLiteral("\n\n") + reason;
}

} // namespace quorvel::gui

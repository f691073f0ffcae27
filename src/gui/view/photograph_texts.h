#pragma once

#include <QString>

namespace quorvel::gui {

// What the status bar says about loading photographs. "%1" is the photograph's file name.

inline const QString kPhotographShown = QStringLiteral("画像 %1 を表示しました。");
inline const QString kPhotographMissing = QStringLiteral("画像 %1 が見つかりません。");
inline const QString kPhotographUnreadable = QStringLiteral("画像 %1 を読み込めませんでした。");
// "%2" is the share of the rows decoded so far.
inline const QString kPhotographLoadingPercent = QStringLiteral("画像 %1 を読み込み中… %2%");
inline const QString kPhotographLoading = QStringLiteral("画像 %1 を読み込み中…");
inline const QString kPhotographLoadCancelled = QStringLiteral("画像の読み込みを取り消しました。");

} // namespace quorvel::gui

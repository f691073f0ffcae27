#pragma once

#include <QString>

namespace quorvel::gui {

// What the status bar says about loading photographs. "%1" is the photograph's file name.

inline const QString kPhotographShown = QStringLiteral("画像 %1 を表示しました。");
inline const QString kPhotographMissing = QStringLiteral("画像 %1 が見つかりません。");
// "%2" is the reason (see below).
inline const QString kPhotographUnreadable = QStringLiteral("画像 %1 を読み込めませんでした。%2");
// A remembered photograph that no longer has the size (or orientation) it had when the figures were
// traced over it: placed anew, fitted to the window.
inline const QString kPhotographChanged =
    QStringLiteral("画像 %1 は記憶したときと向きか大きさが変わっているため、ウィンドウに合わせて表示しました。");
// "%2" is the share of the rows decoded so far.
inline const QString kPhotographLoadingPercent = QStringLiteral("画像 %1 を読み込み中… %2%");
inline const QString kPhotographLoading = QStringLiteral("画像 %1 を読み込み中…");
inline const QString kPhotographLoadCancelled = QStringLiteral("画像の読み込みを取り消しました。");

// The message box for a photograph that cannot be read; the reason follows beneath it.
inline const QString kPhotographFailure =
    QStringLiteral("画像の読み込みに失敗しました!!\n\n（BitMap形式に変換すると読める場合があります）");

// The reasons, a sentence a line. Too large: "%1" x "%2" the picture's size, "%3" the longest side, "%4" the 億 of
// pixels the program reads.
inline const QString kPhotographTooLarge = QStringLiteral(
    "画像が大きすぎます（%1 × %2 ピクセル）。\n読み込めるのは一辺 %3 ピクセル、%4億画素までの画像です。");
inline const QString kPhotographTooLargeFile =
    QStringLiteral("画像が大きすぎます。\n読み込めるのは一辺 %1 ピクセル、%2億画素まで、ファイルは 2 GB までです。");
// "%1" the byte the file ends at, or about which it was found damaged.
inline const QString kPhotographTruncatedAt =
    QStringLiteral("ファイルが途中で切れています（%1 バイトで終わっています）。");
inline const QString kPhotographTruncated = QStringLiteral("ファイルが途中で切れています。");
inline const QString kPhotographDamagedAt = QStringLiteral("ファイルが壊れています（%1 バイト目付近）。");
inline const QString kPhotographDamaged = QStringLiteral("ファイルが壊れています。");
inline const QString kPhotographUnsupportedVariant = QStringLiteral("この形式の画像には対応していません。");
inline const QString kPhotographUnsupportedCodec = QStringLiteral("この画像の圧縮方式には対応していません。");
inline const QString kPhotographImageSequence =
    QStringLiteral("動画（画像シーケンス）のファイルには対応していません。");
inline const QString kPhotographUnknownKind = QStringLiteral("対応していない種類のファイルです。");
inline const QString kPhotographEmptyFile = QStringLiteral("ファイルが空です。");
inline const QString kPhotographCannotRead = QStringLiteral("ファイルを読み込めません。");
inline const QString kPhotographOutOfMemory = QStringLiteral("画像を読み込むためのメモリが足りません。");

} // namespace quorvel::gui

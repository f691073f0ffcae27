#pragma once

#include <QIcon>
#include <QString>

namespace quorvel::gui {

// Names and texts of the shell that more than one file needs.

// Settings live under this organisation and application (the recent-file list among them).
inline const QString kSettingsOrganization = QStringLiteral("Local AppWizard-Generated Applications");
inline const QString kSettingsApplication = QStringLiteral("Quorvel");

// The caption from start-up until the document is first renamed.
inline const QString kStartCaption = QStringLiteral("Taf Quorvel Ver 2.0");
// The caption afterwards is "<document title> - <kFrameTitle>".
inline const QString kFrameTitle = QStringLiteral("Quorvel2");
inline const QString kUntitled = QStringLiteral("無題");

inline const QString kDocumentExtension = QStringLiteral(".kbr");
inline const QString kDocumentFilter = QStringLiteral("Kobaru ﾌｧｲﾙ (*%1)").arg(kDocumentExtension);
inline const QString kAllFilesFilter = QStringLiteral("すべてのﾌｧｲﾙ (*)");

// "%1" is the document's title.
inline const QString kSaveChangesQuestion = QStringLiteral("%1 への変更を保存しますか?");
// Asked before a save writes over a file another program changed; "%1" is the document's title.
inline const QString kChangedOnDiskQuestion =
    QStringLiteral("%1 は他のプログラムによって変更されています。上書きしますか?");

// Asked at start for each autosave a program that did not end normally left behind.
inline const QString kRecoverQuestion =
    QStringLiteral("前回正常に終了しなかったときの文書が残っています。復元しますか?");
// "%1" is where an autosave that could not be read was kept.
inline const QString kDamagedAutosaveKept = QStringLiteral("自動保存された文書は %1 に残してあります。");
// "%1" is the folder, "%2" the system's reason.
inline const QString kAutosaveFolderUnreadable = QStringLiteral("自動保存の場所を読むことができません。\n%1\n\n%2");
// "%1" is the reason.
inline const QString kAutosaveFailed = QStringLiteral("自動保存できませんでした: %1");

inline const QString kIdleStatus = QStringLiteral("ﾚﾃﾞｨ");

// The program's own icon, from the resources.
QIcon AppIcon();

} // namespace quorvel::gui

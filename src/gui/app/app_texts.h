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
inline const QString kDocumentFilter = QStringLiteral("Kobaru ﾌｧｲﾙ (*.kbr)");
inline const QString kAllFilesFilter = QStringLiteral("すべてのﾌｧｲﾙ (*)");

// "%1" is the document's title.
inline const QString kSaveChangesQuestion = QStringLiteral("%1 への変更を保存しますか?");

inline const QString kIdleStatus = QStringLiteral("ﾚﾃﾞｨ");

// The program's own icon, from the resources.
QIcon AppIcon();

} // namespace quorvel::gui

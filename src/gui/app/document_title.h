#pragma once

#include <QString>

namespace quorvel::gui {

// The document's title: the file's name, or "無題" for a document never saved.
QString DocumentTitle(const QString& path);

// The frame's caption for a document title, with Qt's marker for unsaved changes.
QString FrameCaption(const QString& title);

// `path`, with the document extension added when it does not end in it (in any case).
QString WithDocumentExtension(const QString& path);

} // namespace quorvel::gui

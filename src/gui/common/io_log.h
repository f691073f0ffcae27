#pragma once

#include <QLoggingCategory>

namespace quorvel::gui {

// "quorvel.io": files that could not be read or written, with what the person is not shown: which
// file, the document reader's byte offset, the image kit's reason. The person reads only the
// system's message; this is for whoever has to find out why.
Q_DECLARE_LOGGING_CATEGORY(IoLog)

} // namespace quorvel::gui

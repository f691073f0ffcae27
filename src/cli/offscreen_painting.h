#pragma once

#include <iosfwd>
#include <memory>
#include <string>

class QByteArray;
class QGuiApplication;
class QString;

namespace quorvel::cli {

// Qt's painting needs an application object for its fonts. The painting commands make one for as
// long as they run, on the offscreen platform unless QT_QPA_PLATFORM asks for another, so the tool
// never needs a display. Where an application object already exists (a test's), it is used as is.
class OffscreenPainting {
public:
    OffscreenPainting();
    ~OffscreenPainting();
    OffscreenPainting(const OffscreenPainting&) = delete;
    OffscreenPainting& operator=(const OffscreenPainting&) = delete;

    // The resolution pictures are painted at: the screen's, or the offscreen platform's 96.
    int Dpi() const;

private:
    std::unique_ptr<QGuiApplication> m_app;
};

// Writes `bytes`, painted in memory, under exactly the name given (a name that is not UTF-8 would
// not survive the way through a QString), unless painting them failed for `problem`. On failure
// the reason goes to `err` and it returns false.
bool WritePainting(const std::string& outputPath, const QByteArray& bytes, const QString& problem, std::ostream& err);

} // namespace quorvel::cli

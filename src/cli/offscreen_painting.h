#pragma once

#include <memory>

class QGuiApplication;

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

private:
    std::unique_ptr<QGuiApplication> m_app;
};

} // namespace quorvel::cli

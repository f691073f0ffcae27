#pragma once

// The image kit's decoding slowed down row by row, so that a test can watch a load that takes
// seconds without a picture of hundreds of megabytes.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "gui/view/photograph_load_runner.h"

namespace quorvel::gui::testing {

class SlowPhotographDecoder {
public:
    explicit SlowPhotographDecoder(std::chrono::milliseconds perRow) : m_perRow(perRow) {}

    // Rows the decoder has reported so far, over every load; read from the test's thread.
    int RowsDecoded() const { return m_rows->load(); }

    // What the view is given; it keeps only its own copy of the counter, never the test's objects.
    PhotographDecoder Decoder() const
    {
        return [rows = m_rows, perRow = m_perRow](const QString& path, imagekit::DecodeProgress* progress) {
            Slowed slowed(*rows, perRow, progress);
            return LoadPhotograph(path, &slowed);
        };
    }

private:
    class Slowed final : public imagekit::DecodeProgress {
    public:
        Slowed(std::atomic<int>& rows, std::chrono::milliseconds perRow, imagekit::DecodeProgress* inner) :
            m_rows(rows),
            m_perRow(perRow),
            m_inner(inner)
        {}
        bool RowsDone(std::uint64_t done, std::uint64_t total) override
        {
            ++m_rows;
            std::this_thread::sleep_for(m_perRow);
            return m_inner == nullptr || m_inner->RowsDone(done, total);
        }

    private:
        std::atomic<int>& m_rows;
        std::chrono::milliseconds m_perRow;
        imagekit::DecodeProgress* m_inner;
    };

    std::chrono::milliseconds m_perRow;
    std::shared_ptr<std::atomic<int>> m_rows = std::make_shared<std::atomic<int>>(0);
};

} // namespace quorvel::gui::testing

#pragma once

// A folder of one test's own under the system's temporary folder, removed when the test ends.
// Plain C++ and GoogleTest, no Qt: the widget tests have QTemporaryDir.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace quorvel::test {

class ScratchDir {
public:
    // Named after the running test, with a part that mkdtemp makes unique: two runs of the same
    // tests at once (a second build folder) never share a folder, and one that a killed run left
    // behind is never reused.
    ScratchDir() : ScratchDir(CurrentTestLabel()) {}

    explicit ScratchDir(const std::string& label)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("quorvel-" + label + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
        m_path = pattern;
    }

    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    // The suite and test name with everything but letters, digits, '-' and '_' replaced (a
    // parameterised test's name holds '/').
    static std::string CurrentTestLabel()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string label = info == nullptr ? "test" : std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : label) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            if (!plain)
                c = '_';
        }
        return label;
    }

    std::filesystem::path m_path;
};

} // namespace quorvel::test

#pragma once

// Puts the C library into a locale whose decimal separator is a comma (German), as Qt does at start
// for a user whose LANG says so, and puts the previous locale back at the end. Plain C++ and POSIX,
// no Qt and no test framework, so that every kind of test can use it.
//
// A machine without the compiled German locale gets one made with localedef (the `locales`
// package's sources) into a temporary folder that LOCPATH then names; the folder is made once per
// process and removed when the process ends.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quorvel::test {

class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            m_previous = current;
        if (const char* path = std::getenv("LOCPATH"))
            m_previousLocPath = path;
        m_active = TrySet() || (MadeLocale() && TrySet());
    }

    ~CommaDecimalLocale()
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        if (m_previousLocPath)
            ::setenv("LOCPATH", m_previousLocPath->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }

    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // Whether the C library now writes 1.5 as "1,5".
    bool Active() const { return m_active; }
    static constexpr const char* kWhyNot =
        "no comma-decimal locale: de_DE.UTF-8 is not installed and localedef could not make it "
        "(install the locales package)";

private:
    static constexpr const char* kName = "de_DE.UTF-8";

    static bool TrySet()
    {
        if (std::setlocale(LC_ALL, kName) == nullptr)
            return false;
        const std::lconv* conventions = std::localeconv();
        return conventions != nullptr && std::string(conventions->decimal_point) == ",";
    }

    // Compiles the locale once into a folder of the process and points LOCPATH at it.
    static bool MadeLocale()
    {
        static const std::optional<std::filesystem::path> folder = []() -> std::optional<std::filesystem::path> {
            std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-locale-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                return std::nullopt;
            static const Remover remover{pattern};
            // -c: write the locale even where the sources draw warnings.
            const std::string command =
                "localedef -c -i de_DE -f UTF-8 '" + pattern + "/" + kName + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) == -1 || !std::filesystem::exists(pattern + "/" + kName))
                return std::nullopt;
            return std::filesystem::path(pattern);
        }();
        if (!folder)
            return false;
        return ::setenv("LOCPATH", folder->c_str(), 1) == 0;
    }

    struct Remover {
        std::string path;
        ~Remover()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };

    std::string m_previous = "C";
    std::optional<std::string> m_previousLocPath;
    bool m_active = false;
};

} // namespace quorvel::test

#include "core/model/cp932.h"

#include <cerrno>

#include <iconv.h>

namespace quorvel::cp932 {

namespace {

// One iconv conversion descriptor, closed on every path.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`. On an invalid or incomplete sequence: when `replacement` is given, it
    // is emitted and one input byte skipped; otherwise the conversion fails.
    std::optional<std::string> Convert(std::string_view in, const char* replacement)
    {
        if (!Valid())
            return std::nullopt;
        // A descriptor is used again and again: start each conversion from the initial state.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            if ((errno == EILSEQ || errno == EINVAL) && replacement != nullptr) {
                out += replacement;
                ++src;
                --srcLeft;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            return std::nullopt;
        }
        // Flush any shift state.
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(m_cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return out;
    }

private:
    iconv_t m_cd;
};

// Opening a descriptor costs far more than converting a name (a table of a thousand buildings
// converts a thousand names), so each thread keeps one of each direction open.
Converter& ToUtf8Converter()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& FromUtf8Converter()
{
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

} // namespace

std::optional<std::string> ToUtf8(std::string_view cp932)
{
    return ToUtf8Converter().Convert(cp932, nullptr);
}

std::string ToUtf8Lossy(std::string_view cp932)
{
    return ToUtf8Converter().Convert(cp932, "\xEF\xBF\xBD").value_or(std::string());
}

std::optional<std::string> FromUtf8(std::string_view utf8)
{
    return FromUtf8Converter().Convert(utf8, nullptr);
}

} // namespace quorvel::cp932

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Integer arithmetic with the results of 32-bit two's-complement machine code: sums and products
// wrap, and a float converted to an integer that cannot hold it gives INT32_MIN. Sane geometry never
// gets near these limits; values from damaged files do, and must give a defined result.
namespace quorvel {

inline int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t WrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t WrapAbs(int32_t a)
{
    return a < 0 ? WrapSub(0, a) : a;
}

// Truncation toward zero; NaN and values outside int32 give INT32_MIN, as the processor's own
// conversion does.
inline int32_t TruncToInt(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace quorvel

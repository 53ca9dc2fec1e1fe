// A checked printf for formats that come from data: each conversion must match
// the kind of the value passed for it, and the output is bounded. "%n", "*"
// widths and precisions, "%1$" positions and wide conversions are refused.
#pragma once

#include <cstddef>
#include <type_traits>

enum VekFmtArgType
{
    VEKFMT_INT,    // signed, 32 bits or fewer
    VEKFMT_UINT,   // unsigned, 32 bits or fewer
    VEKFMT_INT64,  // signed 64 bits
    VEKFMT_UINT64, // unsigned 64 bits
    VEKFMT_DOUBLE,
    VEKFMT_STRING,
    VEKFMT_POINTER,
};

struct VekFmtArg
{
    VekFmtArgType type;
    union
    {
        long long i;
        unsigned long long u;
        double d;
        const char* s;
        const void* p;
    };
};

// The longest width or precision a format may ask for.
#define VEKFMT_MAX_WIDTH 999

// Formats pFormat with the values into pDest (at most nDestSize - 1
// characters, always terminated when nDestSize > 0). Values beyond the
// conversions are ignored. Returns the length of the whole text (as snprintf
// does), or -1, with the empty text, when a conversion is malformed, refused,
// has no value or does not match its value's kind.
int Vek_FormatChecked(char* pDest, size_t nDestSize, const char* pFormat, const VekFmtArg* pArgs,
                      int nArgs);

// The value kind of a C++ value.
template <class T>
VekFmtArg VekFmtArgOf(const T& v)
{
    VekFmtArg a;
    if constexpr (std::is_array_v<T>)
    {
        return VekFmtArgOf(static_cast<const std::remove_extent_t<T>*>(v));
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        a.type = VEKFMT_INT;
        a.i = v ? 1 : 0;
    }
    else if constexpr (std::is_enum_v<T>)
    {
        return VekFmtArgOf(static_cast<std::underlying_type_t<T>>(v));
    }
    else if constexpr (std::is_integral_v<T>)
    {
        if constexpr (std::is_signed_v<T>)
        {
            a.type = sizeof(T) <= 4 ? VEKFMT_INT : VEKFMT_INT64;
            a.i = v;
        }
        else
        {
            a.type = sizeof(T) <= 4 ? VEKFMT_UINT : VEKFMT_UINT64;
            a.u = v;
        }
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        a.type = VEKFMT_DOUBLE;
        a.d = static_cast<double>(v);
    }
    else if constexpr (std::is_same_v<T, std::nullptr_t>)
    {
        a.type = VEKFMT_POINTER;
        a.p = nullptr;
    }
    else if constexpr (std::is_convertible_v<const T&, const char*>)
    {
        a.type = VEKFMT_STRING;
        a.s = static_cast<const char*>(v);
    }
    else
    {
        static_assert(std::is_pointer_v<T>, "a value of this type cannot be formatted");
        a.type = VEKFMT_POINTER;
        a.p = static_cast<const void*>(v);
    }
    return a;
}

// Formats with C++ values: Vek_Format(buf, sizeof(buf), fmt, 3, "x").
template <class... A>
int Vek_Format(char* pDest, size_t nDestSize, const char* pFormat, const A&... values)
{
    const VekFmtArg args[sizeof...(A) + 1] = {VekFmtArgOf(values)..., VekFmtArg{VEKFMT_INT, {0}}};
    return Vek_FormatChecked(pDest, nDestSize, pFormat, args, (int)sizeof...(A));
}

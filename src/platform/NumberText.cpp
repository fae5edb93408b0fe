/*
 * Turns doubles and integers into text and back with std::to_chars and std::from_chars, which
 * ignore the locale, and cuts doubles down to integers without overflow. The Format functions fill
 * a stack buffer large enough for their longest result, so they use the end pointer unchecked. The
 * two readers differ in strictness: ParseField demands that the whole text be one finite number
 * and reports failure, while ParseDouble takes a leading number and falls back to 0 or a limit,
 * which DecimalExponent helps to choose.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace
{
constexpr int kMaxDecimals = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Listed by hand so that the locale plays no part and a negative char is harmless, unlike with
// std::isspace.
bool IsStreamSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Decimal exponent of the first significant digit of a number text that
// from_chars found out of range ("1e400" gives 400, "0.000...1e-300" a large
// negative one): tells overflow from underflow.
long long DecimalExponent(std::string_view number)
{
    std::size_t i = 0;
    if (i < number.size() && number[i] == '-')
        ++i;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    bool significant = false;
    for (; i < number.size() && IsDigit(number[i]); ++i)
    {
        if (number[i] != '0')
            significant = true;
        // Leading zeros don't count: "007" has one integer digit.
        if (significant)
            ++integerDigits;
    }
    if (i < number.size() && number[i] == '.')
    {
        for (++i; i < number.size() && IsDigit(number[i]); ++i)
        {
            if (!significant && number[i] == '0')
                ++leadingFractionZeros;
            else
                significant = true;
        }
    }
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E'))
    {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        // The cap keeps a very long run of exponent digits from overflowing the sum; only the sign
        // and rough size matter.
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    // "123.4" has its first digit at 3 - 1 = 2; "0.00012" has three zeros after the point, giving
    // -4, and "0.00012e-5" gives -9.
    long long position = integerDigits > 0 ? integerDigits - 1 : -leadingFractionZeros - 1;
    return position + exponent;
}

template <typename Int>
Int TruncateSaturating(double value)
{
    // Not-a-number fails both comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    // Both limits are exact doubles for 32-bit; for 64-bit the upper one rounds up
    // to 2^63, which is itself out of range, hence >=.
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    // The value now lies strictly between the limits, so the cast is defined: -2.9 gives -2.
    return static_cast<Int>(value);
}
}

namespace NumberText
{
std::string FormatGeneral(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    decimals = std::min(decimals, kMaxDecimals);
    // 309 integer digits of the largest double, sign, point, decimals.
    char buffer[320 + kMaxDecimals];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // With 0 decimals to_chars writes no point, so it is added here; "inf" and "nan" stay bare.
    if (decimals == 0 && std::isfinite(value))
        text += '.';
    return text;
}

double RoundThroughText(double value, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    decimals = std::min(decimals, kMaxDecimals);
    char buffer[320 + kMaxDecimals];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return value;
    // Starts as the input, so a failed read would return it unrounded. The sign survives: -0.04
    // with 1 decimal becomes "-0.0" and then -0.0.
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

std::string FormatField(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

bool ParseField(std::string_view text, double& value)
{
    while (!text.empty() && IsStreamSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsStreamSpace(text.back()))
        text.remove_suffix(1);
    // from_chars takes no "+", the exchange does; "+-1" is no number for either.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    // A local, because from_chars would already have stored 2.5 for "2.5abc" before the trailing
    // text is noticed.
    double read = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::general);
    // The three tests catch different texts: "1e400" sets the error code, "1,5" stops at the
    // comma, and "inf" parses whole but isn't finite.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

std::string FormatInteger(std::int64_t value)
{
    // The longest value, the 64-bit minimum, takes 20 characters with its sign.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatUnsigned(std::uint64_t value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double ParseDouble(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && IsStreamSpace(text[start]))
        ++start;
    // from_chars takes no "+", a stream does; "+-1" is no number for either.
    if (start < text.size() && text[start] == '+')
    {
        ++start;
        if (start < text.size() && text[start] == '-')
            return 0.0;
    }
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    double value = 0.0;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range)
    {
        // Cut at the end of the number, so in "-1e400 m" only "-1e400" is examined.
        std::string_view number(first, static_cast<std::size_t>(result.ptr - first));
        bool negative = !number.empty() && number.front() == '-';
        // The sign is enough: a number out of range has an exponent in the hundreds or beyond,
        // either way.
        if (DecimalExponent(number) > 0)
            return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        return negative ? -0.0 : 0.0;
    }
    return value;
}

std::int32_t TruncateToInt32(double value) { return TruncateSaturating<std::int32_t>(value); }

std::int64_t TruncateToInt64(double value) { return TruncateSaturating<std::int64_t>(value); }
}

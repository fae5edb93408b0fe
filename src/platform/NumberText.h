#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number text that never depends on the process locale. The application object
// sets the C library's locale from the environment, and under a Russian locale
// printf("%g") writes "0,3"; files and labels of the system always use ".".
namespace NumberText
{
// What an output stream in the classic locale gives with its default settings
// (precision 6): printf "%g": six significant digits, trailing zeros dropped,
// exponent form below 1e-4 and from 1e6 ("1.5e+06", "1e-05").
// Infinities and not-a-number give "inf", "-inf", "nan", which ParseDouble reads back.
std::string FormatGeneral(double value);

// printf "%#.*f": fixed notation with `decimals` decimals and the decimal point
// always shown (3 with 0 decimals gives "3."). A negative count means 6, as in
// printf; counts above 100 are taken as 100 (a count read from a file must not
// make a text of any size).
std::string FormatFixed(double value, int decimals);

// The value printed as FormatFixed prints it and read back: the rounding of the
// decimal text, so 2.675 (stored a little below) gives 2.67 with 2 decimals.
// The system rounds stored coordinates and sizes this way.
double RoundThroughText(double value, int decimals);

// What a dialog's number field shows: printf "%.15g" (0.0001 shows "0.0001",
// 3000.46 shows "3000.46", 1e-05 shows "1e-05").
std::string FormatField(double value);

// Reads a number field's whole text as a dialog's data exchange does: white
// space around one number, an optional sign, "." as the decimal point. False,
// with `value` untouched, for anything else - an empty text, a trailing word,
// a decimal comma - and for a number that is not finite ("inf", "nan", "1e400").
bool ParseField(std::string_view text, double& value);

std::string FormatInteger(std::int64_t value);
std::string FormatUnsigned(std::uint64_t value);

// Reads one number the way a classic-locale input stream reads a double: leading
// white space skipped, then the longest leading number ("2.5abc" gives 2.5),
// the rest ignored; 0 when the text starts with no number. A value beyond the
// range of double gives the largest double of its sign, one below the smallest
// normal magnitude gives what the nearest double or 0 is.
double ParseDouble(std::string_view text);

// Truncation toward zero that saturates at the limits of the target type
// instead of being undefined ("1e400" or "3e9" read into an int field);
// not-a-number gives 0.
std::int32_t TruncateToInt32(double value);
std::int64_t TruncateToInt64(double value);
}

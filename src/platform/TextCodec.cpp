#include "platform/TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace
{
constexpr unsigned char kUndefinedCp1251Byte = 0x98;

// One iconv conversion descriptor for the calling thread and direction.
class Converter
{
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + inLeft) as it can and appends to `out`;
    // returns false when iconv stopped on a sequence it cannot convert
    // (in then points at that sequence).
    bool Convert(const char*& in, std::size_t& inLeft, std::string& out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        while (inLeft > 0)
        {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

Converter& ToCp1251()
{
    thread_local Converter converter("CP1251", "UTF-8");
    return converter;
}

Converter& FromCp1251()
{
    thread_local Converter converter("UTF-8", "CP1251");
    return converter;
}

// Length of the UTF-8 sequence starting at `s` (at most `left` bytes) when it is
// well formed, else 0.
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t left)
{
    unsigned char lead = s[0];
    std::size_t length = lead < 0x80 ? 1
        : (lead >> 5) == 0x6         ? 2
        : (lead >> 4) == 0xE         ? 3
        : (lead >> 3) == 0x1E        ? 4
                                     : 0;
    if (length == 0 || length > left)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    return length;
}
}

namespace TextCodec
{
std::string Utf8ToCp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    Converter& converter = ToCp1251();
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    while (inLeft > 0)
    {
        if (converter.Ok() && converter.Convert(in, inLeft, out))
            break;
        const auto* s = reinterpret_cast<const unsigned char*>(in);
        std::size_t length = Utf8SequenceLength(s, inLeft);
        if (length == 2 && s[0] == 0xC2 && s[1] == kUndefinedCp1251Byte)
            out.push_back(static_cast<char>(kUndefinedCp1251Byte)); // U+0098, see the header
        else if (length == 1)
            out.push_back(static_cast<char>(s[0])); // only without iconv: ASCII is the same
        else
            out.push_back('?');
        std::size_t skip = length == 0 ? 1 : length;
        in += skip;
        inLeft -= skip;
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    Converter& converter = FromCp1251();
    const char* in = cp1251.data();
    std::size_t inLeft = cp1251.size();
    while (inLeft > 0)
    {
        if (converter.Ok() && converter.Convert(in, inLeft, out))
            break;
        auto byte = static_cast<unsigned char>(*in);
        if (byte == kUndefinedCp1251Byte)
            out += "\xC2\x98";
        else if (byte < 0x80)
            out.push_back(static_cast<char>(byte));
        else
            out.push_back('?');
        ++in;
        --inLeft;
    }
    return out;
}
}

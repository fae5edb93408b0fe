#include "project/PictureStreamNames.h"

#include "platform/CompoundFile.h"

#include <algorithm>
#include <string_view>

namespace
{
constexpr std::size_t kMaxNameUnits = 31; // UTF-16 units of a compound-file element name

bool SameBytes(const PictureBytes& a, const PictureBytes& b)
{
    if (a == b)
        return true;
    return a && b && *a == *b;
}

// UTF-16 units of a UTF-8 text: two for a character beyond the basic plane.
std::size_t Utf16Units(std::string_view text)
{
    std::size_t units = 0;
    for (unsigned char c : text)
    {
        if ((c & 0xC0) == 0x80)
            continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Drops the first character of a UTF-8 text.
std::string_view DropFirst(std::string_view text)
{
    std::size_t next = 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
        ++next;
    return text.substr(std::min(next, text.size()));
}
} // namespace

void PictureStreamNames::Reserve(const std::string& name) { taken_.push_back({name, nullptr}); }

const PictureStreamNames::Taken* PictureStreamNames::Find(const std::string& name) const
{
    // The file's directory compares names without regard to letter case, so
    // "A.JPG" would replace "a.jpg" there.
    for (const Taken& t : taken_)
        if (CompoundFile::SameName(t.name, name))
            return &t;
    return nullptr;
}

PictureStreamNames::Claim PictureStreamNames::Take(const std::string& wanted, const PictureBytes& bytes)
{
    for (int number = 1;; ++number)
    {
        const std::string name = number == 1 ? wanted : WithSuffix(wanted, number);
        const Taken* holder = Find(name);
        if (!holder)
        {
            taken_.push_back({name, bytes});
            return {name, true};
        }
        if (holder->bytes && SameBytes(holder->bytes, bytes))
            return {holder->name, false};
    }
}

std::string PictureStreamNames::WithSuffix(const std::string& name, int number)
{
    const std::string suffix = "~" + std::to_string(number);
    std::string_view base = name;
    while (!base.empty() && Utf16Units(base) + Utf16Units(suffix) > kMaxNameUnits)
        base = DropFirst(base);
    return std::string(base) + suffix;
}

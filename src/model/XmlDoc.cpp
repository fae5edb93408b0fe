/*
 * Writes and reads a simple XML text through two separate stores. Writing builds a list of lines,
 * where an element's handle is an iterator to its closing line and new content goes in just before
 * it; CreateRoot comes first, and ToString or SaveFile joins the lines. Reading cuts a text into
 * tokens that end at ">", gives each a depth, and finds elements and values by depth and tag text
 * within index ranges that start from GetRoot. Loading doesn't fill the written lines, nor does
 * writing fill the tokens.
 */
#include "model/XmlDoc.h"

#include "geometry/GeometryHelpers.h"
#include "platform/Err.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <algorithm>

namespace
{
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "&" first, so that an escape written for ">" is not escaped again.
// An attribute value also escapes "<": an opening tag holding "</" would be
// taken for a closing one, which shifts the levels of everything after it.
// A leaf value keeps its "<" as files always had it: its token is a closing
// one either way, and the readers of those files read the value unescaped.
std::string EscapeValue(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '<':
            if (attribute)
                out += "&lt;";
            else
                out += c;
            break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

// One left-to-right pass, so "&amp;gt;" gives "&gt;". Any other "&" (old files
// wrote "&" bare) stays as it is.
std::string Unescape(const std::string& text)
{
    static const struct
    {
        const char* escape;
        char character;
    } escapes[] = {{"&amp;", '&'}, {"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'}};

    if (text.find('&') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        bool replaced = false;
        if (text[i] == '&')
        {
            for (const auto& e : escapes)
            {
                std::size_t length = std::char_traits<char>::length(e.escape);
                // At the end of the text compare sees only the characters left, so a cut-off "&am"
                // doesn't match and is copied as it stands.
                if (text.compare(i, length, e.escape) == 0)
                {
                    out += e.character;
                    i += length;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Without a NUL, find gives npos and the whole text is returned.
std::string UpToFirstNul(const std::string& text) { return text.substr(0, text.find('\0')); }
}

// ---- writing ----

XmlElement XmlDoc::CreateRoot(const std::string& name)
{
    if (!lines.empty())
        throw Err("Root already exist");
    lines.push_back("<" + name + ">");
    lines.push_back("</" + name + ">");
    // List iterators survive insertions elsewhere, so this handle stays good while lines are
    // added, until Clear.
    root = XmlElement(std::prev(lines.end()));
    return root;
}

void XmlDoc::InsertLine(const XmlElement& parent, std::string line)
{
    // A handle made before CreateRoot (or a default one) has no line to insert before.
    if (!parent.valid_)
        throw Err("XmlElement without a document line");
    // Inserting before the closing line puts children in the order they were added.
    lines.insert(parent.closingLine_, std::move(line));
}

XmlElement XmlDoc::AddElement(const XmlElement& parent, const std::string& name)
{
    InsertLine(parent, "<" + name + ">");
    InsertLine(parent, "</" + name + ">");
    // Both lines went in before the parent's closing line, so the one just ahead of it is the new
    // closing tag: "<r>", "<a>", "</a>", "</r>".
    return XmlElement(std::prev(parent.closingLine_));
}

void XmlDoc::SetAttribute(const XmlElement& element, const std::string& name, const std::string& value)
{
    if (!element.valid_ || element.closingLine_ == lines.begin())
        return;
    // The line before the closing one is the opening tag only while the element is empty, so
    // attributes must be set before any child or leaf is added.
    std::string& line = *std::prev(element.closingLine_);
    // Attribute values have their ">" escaped, so the first ">" ends the tag and each new
    // attribute lands after the earlier ones: "<a>", "<a x="1">", "<a x="1" y="2">".
    std::size_t end = line.find('>');
    if (end == std::string::npos)
        return;
    line.insert(end, " " + name + "=\"" + EscapeValue(value, true) + "\"");
}

void XmlDoc::AddLeaf(const XmlElement& parent, const std::string& key, const std::string& valueText)
{
    // valueText is written as it is. Callers with free text must escape it first, as AddString,
    // AddText and AddCString do.
    InsertLine(parent, "<" + key + ">" + valueText + "</" + key + ">");
}

void XmlDoc::AddDouble(const XmlElement& parent, const std::string& key, double value)
{
    AddLeaf(parent, key, NumberText::FormatGeneral(value));
}

void XmlDoc::AddFloat(const XmlElement& parent, const std::string& key, float value)
{
    AddLeaf(parent, key, NumberText::FormatGeneral(static_cast<double>(value)));
}

void XmlDoc::AddDoubleFixed(const XmlElement& parent, const std::string& key, double value, int decimals)
{
    AddLeaf(parent, key, NumberText::FormatFixed(value, decimals));
}

void XmlDoc::AddInt(const XmlElement& parent, const std::string& key, std::int32_t value)
{
    AddLeaf(parent, key, NumberText::FormatInteger(value));
}

void XmlDoc::AddUInt(const XmlElement& parent, const std::string& key, std::uint32_t value)
{
    AddLeaf(parent, key, NumberText::FormatUnsigned(value));
}

void XmlDoc::AddUInt64(const XmlElement& parent, const std::string& key, std::uint64_t value)
{
    AddLeaf(parent, key, NumberText::FormatUnsigned(value));
}

void XmlDoc::AddBool(const XmlElement& parent, const std::string& key, bool value)
{
    AddLeaf(parent, key, value ? "1" : "0");
}

void XmlDoc::AddString(const XmlElement& parent, const std::string& key, const std::string& value)
{
    AddLeaf(parent, key, EscapeValue(value, false));
}

void XmlDoc::AddText(const XmlElement& parent, const std::string& key, const char* value)
{
    // A null pointer writes an empty leaf, so the key is still found when the file is read.
    AddLeaf(parent, key, EscapeValue(value ? std::string(value) : std::string(), false));
}

void XmlDoc::AddCString(const XmlElement& parent, const std::string& key, std::string value)
{
    // The text is cut before it is escaped, so a fixed buffer's contents after the terminator
    // don't reach the file.
    AddLeaf(parent, key, EscapeValue(UpToFirstNul(value), false));
}

std::string XmlDoc::ToString() const
{
    std::string text = kDeclaration;
    text += '\n';
    for (const std::string& line : lines)
    {
        text += line;
        text += '\n';
    }
    return text;
}

void XmlDoc::SaveFile(const std::string& path) const
{
    // ToString gives UTF-8 although its declaration names windows-1251; the two agree only after
    // this conversion.
    TextFile::WriteAtomic(path, TextCodec::Utf8ToCp1251(ToString()));
}

void XmlDoc::Clear()
{
    // Every handle given out so far points to a removed line and must not be used again. The
    // loaded tokens stay.
    lines.clear();
    root = XmlElement();
}

// ---- reading ----

bool XmlDoc::LoadFile(const std::string& path)
{
    std::string bytes;
    // A file that can't be read leaves the tokens of an earlier load in place.
    if (!TextFile::TryReadBytes(path, bytes))
        return false;
    LoadString(TextCodec::Cp1251ToUtf8(TextFile::CrLfToLf(bytes)));
    return true;
}

void XmlDoc::LoadString(const std::string& text)
{
    loadList.clear();
    std::size_t position = 0;
    // Each piece runs up to and including the next ">" (one is added when the
    // text ends without it); the line feed a writer puts after each tag leads
    // the next piece and is cut off there.
    while (position < text.size())
    {
        std::size_t end = text.find('>', position);
        std::string piece;
        if (end == std::string::npos)
        {
            piece = text.substr(position);
            position = text.size();
        }
        else
        {
            piece = text.substr(position, end - position);
            position = end + 1;
        }
        // With ">" always added, front() never meets an empty piece, even after a line feed is cut
        // off. The line feed behind the last tag ends up as a lone ">" and is skipped.
        piece += '>';
        if (piece.front() == '\n')
            piece.erase(0, 1);
        if (piece.front() == '\r')
            piece.erase(0, 1);
        if (piece == ">")
            continue;
        // A leaf's value shares a token with its closing tag: "<n>5</n>" gives "<n>" and "5</n>".
        // GetString relies on this.
        loadList.push_back(XmlToken{std::move(piece), -1});
    }

    // The declaration has no closing tag, so it must go before depths are counted, or everything
    // after it would lie one level too deep.
    if (!loadList.empty() && Contains(loadList.front().text, "version"))
        loadList.erase(loadList.begin());

    // An opening and its closing tag get the same depth. The level rises only for an opening tag
    // that doesn't follow a closing one, and falls only for a closing tag that does. In
    // "<r><a>5</a><b>6</b></r>" the depths are 0 for "<r>", 1 for the four tokens of a and b, and
    // 0 again for "</r>".
    int level = -1;
    bool afterClosing = false;
    for (XmlToken& token : loadList)
    {
        if (Contains(token.text, "</"))
        {
            if (afterClosing)
                --level;
            token.depth = level;
            afterClosing = true;
        }
        else if (afterClosing)
        {
            token.depth = level;
            afterClosing = false;
        }
        else
        {
            token.depth = ++level;
        }
    }
}

XmlRange XmlDoc::GetRoot() const
{
    // A root takes at least an opening and a closing token. The range's last index is that of the
    // closing token, and searches stop before it.
    if (loadList.size() < 2)
        throw Err("Empty loadList");
    return XmlRange{0, loadList.size() - 1};
}

bool XmlDoc::IsOpenTag(const std::string& token, const std::string& name)
{
    // The name may stand anywhere in the token, which lets a tag with attributes match; a longer
    // name that contains it matches as well.
    return Contains(token, name) && Contains(token, "<") && Contains(token, ">") && !Contains(token, "</");
}

bool XmlDoc::IsCloseTag(const std::string& token, const std::string& name)
{
    return Contains(token, name) && Contains(token, "</") && Contains(token, ">");
}

bool XmlDoc::IsValueTag(const std::string& token, const std::string& key)
{
    // Compares what lies between the first and last characters, so unlike IsOpenTag it needs the
    // exact key and a tag without attributes.
    return IsOpenTag(token, key) && token.size() >= 2 && token.compare(1, token.size() - 2, key) == 0;
}

std::vector<XmlRange> XmlDoc::FindChildren(const XmlRange& range, const std::string& name) const
{
    std::vector<XmlRange> children;
    if (range.first >= loadList.size())
        return children;
    // Only direct children have this depth. Deeper elements of the same name are passed over, and
    // so is the range's own opening tag, where the loop starts.
    const int childDepth = loadList[range.first].depth + 1;
    const std::size_t end = std::min(range.last, loadList.size());
    bool open = false;
    std::size_t opening = 0;
    for (std::size_t i = range.first; i < end; ++i)
    {
        const XmlToken& token = loadList[i];
        if (token.depth != childDepth)
            continue;
        if (IsOpenTag(token.text, name))
        {
            open = true;
            opening = i;
        }
        else if (open && IsCloseTag(token.text, name))
        {
            // The child's range has the same form as the root's, so it can be passed straight back
            // to the search functions.
            children.push_back(XmlRange{opening, i});
            open = false;
        }
    }
    return children;
}

bool XmlDoc::GetString(const XmlRange& range, const std::string& key, std::string& value) const
{
    if (range.first >= loadList.size())
        return false;
    const int childDepth = loadList[range.first].depth + 1;
    const std::size_t end = std::min(range.last, loadList.size());
    for (std::size_t i = range.first; i < end; ++i)
    {
        // With a repeated key, the first one in the range is used.
        if (loadList[i].depth != childDepth || !IsValueTag(loadList[i].text, key))
            continue;
        // A key tag as the very last token of a cut-off text has no value.
        if (i + 1 >= loadList.size())
            return false;
        std::string text = loadList[i + 1].text;
        const std::string closing = "</" + key + ">";
        // The closing tag is cut off before unescaping, so an escaped "<" or ">" in the value
        // can't be mistaken for part of it. For an empty leaf the token is just the closing tag,
        // and the value becomes an empty string.
        if (text.size() >= closing.size() && text.compare(text.size() - closing.size(), closing.size(), closing) == 0)
            text.erase(text.size() - closing.size());
        value = Unescape(text);
        return true;
    }
    // On failure value isn't touched, so a caller can put a default in it beforehand. The other
    // getters keep to this too.
    return false;
}

bool XmlDoc::GetDouble(const XmlRange& range, const std::string& key, double& value) const
{
    std::string text;
    if (!GetString(range, key, text))
        return false;
    value = TextToDouble(text);
    return true;
}

bool XmlDoc::GetInt(const XmlRange& range, const std::string& key, std::int32_t& value) const
{
    double number = 0.0;
    if (!GetDouble(range, key, number))
        return false;
    // The number is read as a double, which holds each 32-bit integer exactly; a text with a
    // fraction loses it, so 3.7 gives 3.
    value = NumberText::TruncateToInt32(number);
    return true;
}

bool XmlDoc::GetAttribute(const XmlRange& range, const std::string& name, std::string& value) const
{
    if (range.first >= loadList.size())
        return false;
    const std::string& token = loadList[range.first].text;
    std::size_t at = token.find(name);
    if (at == std::string::npos)
        return false;
    std::size_t open = token.find('"', at + name.size());
    if (open == std::string::npos)
        return false;
    std::size_t close = token.find('"', open + 1);
    // An empty attribute counts as missing. The next quote is the end of the value, because quotes
    // inside it are written as "&quot;".
    if (close == std::string::npos || close == open + 1)
        return false;
    value = Unescape(token.substr(open + 1, close - open - 1));
    return true;
}

// ---- value texts ----

std::string ToString(double value) { return NumberText::FormatGeneral(value); }
std::string ToString(float value) { return NumberText::FormatGeneral(static_cast<double>(value)); }
std::string ToString(int value) { return NumberText::FormatInteger(value); }
std::string ToString(unsigned int value) { return NumberText::FormatUnsigned(value); }
std::string ToString(long value) { return NumberText::FormatInteger(value); }
std::string ToString(unsigned long value) { return NumberText::FormatUnsigned(value); }
std::string ToString(long long value) { return NumberText::FormatInteger(value); }
std::string ToString(unsigned long long value) { return NumberText::FormatUnsigned(value); }
std::string ToString(bool value) { return value ? "1" : "0"; }
std::string ToString(const std::string& value) { return value; }
// Without this overload a string literal would go to the bool one, since a pointer converts to
// bool before it converts to std::string, and the result would be "1".
std::string ToString(const char* value) { return value ? std::string(value) : std::string(); }

std::string ToStringFixed(double value, int decimals) { return NumberText::FormatFixed(value, decimals); }

std::string FormatNumber(double value, int decimals)
{
    std::string text = NumberText::FormatFixed(value, decimals);
    // With no decimals a point would have nothing behind it, so one left by the formatting is
    // removed: "12." becomes "12".
    if (decimals == 0)
    {
        std::size_t point = text.find('.');
        if (point != std::string::npos)
            text.erase(point, 1);
    }
    return text;
}

// The second argument has no effect; it only gives calls the same shape as those of FormatNumber.
std::string FormatInteger(std::int32_t value, int /*decimals*/) { return NumberText::FormatInteger(value); }

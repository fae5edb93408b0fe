#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// The system's own small XML layer: a document is written as a list of lines,
// one tag or leaf per line, and read back as a flat list of tokens carrying their
// nesting levels, in which elements and values are looked up by name. It is not
// a general XML parser: the lookups are textual and every stored file of the
// system depends on their exact rules.
//
// Text is UTF-8 in memory. Files are windows-1251 (as the declaration says):
// LoadFile and SaveFile convert at the file boundary; XmlStorage converts its
// streams the same way.
//
// Escapes: a value holding ">" (or an attribute value holding a double quote
// or "<") used to break the token structure of everything after it. Values are
// written with "&amp;" and "&gt;", attribute values with "&quot;" and "&lt;"
// too; GetString and GetAttribute decode "&amp;", "&gt;", "&lt;" and "&quot;".
// Files written before carry no escapes and read as before.

// One piece of a loaded text: the text up to and including its ">".
struct XmlToken
{
    std::string text;
    std::int32_t depth = -1; // 0 for the root's tokens; -1 until the level pass
};

// Write-side handle of an element: the position of the line that closes it.
// Everything added to the element goes immediately before that line, so the
// handle stays valid while lines are inserted; XmlDoc::Clear invalidates it.
class XmlElement
{
public:
    XmlElement() = default;
    bool IsValid() const { return valid_; }

private:
    friend class XmlDoc;
    explicit XmlElement(std::list<std::string>::iterator closingLine) : closingLine_(closingLine), valid_(true) {}

    std::list<std::string>::iterator closingLine_{};
    bool valid_ = false;
};

// Read-side handle of an element: positions in the token list of its opening
// (first) and closing (last) token. A lookup examines first up to, not
// including, last. A new load invalidates it.
struct XmlRange
{
    std::size_t first = 0;
    std::size_t last = 0;
};

class XmlDoc
{
public:
    XmlDoc() = default;
    virtual ~XmlDoc() = default;
    // A copy would keep `root` pointing into the other document's lines.
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    // Moving keeps the lines' nodes, so `root` stays valid.
    XmlDoc(XmlDoc&&) = default;
    XmlDoc& operator=(XmlDoc&&) = default;

    // ---- writing ----
    // Raises Err "Root already exist" when the document has lines.
    XmlElement CreateRoot(const std::string& name);
    XmlElement AddElement(const XmlElement& parent, const std::string& name);
    // Lands before the first ">" of the line before the element's closing line:
    // the element's opening tag while it has no children, else the last line of
    // its last child. Callers set attributes right after AddElement.
    void SetAttribute(const XmlElement& element, const std::string& name, const std::string& value);

    void AddDouble(const XmlElement& parent, const std::string& key, double value);
    void AddFloat(const XmlElement& parent, const std::string& key, float value);
    void AddDoubleFixed(const XmlElement& parent, const std::string& key, double value, int decimals);
    void AddInt(const XmlElement& parent, const std::string& key, std::int32_t value);
    void AddUInt(const XmlElement& parent, const std::string& key, std::uint32_t value);
    void AddUInt64(const XmlElement& parent, const std::string& key, std::uint64_t value);
    void AddBool(const XmlElement& parent, const std::string& key, bool value);
    void AddString(const XmlElement& parent, const std::string& key, const std::string& value);
    // The text up to its terminating NUL.
    void AddText(const XmlElement& parent, const std::string& key, const char* value);
    // The text up to its first NUL.
    void AddCString(const XmlElement& parent, const std::string& key, std::string value);

    // The declaration and every line, each followed by one LF (UTF-8 text).
    std::string ToString() const;
    // ToString in windows-1251, written atomically; raises Err on failure.
    void SaveFile(const std::string& path) const;
    // Empties the lines only; CreateRoot must be called again.
    void Clear();

    // ---- reading ----
    // False, with nothing changed, when the file cannot be read; else its tokens
    // replace the loaded ones. The file is windows-1251, read in text mode
    // (CR LF becomes LF).
    bool LoadFile(const std::string& path);
    void LoadString(const std::string& text);

    // Raises Err "Empty loadList" when fewer than two tokens are loaded.
    XmlRange GetRoot() const;
    // Child elements one level below the range whose tags contain `name`.
    std::vector<XmlRange> FindChildren(const XmlRange& range, const std::string& name) const;
    // The value of the first direct leaf "<key>" of the range; false and `value`
    // untouched when there is none.
    bool GetString(const XmlRange& range, const std::string& key, std::string& value) const;
    bool GetDouble(const XmlRange& range, const std::string& key, double& value) const;
    // GetDouble truncated toward zero, saturating at the int range.
    bool GetInt(const XmlRange& range, const std::string& key, std::int32_t& value) const;
    // The value between the two double quotes after the first occurrence of
    // `name` in the range's opening token; false when absent or empty.
    bool GetAttribute(const XmlRange& range, const std::string& name, std::string& value) const;

    static bool IsValueTag(const std::string& token, const std::string& key);
    static bool IsOpenTag(const std::string& token, const std::string& name);
    static bool IsCloseTag(const std::string& token, const std::string& name);

    // The loaded tokens (read only), for readers that walk them themselves.
    const std::vector<XmlToken>& Tokens() const { return loadList; }

    // The root made by CreateRoot; invalid before that and after Clear.
    XmlElement root;

protected:
    std::list<std::string> lines;
    std::vector<XmlToken> loadList;

private:
    void InsertLine(const XmlElement& parent, std::string line);
    void AddLeaf(const XmlElement& parent, const std::string& key, const std::string& valueText);
};

// Value-to-text helpers of the writer: the value as a fresh classic-locale
// string stream writes it (doubles and floats with six significant digits,
// a bool as "1" or "0", texts unchanged).
std::string ToString(double value);
std::string ToString(float value);
std::string ToString(int value);
std::string ToString(unsigned int value);
std::string ToString(long value);
std::string ToString(unsigned long value);
std::string ToString(long long value);
std::string ToString(unsigned long long value);
std::string ToString(bool value);
std::string ToString(const std::string& value);
std::string ToString(const char* value);

// Fixed notation with n decimals, the decimal point always shown ("3." for 0).
std::string ToStringFixed(double value, int decimals);
// As ToStringFixed; with 0 decimals the point is removed ("3").
std::string FormatNumber(double value, int decimals);
// The plain decimal digits of the value: the decimals do not change an integer's
// text (7 gives "7" with 3 decimals as with 0).
std::string FormatInteger(std::int32_t value, int decimals = 0);

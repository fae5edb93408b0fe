/*
 * Fills the new-camera values from a calibration file, either a text report or an XML export. Each
 * import handler asks for a path and hands it to its reader, which brings the file's text to
 * UTF-8, writes what it finds straight into the caller's values and finally makes make, model and
 * number single lines. The text reader passes one line at a time to a parser that picks a rule by
 * the number of colon-separated pieces and the label; a field whose line is absent keeps its
 * earlier value. The XML reader instead assigns its whole set of fields at once, after it has
 * found the camera node.
 */
#include "project/CalibrationImport.h"

#include "geometry/GeometryHelpers.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UserService.h"

#include <pugixml.hpp>

#include <locale>
#include <sstream>

namespace
{
// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // E0 with a second byte below A0 would spell a character that fits in two bytes, and
            // ED with one above 9F would spell a surrogate: ED A0 80 would be U+D800.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            // F0 with a second byte below 90 would stay under U+10000, which fits in three bytes;
            // F4 90 80 80 would be U+110000, past the last code point.
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return false;
        // A sequence cut off by the end of the text is invalid. The test must come before the loop
        // below, which reads up to bytes[i + length - 1].
        if (i + length > size)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char c = bytes[i + k];
            if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

// The program's text is UTF-8; a file written in the Russian 8-bit code page is
// read as such.
std::string AsUtf8(const std::string& bytes) { return IsValidUtf8(bytes) ? bytes : TextCodec::Cp1251ToUtf8(bytes); }

// The first of exactly two space-separated words of the piece ("24 mm" gives
// "24"); false for any other count of words.
bool FirstOfTwoWords(const std::string& piece, std::string& word)
{
    std::vector<std::string> words;
    // Empty parts are dropped, so the blank after the colon does not count: " 24 mm" gives two
    // words, while "24mm" gives one and is refused.
    SplitString(piece, " ", words);
    if (words.size() != 2)
        return false;
    word = words[0];
    return true;
}

// On false the value keeps what it held, so a piece of another form does not zero a field.
bool FirstNumberOfTwoWords(const std::string& piece, double& value)
{
    std::string word;
    if (!FirstOfTwoWords(piece, word))
        return false;
    value = TextToDouble(word);
    return true;
}

std::string WithoutLeadingBlank(const std::string& text) { return text.rfind(' ', 0) == 0 ? text.substr(1) : text; }

// "4368 x 2912": a number, a word and a number; each number is taken only when
// it reads as one.
void ReadResolution(const std::string& piece, NewCameraValues& values)
{
    // A new stream takes the global locale; the classic one keeps digit grouping out of the
    // reading. In "4368x2912" the width is read, "x2912" becomes the word and the height stays as
    // it was.
    std::istringstream in(piece);
    in.imbue(std::locale::classic());
    int width = 0, height = 0;
    std::string by;
    if (!(in >> width))
        return;
    values.width = width;
    if (in >> by >> height)
        values.height = height;
}

std::string FirstWhitespaceWord(const std::string& text)
{
    const char* const space = " \t\r\n\v\f";
    const size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos)
        return {};
    // When no blank follows the word, find_first_of gives npos; the count is then larger than the
    // rest of the text, and substr stops at its end.
    return text.substr(begin, text.find_first_of(space, begin) - begin);
}

void MakeSingleLines(NewCameraValues& values)
{
    values.make = SingleLineText(values.make);
    values.model = SingleLineText(values.model);
    values.number = SingleLineText(values.number);
}
}

bool SplitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& pieces)
{
    pieces.clear();
    // An empty delimiter would be found at `begin` each time without moving it, and the loop below
    // would not end.
    if (delimiter.empty())
    {
        if (!text.empty())
            pieces.push_back(text);
        return true;
    }
    bool found = false;
    size_t begin = 0;
    while (true)
    {
        const size_t at = text.find(delimiter, begin);
        const size_t end = at == std::string::npos ? text.size() : at;
        if (end > begin)
            pieces.push_back(text.substr(begin, end - begin));
        if (at == std::string::npos)
            break;
        // The result tells of the delimiter, not of the pieces: "Error:" split at ":" gives true
        // with a single piece.
        found = true;
        begin = at + delimiter.size();
    }
    return found;
}

bool StringContains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void ParseTxtLine(const std::string& line, NewCameraValues& values)
{
    std::vector<std::string> pieces;
    // The pieces no longer hold the colons, so rules whose label includes one, such as "Error:",
    // search the whole line.
    SplitString(line, ":", pieces);
    switch (pieces.size())
    {
    case 2:
        if (StringContains(pieces[0], "Camera Make"))
            values.make = WithoutLeadingBlank(pieces[1]);
        else if (StringContains(pieces[0], "Camera Model"))
            values.model = WithoutLeadingBlank(pieces[1]);
        else if (StringContains(pieces[0], "Image Resolution"))
            ReadResolution(pieces[1], values);
        else if (StringContains(line, "Error:"))
            FirstOfTwoWords(pieces[1], values.number);
        else if (StringContains(line, "Focal Length"))
            FirstNumberOfTwoWords(pieces[1], values.fMm);
        break;
    case 3:
        if (StringContains(line, "Fx:"))
        {
            // In "Fx: 3000.5 Fy: 3001.2" the middle piece is " 3000.5 Fy": the next label serves
            // as the second word. The Fy number in the last piece is not used.
            FirstNumberOfTwoWords(pieces[1], values.fx);
        }
        else if (StringContains(line, "Cx:"))
        {
            FirstNumberOfTwoWords(pieces[1], values.cx);
            // No label follows the last number, so its piece is converted whole, without the
            // two-word test.
            values.cy = TextToDouble(pieces[2]);
        }
        else if (StringContains(line, "P1:"))
        {
            FirstNumberOfTwoWords(pieces[1], values.p1);
            values.p2 = TextToDouble(pieces[2]);
            values.importedP1 = values.p1;
            values.importedP2 = values.p2;
        }
        break;
    case 4:
        if (StringContains(line, "K1:"))
        {
            FirstNumberOfTwoWords(pieces[1], values.k1);
            FirstNumberOfTwoWords(pieces[2], values.k2);
            values.k3 = TextToDouble(pieces[3]);
        }
        break;
    default: break;
    }
}

std::string ReportText(const std::string& bytes) { return AsUtf8(TextFile::CrLfToLf(bytes)); }

bool ReadTxtCalibration(const std::string& path, NewCameraValues& values)
{
    std::string bytes;
    if (!TextFile::TryReadBytes(path, bytes))
        return false;
    const std::string text = ReportText(bytes);
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        if (end > begin)
            ParseTxtLine(text.substr(begin, end - begin), values);
        // For a last line without a line end this puts `begin` one past the size, which the loop
        // condition must accept as the end.
        begin = end + 1;
    }
    // A lone CR, which a text-mode read keeps, must not reach a make.
    MakeSingleLines(values);
    // True means that the file was read, even if no line matched a rule.
    return true;
}

bool ReadXmlCalibration(const std::string& path, NewCameraValues& values)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str()))
        return false;
    // In pugixml a child of a null node is null too, so the one test below covers a missing root
    // as well. It stands before the first assignment, so a refused file leaves the values as they
    // were.
    const pugi::xml_node camera = doc.child("calibrations").child("camera");
    if (!camera)
        return false;

    // A missing child reads as an empty text, which is the number 0.
    const auto text = [&camera](const char* name) { return AsUtf8(camera.child(name).child_value()); };
    // Not pugixml's as_double: it reads through the C library, whose decimal
    // point follows the process locale.
    const auto number = [&text](const char* name) { return TextToDouble(text(name)); };
    values.make = FirstWhitespaceWord(text("cameraMaker")); // "Canon Inc." is Canon
    values.model = text("cameraModel");
    values.fMm = TextToDouble(FirstWhitespaceWord(text("lense")));
    values.width = NumberText::TruncateToInt32(number("w"));
    values.height = NumberText::TruncateToInt32(number("h"));
    // The focal length and principal point are kept to two decimals, so 3000.456 becomes 3000.46;
    // the distortion coefficients are taken as read.
    values.fx = NumberText::RoundThroughText(number("fx"), 2);
    values.cx = NumberText::RoundThroughText(number("cx"), 2);
    values.cy = NumberText::RoundThroughText(number("cy"), 2);
    values.k1 = number("k1");
    values.k2 = number("k2");
    values.k3 = number("k3");
    values.importedP1 = number("p1");
    values.importedP2 = number("p2");
    // The fields show what the add stores, so they take the imported values.
    values.p1 = values.importedP1;
    values.p2 = values.importedP2;
    MakeSingleLines(values);
    return true;
}

bool ImportTxtCalibration(NewCameraValues& values)
{
    FileDialogRequest request;
    request.title = "Открыть файл txt калибровки камеры из программы 3DF Zephyr";
    request.filter = "*.txt";
    request.defaultExtension = "txt";
    const std::optional<std::string> path = AskOpenFile(request);
    // A cancelled dialog gives no path, and the && then skips the read, so the values stay.
    return path && ReadTxtCalibration(*path, values);
}

bool ImportXmlCalibration(NewCameraValues& values)
{
    FileDialogRequest request;
    request.title = "Открыть файл xml калибровки камеры из программы 3DF Zephyr";
    request.filter = "*.xml";
    request.defaultExtension = "xml";
    const std::optional<std::string> path = AskOpenFile(request);
    return path && ReadXmlCalibration(*path, values);
}

/*
 * Builds the crater report as an HTML page and writes it to the profile folder. CraterReportLines
 * composes the page in UTF-8, CraterReportBytes converts it to windows-1251, and WriteCraterReport
 * saves it and returns the path, or shows a message and returns nothing. The photo description,
 * soil names and picture address pass through Html before the conversion, so that their markup
 * characters stay text and characters missing from the code page survive as references.
 */
#include "crater/CraterReport.h"

#include "crater/CraterTables.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/FileUrl.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UserService.h"

#include <cstdint>

namespace
{
// G: at most six significant digits, trailing zeros dropped (2.5, 12.5664).
std::string G(double value) { return NumberText::FormatGeneral(value); }
// F3: fixed, exactly three decimals.
std::string F3(double value) { return NumberText::FormatFixed(value, 3); }

// Length of the well-formed UTF-8 sequence at i, 0 for a stray byte.
std::size_t SequenceLength(const std::string& text, std::size_t i)
{
    // The high bits of the lead byte give the length: 0xD0 shifted right by 5 is 6, so two bytes.
    // A continuation byte such as 0x90 matches no pattern and gives 0.
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1
        : (lead >> 5) == 0x6               ? 2
        : (lead >> 4) == 0xE               ? 3
        : (lead >> 3) == 0x1E              ? 4
                                           : 0;
    // A sequence cut off by the end of the text counts as stray; tested before the loop, which
    // would otherwise read past the end.
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

std::uint32_t CodePoint(const std::string& text, std::size_t i, std::size_t length)
{
    // Indexed by the length, which must be a nonzero result of SequenceLength; each mask strips
    // the length bits from the lead byte. For the bytes CE A9 the lead leaves 14 and the second
    // byte 41, so the code is 14 * 64 + 41 = 937.
    static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t code = static_cast<unsigned char>(text[i]) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return code;
}

// A text from outside as page text: the markup characters as entities, and a
// character the page's code page cannot hold as its numeric reference.
std::string Html(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        // One byte is enough to test here: in well-formed UTF-8 these ASCII values do not occur
        // inside a longer sequence. Each branch advances i itself, as the loop header does not.
        switch (c)
        {
        case '&':
            out += "&amp;";
            ++i;
            continue;
        case '<':
            out += "&lt;";
            ++i;
            continue;
        case '>':
            out += "&gt;";
            ++i;
            continue;
        case '"':
            out += "&quot;";
            ++i;
            continue;
        default: break;
        }
        const std::size_t length = SequenceLength(text, i);
        // Skipping a single byte lets the next valid character be recognised again.
        if (length == 0)
        {
            out += '?'; // as the code page conversion writes a stray byte
            ++i;
            continue;
        }
        const std::string character = text.substr(i, length);
        // A "?" from the conversion marks a character the code page lacks; the length test keeps a
        // real question mark out of this branch. The Greek capital omega, for example, becomes
        // &#937;.
        if (length > 1 && TextCodec::Utf8ToCp1251(character) == "?")
            out += "&#" + NumberText::FormatUnsigned(CodePoint(text, i, length)) + ";";
        else
            out += character;
        i += length;
    }
    return out;
}

// One layer gets the first picture, two or more the second, each with its own fixed size. The file
// name is appended directly, so pictureFolder must end with a separator.
std::string PictureLine(std::size_t layerCount, const std::string& pictureFolder)
{
    if (layerCount == 0)
        return "<p align=\"center\"></p>"; // no layer, no sketch
    const bool one = layerCount == 1;
    const std::string url = FileUrlOfPath(pictureFolder + (one ? "voronka1.jpg" : "voronka2.jpg"));
    // The address is escaped too, because an ampersand or quote in the folder name could otherwise
    // upset the src attribute.
    return "<p align=\"center\"><img src=\"" + Html(url)
        + (one ? "\" width=\"376\" height=\"162\"></p>" : "\" width=\"512\" height=\"214\"></p>");
}
} // namespace

std::vector<std::string> CraterReportLines(const CraterReportData& data, const std::string& pictureFolder)
{
    // Measured values are rounded to three decimals before G, accepted ones go to G as they are. G
    // still limits both to six digits: 1234.5678 becomes 1234.568 and prints as 1234.57. The div
    // opened before the depth line stays open across the table and is closed just before the body
    // ends.
    std::vector<std::string> lines = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
        "<html>",
        "<head>",
        "<title>Параметры воронки</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "</head>",
        "<body bgcolor=\"#FFFFFF\">",
        "<p align=\"center\"><font size=\"5\">Воронка №" + NumberText::FormatInteger(data.craterNumber)
            + " </font></p>",
        "<p align=\"center\"><font size=\"4\"><font size=\"4\">Снимки: " + Html(data.photoDescription)
            + "</font></font></p>",
        "<hr>",
        PictureLine(data.layers.size(), pictureFolder),
        "<p align=\"center\"><font size=\"4\"><strong>Радиус R</strong>: расчетный - "
            + G(NumberText::RoundThroughText(data.calcRadius, 3)) + "м, принятый- " + G(data.acceptedRadius)
            + "м.</font></p>",
        "<div align=\"center\">",
        "<p><font size=\"4\"><strong>Глубина Z</strong>: расчетная - "
            + G(NumberText::RoundThroughText(data.calcDepth, 3)) + "м, принятая - " + G(data.acceptedDepth)
            + "м.</font></p>",
        "<p><font size=\"4\"><strong>Количество слоев</strong>: " + NumberText::FormatUnsigned(data.layers.size())
            + ".</font></p>",
        "<table width=\"90%\" border=\"1\">",
        "<tr> ",
        "<td width=\"5%\"><div align=\"center\">№</div></td>",
        "<td width=\"10%\"><div align=\"center\"><font size=\"3\">Высота слоя, м</font></div></td>",
        "<td width=\"54%\"><div align=\"center\">Тип грунта</div></td>",
        "<td width=\"9%\"><div align=\"center\">Мерзлый</div></td>",
        "<td width=\"22%\"><div align=\"center\">Уд.расход ВВ, кг/м^3</div></td>",
        "</tr>",
    };
    const std::string cell = "<td><div align=\"center\">";
    const std::string cellEnd = "</div></td>";
    // Without layers the table keeps its heading row alone.
    for (std::size_t i = 0; i < data.layers.size(); ++i)
    {
        const ChargeLayer& layer = data.layers[i];
        lines.push_back("<tr> ");
        lines.push_back(cell + NumberText::FormatUnsigned(i + 1) + cellEnd);
        lines.push_back(cell + G(layer.height) + cellEnd);
        lines.push_back(cell + Html(SoilName(layer.soilIndex)) + cellEnd);
        lines.push_back(cell + (layer.frozen ? "да" : "нет") + cellEnd);
        // This is the effective K, frozen factor included: an accepted 1.2 on frozen soil prints
        // as 1.8.
        lines.push_back(cell + G(layer.specificCharge) + cellEnd);
        lines.push_back("</tr>");
    }
    lines.push_back("</table>");
    // Results keep three decimals even when round, so 2.5 appears here as 2.500 but in the table
    // as 2.5.
    lines.push_back("<p><font size=\"4\">Вес сосредоточенного заряда C = " + F3(data.chargeWeight)
                    + " кг при глубине заложения h = " + F3(data.chargeDepth) + " м.</font></p>");
    lines.push_back("<p><font size=\"4\">Объем выброшенного грунта V = " + F3(data.volume) + " м^3.</font></p>");
    lines.push_back("<p><font size=\"4\">Периметр воронки P = " + F3(data.perimeter) + " м.</font></p>");
    lines.push_back("<hr>");
    lines.push_back("</div>");
    lines.push_back("</body>");
    lines.push_back("</html>");
    return lines;
}

std::string CraterReportBytes(const CraterReportData& data, const std::string& pictureFolder)
{
    std::string bytes;
    // Conversion comes last, and the ASCII references made by Html pass through it unchanged. The
    // target code page must match both the charset named in the page head and the test in Html.
    for (const std::string& line : CraterReportLines(data, pictureFolder))
        bytes += TextCodec::Utf8ToCp1251(line) + "\r\n";
    return bytes;
}

// The name is fixed, so a new report replaces the previous one.
std::string CraterReportPath() { return DataFolders::ProfileFolder() + "report.htm"; }

std::optional<std::string> WriteCraterReport(const CraterReportData& data)
{
    // Both accepted values are needed: a radius of 2.5 with a depth of 0 is refused. Nothing is
    // written then, and an earlier report file stays as it is.
    if (data.acceptedRadius == 0.0 || data.acceptedDepth == 0.0)
    {
        ShowMessage("Нет данных");
        return std::nullopt;
    }
    const std::string path = CraterReportPath();
    try
    {
        // The page refers to the sketches in the program's folder instead of carrying copies, so
        // they show only while they remain there.
        TextFile::WriteAtomic(path, CraterReportBytes(data, GetProgramSourceFolder()));
    }
    catch (const Err&)
    {
        // Showing a stale or missing page as if it were this calculation's
        // would report numbers the user did not compute.
        ShowMessage("Не удалось записать отчет " + path);
        return std::nullopt;
    }
    return path;
}

/*
 * Pins down the crater report both as HTML bytes and as a file on disk. Sample data goes through
 * CraterReportBytes, LinesOf decodes and splits the result, and the lines are compared with
 * expected ones put together from shared fragments. The writing tests point the profile folder at
 * a scratch folder through an environment variable and read the messages for the user from
 * ScriptedUserService. A ScopedProfile therefore has to be alive before WriteCraterReport is
 * called.
 */
#include "crater/CraterReport.h"

#include "platform/DataFolders.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// The space and the Cyrillic letters force escaping in the picture's address: the URL carries the
// UTF-8 bytes in percent form, so the space becomes %20 and "д" becomes %D0%B4. The slashes stay
// as they are, and the last one matters because the file name is appended directly.
const std::string kFolder = "/opt/Vistrab данные/source/";
const std::string kFolderUrl = "file:///opt/Vistrab%20%D0%B4%D0%B0%D0%BD%D0%BD%D1%8B%D0%B5/source/";

CraterReportData OneLayer()
{
    CraterReportData data;
    data.craterNumber = 2;
    // EXIF fields and titles come from outside: markup, a quote, an
    // ampersand and a character windows-1251 has not.
    data.photoDescription = "Canon, EOS \"5\", 2020:01:01;  <b>a&b</b>.jpg, x≈y.jpg";
    // Radii and depths appear with at most three decimals and without trailing zeros: 2.34567 is
    // expected as 2.346, 1.0004 as 1.
    data.calcRadius = 2.34567;
    data.acceptedRadius = 2.35;
    data.calcDepth = 1.0004;
    data.acceptedDepth = 1.0;
    data.layers = {ChargeLayer{1.0, 1.225, 5, false}};
    // Weight, charge depth, volume and perimeter keep exactly three decimals instead: 8.666875
    // gives 8.667 and 0.5 gives 0.500.
    data.chargeWeight = 8.666875;
    data.chargeDepth = 0.5;
    data.volume = 4.188790204786386;
    data.perimeter = 12.56637061435916;
    return data;
}

// The file's lines back in UTF-8; fails on a line end other than CR LF.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    const std::string text = TextCodec::Cp1251ToUtf8(bytes);
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
        {
            // A nonfatal failure, since the fatal ASSERT macros cannot be used in a function that
            // returns a value.
            ADD_FAILURE() << "no CR LF after: " << text.substr(start);
            break;
        }
        const std::string line = text.substr(start, end - start);
        // Splitting at the pair leaves a lone CR or LF inside the piece, where this finds it.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

const std::vector<std::string> kHead = {
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
    "<html>",
    "<head>",
    "<title>Параметры воронки</title>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
    "</head>",
    "<body bgcolor=\"#FFFFFF\">",
};
const std::vector<std::string> kTableHead = {
    "<table width=\"90%\" border=\"1\">",
    "<tr> ",
    "<td width=\"5%\"><div align=\"center\">№</div></td>",
    "<td width=\"10%\"><div align=\"center\"><font size=\"3\">Высота слоя, м</font></div></td>",
    "<td width=\"54%\"><div align=\"center\">Тип грунта</div></td>",
    "<td width=\"9%\"><div align=\"center\">Мерзлый</div></td>",
    "<td width=\"22%\"><div align=\"center\">Уд.расход ВВ, кг/м^3</div></td>",
    "</tr>",
};

// One table row makes seven lines: the opening tag, five cells and the closing tag. Later index
// arithmetic counts on that.
std::vector<std::string> Row(const std::string& i, const std::string& height, const std::string& soil,
                             const std::string& frozen, const std::string& k)
{
    const std::string c = "<td><div align=\"center\">";
    const std::string e = "</div></td>";
    return {"<tr> ", c + i + e, c + height + e, c + soil + e, c + frozen + e, c + k + e, "</tr>"};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

// Points the profile folder elsewhere for the test's duration.
class ScopedProfile
{
public:
    explicit ScopedProfile(const std::string& folder) { setenv("VISTRAB_PROFILE_DIR", folder.c_str(), 1); }
    ~ScopedProfile() { unsetenv("VISTRAB_PROFILE_DIR"); }
};

// Deletes what an earlier run left, so that a report found or missing afterwards says something
// about this run. The result ends in a slash because callers append the file name to it.
std::string FreshFolder(const std::string& name)
{
    const fs::path folder = fs::path(TESTS_BINARY_DIR) / "crater_report" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}
} // namespace

TEST(CraterReportTest, OneLayerLineByLine)
{
    const std::string bytes = CraterReportBytes(OneLayer(), kFolder);
    std::vector<std::string> expected = kHead;
    Append(expected,
           {
               "<p align=\"center\"><font size=\"5\">Воронка №2 </font></p>",
               "<p align=\"center\"><font size=\"4\"><font size=\"4\">Снимки: Canon, EOS &quot;5&quot;, 2020:01:01;  "
               "&lt;b&gt;a&amp;b&lt;/b&gt;.jpg, x&#8776;y.jpg</font></font></p>",
               "<hr>",
               "<p align=\"center\"><img src=\"" + kFolderUrl + "voronka1.jpg\" width=\"376\" height=\"162\"></p>",
               "<p align=\"center\"><font size=\"4\"><strong>Радиус R</strong>: расчетный - 2.346м, принятый- "
               "2.35м.</font></p>",
               "<div align=\"center\">",
               "<p><font size=\"4\"><strong>Глубина Z</strong>: расчетная - 1м, принятая - 1м.</font></p>",
               "<p><font size=\"4\"><strong>Количество слоев</strong>: 1.</font></p>",
           });
    Append(expected, kTableHead);
    Append(expected, Row("1", "1", "Глина", "нет", "1.225"));
    Append(expected,
           {
               "</table>",
               "<p><font size=\"4\">Вес сосредоточенного заряда C = 8.667 кг при глубине заложения h = "
               "0.500 м.</font></p>",
               "<p><font size=\"4\">Объем выброшенного грунта V = 4.189 м^3.</font></p>",
               "<p><font size=\"4\">Периметр воронки P = 12.566 м.</font></p>",
               "<hr>",
               "</div>",
               "</body>",
               "</html>",
           });
    const std::vector<std::string> lines = LinesOf(bytes);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // windows-1251 on disk: "№2 " is 0xB9 '2' ' '.
    EXPECT_NE(bytes.find("\xB9"
                         "2 </font>"),
              std::string::npos);
}

TEST(CraterReportTest, ThreeLayersWithAFrozenOne)
{
    CraterReportData data = OneLayer();
    data.craterNumber = 1;
    data.photoDescription = "";
    data.layers = {ChargeLayer{1.5, 1.225, 5, false}, ChargeLayer{0.25, 1.5, 3, true},
                   ChargeLayer{0.125, 6.8, 16, false}};
    data.chargeWeight = -1.0; // the no-solution mark is reported as it stands
    const std::vector<std::string> lines = LinesOf(CraterReportBytes(data, kFolder));
    // Head 7, paragraphs up to the layer count 8, table head 8, three rows of 7, closing part 8:
    // 52 lines. The rows thus begin at 7 + 8 + 8 = 23, index 44 is the closing table tag and 45
    // the weight.
    ASSERT_EQ(lines.size(), 7u + 8u + 8u + 3u * 7u + 8u);
    EXPECT_EQ(lines[7], "<p align=\"center\"><font size=\"5\">Воронка №1 </font></p>");
    EXPECT_EQ(lines[8], "<p align=\"center\"><font size=\"4\"><font size=\"4\">Снимки: </font></font></p>");
    // The picture follows the layers, not the crater number: one layer gave voronka1.jpg for
    // crater 2, three layers give voronka2.jpg for crater 1.
    EXPECT_EQ(lines[10],
              "<p align=\"center\"><img src=\"" + kFolderUrl + "voronka2.jpg\" width=\"512\" height=\"214\"></p>");
    EXPECT_EQ(lines[14], "<p><font size=\"4\"><strong>Количество слоев</strong>: 3.</font></p>");
    std::vector<std::string> rows;
    Append(rows, Row("1", "1.5", "Глина", "нет", "1.225"));
    Append(rows, Row("2", "0.25", "Суглинок", "да", "1.5"));
    Append(rows, Row("3", "0.125", "Железобетон(выбивание бетона)", "нет", "6.8"));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[23 + i], rows[i]) << "row line " << i;
    EXPECT_EQ(lines[45],
              "<p><font size=\"4\">Вес сосредоточенного заряда C = -1.000 кг при глубине заложения h = "
              "0.500 м.</font></p>");
}

TEST(CraterReportTest, WrittenToTheProfileFolderEachTimeOver)
{
    const std::string profile = FreshFolder("written");
    ScopedProfile scoped(profile);
    ScriptedUserService user;
    CraterReportData data = OneLayer();
    const std::optional<std::string> path = WriteCraterReport(data);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, profile + "report.htm");
    EXPECT_EQ(TextFile::ReadBytes(*path), CraterReportBytes(data, GetProgramSourceFolder()));
    data.craterNumber = 3;
    ASSERT_TRUE(WriteCraterReport(data).has_value());
    // The literal is split after \xB9 because a hex escape takes in every hex digit that follows,
    // and the 3 would become part of it.
    EXPECT_NE(TextFile::ReadBytes(*path).find("\xB9"
                                              "3 "),
              std::string::npos);
    EXPECT_TRUE(user.Texts().empty());
}

TEST(CraterReportTest, NoDataAndAnUnwritableFolderAreToldAndWriteNothing)
{
    const std::string profile = FreshFolder("refused");
    ScopedProfile scoped(profile);
    ScriptedUserService user;
    // The first round zeroes the radius and the second the depth: either one alone is enough for a
    // refusal.
    for (int zero = 0; zero < 2; ++zero)
    {
        CraterReportData data = OneLayer();
        (zero == 0 ? data.acceptedRadius : data.acceptedDepth) = 0.0;
        EXPECT_FALSE(WriteCraterReport(data).has_value());
    }
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"Нет данных", "Нет данных"}));
    EXPECT_FALSE(fs::exists(profile + "report.htm"));

    // A profile "folder" that is a file: even root cannot write under it.
    const std::string blocked = profile + "not a folder";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // report is tried.
    std::ofstream(blocked) << "x";
    // Takes over from scoped, which is still alive. Both end with the test, and each destructor
    // just unsets the variable.
    ScopedProfile elsewhere(blocked);
    user.ClearRecords();
    EXPECT_FALSE(WriteCraterReport(OneLayer()).has_value());
    // This folder name has no slash at its end and one is put in, while the profile path above,
    // which has one, gets no second.
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"Не удалось записать отчет " + blocked + "/report.htm"}));
}

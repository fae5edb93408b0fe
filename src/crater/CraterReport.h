#pragma once

#include "crater/ChargeCalculation.h"

#include <optional>
#include <string>
#include <vector>

// What the wizard's pages hold when "Отчет" is pressed: the report is a
// snapshot of them, never of the crater's stored values.
struct CraterReportData
{
    int craterNumber = 0;
    std::string photoDescription; // PhotoSet::DescribePhotos: camera, date, photograph titles
    double calcRadius = 0.0;      // computed from the nodes, m
    double acceptedRadius = 0.0;
    double calcDepth = 0.0;
    double acceptedDepth = 0.0;
    std::vector<ChargeLayer> layers; // the layer tabs, K with the frozen factor
    double chargeWeight = 0.0;       // C, kg
    double chargeDepth = 0.0;        // h, m
    double volume = 0.0;             // V, m^3
    double perimeter = 0.0;          // P, m
};

// The page "report.htm", one UTF-8 text per line without its line end. The
// sketch ("voronka1.jpg" for one layer, "voronka2.jpg" for more) is referred to
// as the file URL of its absolute path in pictureFolder. Texts from outside
// (photograph titles, EXIF fields) are escaped, so that a title such as
// "<b>" shows as typed instead of running as markup in the user's browser,
// and a character windows-1251 cannot hold is written as "&#N;".
std::vector<std::string> CraterReportLines(const CraterReportData& data, const std::string& pictureFolder);
// The file's bytes: each line in windows-1251 and ended by CR LF.
std::string CraterReportBytes(const CraterReportData& data, const std::string& pictureFolder);
// "report.htm" in the profile folder; the same path every time.
std::string CraterReportPath();

// "Отчет": "Нет данных" when the accepted radius or depth is 0; else the page
// (with the sketches of the program's "source/" folder) replaces the report
// file at once, never half written. Returns the path for the desktop and the
// report dialog to show; none after a message, which includes
// "Не удалось записать отчет " + path when the file cannot be written.
std::optional<std::string> WriteCraterReport(const CraterReportData& data);

#pragma once

#include "project/NewCameraValues.h"

#include <string>
#include <vector>

// The calibration import of the new-camera dialog: the text report and the XML
// export of the photogrammetry program 3DF Zephyr. A file that does not follow
// their forms fills nothing, or only what matches, and nothing is reported.

// `pieces` is emptied and receives the parts of `text` between delimiters,
// empty parts left out; true when the delimiter occurs in the text at all.
bool SplitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& pieces);

// Whether `part` occurs in `text`; an empty part always does.
bool StringContains(const std::string& text, const std::string& part);

// One line of the text report, by the first of its rules that matches (the
// line split at ":"): "Camera Make: Canon", "Camera Model: EOS 5D", "Image
// Resolution: 4368 x 2912", "Error: 0.35 px" (the camera's number), "Focal
// Length: 24 mm", "Fx: 3000.5 Fy: 3001.2", "Cx: 2184 Cy: 1456", "K1: a K2: b
// K3: c", "P1: a P2: b". A value that stands with its unit ("24 mm") is taken
// only when the piece holds exactly those two words. Any other line is ignored.
void ParseTxtLine(const std::string& line, NewCameraValues& values);

// The report's bytes as text: CR LF is one line end, as a text-mode read gives
// it, and the bytes are UTF-8 when they are valid UTF-8, else windows-1251.
std::string ReportText(const std::string& bytes);

// Reads the text report at `path` line by line into the values; false (nothing
// changed) when the file cannot be read.
bool ReadTxtCalibration(const std::string& path, NewCameraValues& values);

// Reads the XML export at `path`: the children of "camera" in the root
// "calibrations". An export fills every field it has a child for, and one it
// lacks gets an empty text or 0, so no value of an earlier import stays behind;
// the number is never touched. A file that is no such export (not XML, no
// "calibrations" with a "camera") changes nothing and answers false.
bool ReadXmlCalibration(const std::string& path, NewCameraValues& values);

// The handlers of "TXT" and "XML": the file-open dialog through the user
// service, then the read. False when cancelled or nothing was read.
bool ImportTxtCalibration(NewCameraValues& values);
bool ImportXmlCalibration(NewCameraValues& values);

#pragma once

#include <string>

// The values of the new-camera dialog, each bound to one of its fields: the
// camera's identity, the picture size in pixels and the lens (focal length in
// millimetres and in pixels, principal point in pixels, distortion). They start
// empty and 0; the imports fill them and the add reads them.
struct NewCameraValues
{
    std::string make;
    std::string model;
    std::string number;
    int width = 0;  // px
    int height = 0; // px
    double fMm = 0.0;
    double fx = 0.0; // px
    double cx = 0.0; // px
    double cy = 0.0; // px
    double k1 = 0.0;
    double k2 = 0.0;
    double k3 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    // p1 and p2 of the last import; the fields above are what reaches the
    // database, these only remember what the file said.
    double importedP1 = 0.0;
    double importedP2 = 0.0;
};

// The text a number field shows: "%.15g" with "." whatever the locale, so 0.0001
// shows "0.0001", 0 shows "0" and 3000.46 shows "3000.46".
std::string FieldNumberText(double value);

// Make, model and number are single lines: the database file holds each on one
// line and refuses a line break. Each line break (CR LF, CR or LF) becomes a
// space, whether typed, pasted or imported.
std::string SingleLineText(const std::string& text);

#pragma once

#include <string>

// "tri.txt" in the user's Documents folder: the three sides A->B, B->C, C->A
// (metres) of the last measuring object used, one file per user, shared by
// all projects. Each side on a line of its own in the default text form of an
// output stream (six significant digits: 1.7, 12.3457, 1e-05), lines ending
// in CR LF as the file has always been written.
namespace SidesFile
{
// The file's path; empty when the Documents folder cannot be had.
std::string Path();
// The three sides as the file holds them.
std::string Text(const double sides[3]);
// Three numbers read in turn as an input stream reads them (white space and
// line ends of either kind skipped, anything after the third ignored). False,
// with `sides` untouched, when the file cannot be read, a read fails or the
// numbers do not close into a triangle: the file then counts as unreadable.
bool Read(const std::string& path, double sides[3]);
// Replaces the file; false when it cannot be written (the old one then stays).
bool Write(const std::string& path, const double sides[3]);
}

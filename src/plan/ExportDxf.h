#pragma once

#include <optional>
#include <string>

class ManagPlan;
class ShapeList;

// The plan as a DXF drawing of version AC1006, the oldest that every reader
// takes: each measured node as a point on the layer "POINTS" with its text on
// "TEXT", the measuring triangle A, B, C as points, texts and three lines, and
// every straight line of the plan as a line on "LINES". Nothing else of the
// plan is written. Texts are windows-1251, numbers in the %g form whatever
// the process locale, every line ends in CR LF.
//
// The nodes and figures are those the plan view shows: a plan's own lists,
// or the merged lists of the summary plan, whose last measuring triangle is
// the one written. A plan without a triangle gives no triangle entities and
// extents over the rest alone (0 when nothing is left).
//
// No entity carries a handle: AC1006 needs none and the header declares no
// handle seed, and readers that key lines by handle would keep one line of
// many that shared one.

// The drawing's bytes; textHeight is the text height in metres.
std::string DxfDrawing(const ShapeList& nodes, const ShapeList& figures, double textHeight);

// Writes the drawing (text height dxfText of the project) to the file, whole
// or not at all: a file already there is replaced only once the new one is
// complete. A failure shows "Не удалось записать файл " and the path, leaves
// the old file as it was and gives false.
bool ExportDxf(const ShapeList& nodes, const ShapeList& figures, const std::string& path);
bool ExportDxf(ManagPlan& plan, const std::string& path);

// The file the export writes to, asked for with a save dialog "Экспорт в DXF"
// for "*.dxf" files that asks before replacing one, opened in the folder of
// the open project (projectPath; empty for a new project: the Documents
// folder). Nothing when the user cancels.
std::optional<std::string> AskDxfPath(const std::string& projectPath);

/*
 * Builds the whole DXF text in memory from the nodes and figures of a plan, then writes it to a
 * file in one step. DxfDrawing first sorts out the nodes and the triangle and gathers their
 * points, because the header with the extents comes before the entities. One DxfWriter then passes
 * through header, tables and entities. The entity writers are chained: each starts with its bare
 * type name, since the "  0" announcing it was written by the caller or the entity before.
 */
#include "plan/ExportDxf.h"

#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/ShapeList.h"
#include "model/TsNode.h"
#include "plan/Sline.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace
{
// The lines of the drawing, each ended with CR LF as the format's readers
// expect on every platform.
class DxfWriter
{
public:
    // Lines must alternate between group code and value. Group keeps that by itself; a single Line
    // is for places where a pair is split between two writers.
    void Line(const char* text)
    {
        out_ += text;
        out_ += "\r\n";
    }
    void Line(const std::string& text)
    {
        out_ += text;
        out_ += "\r\n";
    }
    // A group code and its value.
    void Group(const char* code, const char* value)
    {
        Line(code);
        Line(value);
    }
    void Group(const char* code, const std::string& value)
    {
        Line(code);
        Line(value);
    }
    // A double in the %g form; -0 is written 0.
    void Number(const char* code, double value) { Group(code, NumberText::FormatGeneral(value + 0.0)); }
    // Open to change so that DxfDrawing can reserve room in it; the same buffer is converted at
    // the end.
    std::string& Text() { return out_; }

private:
    std::string out_;
};

struct Extents
{
    Point3D min, max;
};

// The box starts from the first point and not from 0, so a drawing far from the origin is not
// stretched to it. Points (5, 2, 1) and (3, 7, 0) give min (3, 2, 0) and max (5, 7, 1).
Extents ExtentsOf(const std::vector<Point3D>& points)
{
    if (points.empty())
        return {};
    Extents e{points.front(), points.front()};
    for (const Point3D& p : points)
    {
        e.min = Point3D{std::min(e.min.x, p.x), std::min(e.min.y, p.y), std::min(e.min.z, p.z)};
        e.max = Point3D{std::max(e.max.x, p.x), std::max(e.max.y, p.y), std::max(e.max.z, p.z)};
    }
    return e;
}

void WriteHeader(DxfWriter& w, const Extents& e, double textHeight)
{
    w.Group("    0", "SECTION");
    w.Group("  2", "HEADER");
    w.Group("  9", "$ACADVER");
    w.Group("  1", "AC1006");
    w.Group("  9", "$EXTMIN");
    w.Number(" 10", e.min.x);
    w.Number(" 20", e.min.y);
    w.Number(" 30", e.min.z);
    w.Group("  9", "$EXTMAX");
    w.Number(" 10", e.max.x);
    w.Number(" 20", e.max.y);
    w.Number(" 30", e.max.z);
    // The limits are flat and repeat x and y of the extents.
    w.Group("  9", "$LIMMIN");
    w.Number(" 10", e.min.x);
    w.Number(" 20", e.min.y);
    w.Group("  9", "$LIMMAX");
    w.Number(" 10", e.max.x);
    w.Number(" 20", e.max.y);
    // A fixed default that does not follow textHeight; each TEXT entity carries its own height in
    // group 40.
    w.Group("  9", "$TEXTSIZE");
    w.Group(" 40", "3.500000");
    w.Group("  9", "$ANGBASE");
    w.Group(" 50", "0.000000");
    w.Group("  9", "$ANGDIR");
    w.Group(" 70", "     0");
    w.Group("  9", "$PDMODE");
    w.Group(" 70", "     2");
    w.Group("  9", "$PDSIZE");
    // Point marks scale with the texts, at a quarter of their height: 2 gives 0.5.
    w.Number(" 40", textHeight / 10.0 * 2.5);
    w.Group("  0", "ENDSEC");
}

void WriteTables(DxfWriter& w)
{
    w.Group("  0", "SECTION");
    w.Group("  2", "TABLES");
    w.Group("  0", "TABLE");
    w.Group("  2", "LAYER");
    w.Group(" 70", "     4");
    // Name and colour number of each layer. The names must stay the same as those the entity
    // writers put in group 8.
    const std::pair<const char*, const char*> layers[] = {
        {"POINTS", "     1"}, {"TEXT", "     3"}, {"LINES", "     4"}};
    for (const auto& [name, colour] : layers)
    {
        w.Group("  0", "LAYER");
        w.Group("  2", name);
        w.Group(" 70", "     0");
        w.Group(" 62", colour);
        w.Group("  6", "CONTINUOUS");
    }
    w.Group("  0", "ENDTAB");
    w.Group("  0", "ENDSEC");
}

// Each entity ends with the "  0" that opens the next one (or ENDSEC).
void WritePoint(DxfWriter& w, double x, double y, double z)
{
    w.Line("POINT");
    w.Group("  8", "POINTS");
    w.Number(" 10", x);
    w.Number(" 20", y);
    w.Number(" 30", z);
    w.Line("  0");
}

// The text is a single group value, so it must hold no line break: one would shift every code and
// value after it.
void WriteText(DxfWriter& w, double x, double y, double z, double height, const std::string& text)
{
    w.Line("TEXT");
    w.Group("  8", "TEXT");
    w.Number(" 10", x);
    w.Number(" 20", y);
    w.Number(" 30", z);
    w.Number(" 40", height);
    w.Group("  1", text);
    w.Group(" 41", "1.000000");
    w.Group(" 51", "0.000000");
    w.Line("  0");
}

void WriteLine(DxfWriter& w, const Point3D& from, const Point3D& to)
{
    w.Line("LINE");
    w.Group("  8", "LINES");
    w.Group("  6", "CONTINUOUS");
    w.Number(" 10", from.x);
    w.Number(" 20", from.y);
    w.Number(" 30", from.z);
    w.Number(" 11", to.x);
    w.Number(" 21", to.y);
    w.Number(" 31", to.z);
    w.Line("  0");
}

// A node's text: a camera station's "TC" and number, else its description
// on one line, else its label.
std::string NodeText(const MapNode& node)
{
    // Tested first, so a station's description and label are not looked at: number 12 gives
    // "TC12".
    if (dynamic_cast<const TsNode*>(&node))
        return "TC" + NumberText::FormatInteger(node.number);
    std::string description = node.GetDescriptionLine();
    return description.empty() ? node.label : description;
}

// Null for other shapes and for an Sline without exactly two points. The extents and the LINE
// entities both filter through here, so they cover the same figures.
const Sline* TwoPointLine(const Shape* figure)
{
    const auto* line = dynamic_cast<const Sline*>(figure);
    return line && line->GetPointVector().size() == 2 ? line : nullptr;
}
} // namespace

std::string DxfDrawing(const ShapeList& nodes, const ShapeList& figures, double textHeight)
{
    std::vector<const MapNode*> planNodes;
    std::optional<std::array<PointD, 3>> triangle;
    for (const Shape* s : nodes)
    {
        if (const auto* node = dynamic_cast<const MapNode*>(s))
            planNodes.push_back(node);
        else if (const auto* orientir = dynamic_cast<const Orientir*>(s))
        {
            // An Orientir with fewer than three vertices is passed over and leaves a triangle
            // found earlier in place.
            const std::vector<MapNodeOrient>& v = orientir->Vertices();
            // The summary plan holds one triangle per plan; the last one wins.
            if (v.size() >= 3)
                triangle = std::array<PointD, 3>{v[0].position, v[1].position, v[2].position};
        }
    }

    // Must gather from the same shapes as the entity loops below; a kind of entity added there
    // needs its points here too, or it may lie outside the declared extents.
    std::vector<Point3D> extent;
    extent.reserve(planNodes.size() + 3);
    for (const MapNode* node : planNodes)
        extent.push_back(Point3D{node->position.x, node->position.y, node->point3D.z});
    for (const Shape* figure : figures)
        if (const Sline* line = TwoPointLine(figure))
            for (const DimPoint& p : line->GetPointVector())
                extent.push_back(Point3D{p.x, p.y, p.z});
    // The corners count with height 0, so with a triangle the z range always includes 0.
    if (triangle)
        for (const PointD& corner : *triangle)
            extent.push_back(Point3D{corner.x, corner.y, 0.0});

    DxfWriter w;
    // Only an estimate that saves reallocations: 100 nodes and 50 figures reserve 200 * 150 + 2048
    // = 32048 bytes. A longer drawing still grows as needed.
    w.Text().reserve(200 * (planNodes.size() + figures.size()) + 2048);
    WriteHeader(w, ExtentsOf(extent), textHeight);
    WriteTables(w);
    w.Group("  0", "SECTION");
    w.Group("  2", "ENTITIES");
    // Opens the first entity; when there is none, it pairs with ENDSEC instead.
    w.Line("  0");
    for (const MapNode* node : planNodes)
        WritePoint(w, node->position.x, node->position.y, node->point3D.z);
    static const char* const kCornerNames[3] = {"A", "B", "C"};
    if (triangle)
        // A as it lies: at the origin on a plan of its own, elsewhere on the summary plan.
        for (const PointD& corner : *triangle)
            WritePoint(w, corner.x, corner.y, 0.0);
    for (const MapNode* node : planNodes)
        WriteText(w, node->point3D.x, node->point3D.y, node->point3D.z, textHeight, NodeText(*node));
    if (triangle)
    {
        for (int i = 0; i < 3; ++i)
            WriteText(w, (*triangle)[i].x, (*triangle)[i].y, 0.0, textHeight, kCornerNames[i]);
        // The triangle is drawn as three separate LINE entities, all at height 0 like its points.
        const Point3D a{(*triangle)[0].x, (*triangle)[0].y, 0.0};
        const Point3D b{(*triangle)[1].x, (*triangle)[1].y, 0.0};
        const Point3D c{(*triangle)[2].x, (*triangle)[2].y, 0.0};
        WriteLine(w, a, b);
        WriteLine(w, b, c);
        WriteLine(w, a, c);
    }
    for (const Shape* figure : figures)
        if (const Sline* line = TwoPointLine(figure))
        {
            Point3D from, to;
            line->GetEnds3D(from, to);
            WriteLine(w, from, to);
        }
    // A bare line, because the "  0" before it is already there. Using Group here would write that
    // code twice.
    w.Line("ENDSEC");
    w.Group("  0", "EOF");
    // Converted once as a whole; codes, layer names and numbers are ASCII and come out unchanged,
    // so only the node texts are affected.
    return TextCodec::Utf8ToCp1251(w.Text());
}

bool ExportDxf(const ShapeList& nodes, const ShapeList& figures, const std::string& path)
{
    // Built outside the try block: only an Err from the writing itself is turned into the message
    // and false.
    const std::string bytes = DxfDrawing(nodes, figures, Project().dxfText);
    try
    {
        TextFile::WriteAtomic(path, bytes);
    }
    catch (const Err&)
    {
        ShowMessage("Не удалось записать файл " + path);
        return false;
    }
    return true;
}

bool ExportDxf(ManagPlan& plan, const std::string& path) { return ExportDxf(plan.NodeList(), plan.FigureList(), path); }

std::optional<std::string> AskDxfPath(const std::string& projectPath)
{
    FileDialogRequest request;
    request.title = "Экспорт в DXF";
    request.filter = "*.dxf";
    request.defaultExtension = "dxf";
    // parent_path drops the last separator, so it is put back: "C:/plans/a.prj" gives "C:/plans/".
    request.initialFolder = projectPath.empty() ? DataFolders::DocumentsFolder()
                                                : std::filesystem::path(projectPath).parent_path().string() + "/";
    return AskSaveFile(request);
}

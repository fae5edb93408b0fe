#pragma once

#include "geometry/PointD.h"

#include <cstdint>

class XmlDoc;
class XmlElement;
struct XmlRange;

// A point of a shape that may be tied to a measured node.
struct DimPoint
{
    // The single "none" value of the four integers.
    static constexpr std::int32_t kNone = -1000;

    double x = 0.0; // pixels on a photograph, metres on a plan
    double y = 0.0;
    double z = 0.0; // height when the point stands for a node in space
    // The node tied to; -1, -2, -3 are the vertices A, B, C of the measuring object.
    std::int32_t nodeNumber = kNone;
    std::int32_t page1 = kNone; // stereo node: first photograph of its pair
    std::int32_t page2 = kNone; // stereo node: second photograph of its pair
    std::int32_t page3 = kNone; // mono node: its photograph, meaningful 1 to 149

    DimPoint() = default;
    DimPoint(const DimPoint&) = default;
    DimPoint& operator=(const DimPoint&) = default;
    // z = 0 and no node.
    explicit DimPoint(const PointD& point) : x(point.x), y(point.y) {}
    // A free point of the plane: z 0, tied to no node.
    static DimPoint FromPointD(const PointD& point) { return DimPoint(point); }

    bool operator==(const DimPoint&) const = default;

    // A child "DimPoint" of `parent` with x, y, z, nodeNumber, page1, page2 and,
    // only when 1 <= page3 <= 149, page3.
    void SaveXml(XmlDoc& doc, const XmlElement& parent) const;
    // The first child "DimPoint" of `range`; a missing element or leaf gives its
    // default (0 for the coordinates, kNone for the integers). Never fails.
    static DimPoint CreateFromXml(const XmlDoc& doc, const XmlRange& range);
};

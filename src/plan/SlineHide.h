#pragma once

#include "plan/StraightLine.h"

class Shape;
class XmlDoc;
struct XmlRange;
struct ShapeReading;

// The hidden line of the photographs (kind 32): a straight line held on a
// photograph, drawn with it in list order (no layer) and read from and
// written to its stream. It reaches a project only through loading: nothing
// starts the kind, and it cannot be hovered, picked, dragged or moved. It
// shares the straight line's code, but is no plan line to the line searches.
class SlineHide : public StraightLine
{
public:
    // Pen width from the project's hideLineThickness (photograph pixels).
    SlineHide();
    SlineHide(const SlineHide& other) = default;

    // Keeps its band width ("wdt") and names its pen width "picsHideLine".
    XmlElement SaveXml(XmlDoc& doc) override;
    Shape* Clone() const override;

    // Null without "vecBeg" or "vecEnd". The ends' ties are resolved in the
    // plan the plan view shows.
    static SlineHide* CreateFromXml(const XmlDoc& doc, const XmlRange& element);
};

// The reader registered for "SlineHide" in the lines pass of a photograph's stream.
Shape* ReadPhotoSlineHide(const ShapeReading& reading);

#pragma once

#include "platform/PointF.h"

#include <string>

class QFont;

// Style bits as the drawing library numbers them.
enum FontStyle
{
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8
};

// A font whose size is the em height in world units of the transform it is drawn
// under (device pixels after a reset of the transform, metres on a plan), any
// float. The painter only knows whole pixel sizes, so text is laid out in a
// large reference size and scaled.
//
// "Arial" and "Times New Roman" resolve to Liberation Sans and Liberation Serif,
// which have the same advance widths, so label boxes measure as the system's
// layouts expect.
//
// Measuring rule (the same for every caller and for DrawString): lines break at
// "\n" (a "\r" is dropped); the box starts at the origin; its height is the line
// count times the font's line spacing; its width is the widest line's advance
// (trailing blanks not counted) plus a margin of one sixth of the em size on each
// side, inside which DrawString puts the glyphs. An empty text measures 0 x 0.
class Font
{
public:
    Font(std::string familyName, float emSize, int style = FontStyleRegular);

    const std::string& GetFamilyName() const { return family_; }
    // The installed family the name resolves to.
    std::string GetResolvedFamilyName() const;
    float GetSize() const { return emSize_; }
    int GetStyle() const { return style_; }

    // Line spacing and ascent in world units.
    float GetLineSpacing() const;
    float GetAscent() const;
    // The margin left of the first glyph, in world units.
    float GetLeadingMargin() const { return emSize_ / 6.0f; }

    RectF MeasureString(const std::string& textUtf8, PointF origin = PointF()) const;

    // Painting code only: the font at the reference pixel size, and the factor
    // from reference pixels to world units.
    QFont ReferenceFont() const;
    double ReferenceScale() const;

private:
    std::string family_;
    float emSize_ = 0.0f;
    int style_ = FontStyleRegular;
};

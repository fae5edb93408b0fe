/*
 * Measures text at one fixed pixel size and scales the results to world units by the em size.
 * Graphics::DrawString takes its font and factor from the same ReferenceFont and ReferenceScale,
 * so a change to either moves measured boxes and drawn glyphs together.
 */
#include "platform/Font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace
{
// Large enough that whole-pixel rounding of the metrics is far below what a label
// box can show, small enough for the glyph cache.
const int kReferencePixelSize = 256;

// The match is exact, including case; other names go to Qt unchanged.
QString ResolveFamily(const std::string& family)
{
    if (family == "Arial")
        return QStringLiteral("Liberation Sans");
    if (family == "Times New Roman")
        return QStringLiteral("Liberation Serif");
    if (family == "Courier New")
        return QStringLiteral("Liberation Mono");
    return QString::fromStdString(family);
}

QStringList SplitLines(const std::string& textUtf8)
{
    QString text = QString::fromUtf8(textUtf8.data(), qsizetype(textUtf8.size()));
    text.remove(QChar('\r'));
    // Empty parts are kept, so "a\n" is two lines and the blank one adds to the height.
    return text.split(QChar('\n'));
}
} // namespace

Font::Font(std::string familyName, float emSize, int style)
    : family_(std::move(familyName)), emSize_(emSize), style_(style)
{
}

std::string Font::GetResolvedFamilyName() const { return ResolveFamily(family_).toStdString(); }

QFont Font::ReferenceFont() const
{
    QFont font(ResolveFamily(family_));
    font.setPixelSize(kReferencePixelSize);
    font.setBold((style_ & FontStyleBold) != 0);
    font.setItalic((style_ & FontStyleItalic) != 0);
    font.setUnderline((style_ & FontStyleUnderline) != 0);
    font.setStrikeOut((style_ & FontStyleStrikeout) != 0);
    // Unhinted metrics scale linearly with the size.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without kerning a glyph's advance does not depend on its neighbours.
    font.setKerning(false);
    return font;
}

// An em size of 12.8 gives 0.05 world units per reference pixel.
double Font::ReferenceScale() const { return double(emSize_) / kReferencePixelSize; }

float Font::GetLineSpacing() const { return float(QFontMetricsF(ReferenceFont()).lineSpacing() * ReferenceScale()); }

float Font::GetAscent() const { return float(QFontMetricsF(ReferenceFont()).ascent() * ReferenceScale()); }

RectF Font::MeasureString(const std::string& textUtf8, PointF origin) const
{
    if (textUtf8.empty())
        return RectF(origin.x, origin.y, 0.0f, 0.0f);
    const QFontMetricsF metrics(ReferenceFont());
    const QStringList lines = SplitLines(textUtf8);
    double widest = 0.0;
    // Taken by value, since the trailing blanks are cut from the copy.
    for (QString line : lines)
    {
        while (line.endsWith(QChar(' ')))
            line.chop(1);
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const double scale = ReferenceScale();
    // With em size 12 and a widest advance of 512 reference pixels: 512 * 12 / 256 = 24, plus two
    // margins of 2, makes 28. A text of blanks alone measures just the margins.
    const double width = widest * scale + 2.0 * GetLeadingMargin();
    const double height = lines.size() * metrics.lineSpacing() * scale;
    return RectF(origin.x, origin.y, float(width), float(height));
}

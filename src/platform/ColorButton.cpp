/*
 * Keeps one opaque colour, shows it as the button's icon and opens a popup palette on a click.
 * Both ways of choosing, a standard cell or the desktop's chooser, hide the popup first and then
 * meet in Choose. Choose sets the colour before it emits colorChosen, so a listener that asks the
 * button already gets the new value, while SetColor by itself stays silent.
 */
#include "platform/ColorButton.h"

#include "platform/UserService.h"

#include <QFrame>
#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int kSwatch = 16; // pixels

QIcon Swatch(Color color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(color.GetR(), color.GetG(), color.GetB()));
    return QIcon(pixmap);
}
} // namespace

ColorButton::ColorButton(QWidget* parent) : QToolButton(parent)
{
    setIconSize(QSize(2 * kSwatch, kSwatch));
    SetColor(Color::FromRgb(0, 0, 0));
    connect(this, &QToolButton::clicked, this, &ColorButton::OpenPalette);
}

const std::vector<Color>& ColorButton::StandardColors()
{
    // The twenty colours of the standard system palette, four rows of five.
    static const std::vector<Color> colors = {
        Color::FromRgb(0, 0, 0),       Color::FromRgb(128, 0, 0),     Color::FromRgb(0, 128, 0),
        Color::FromRgb(128, 128, 0),   Color::FromRgb(0, 0, 128),     Color::FromRgb(128, 0, 128),
        Color::FromRgb(0, 128, 128),   Color::FromRgb(192, 192, 192), Color::FromRgb(192, 220, 192),
        Color::FromRgb(166, 202, 240), Color::FromRgb(255, 251, 240), Color::FromRgb(160, 160, 164),
        Color::FromRgb(128, 128, 128), Color::FromRgb(255, 0, 0),     Color::FromRgb(0, 255, 0),
        Color::FromRgb(255, 255, 0),   Color::FromRgb(0, 0, 255),     Color::FromRgb(255, 0, 255),
        Color::FromRgb(0, 255, 255),   Color::FromRgb(255, 255, 255),
    };
    return colors;
}

void ColorButton::SetColor(Color color)
{
    // Rebuilding the colour from its three channels forces alpha to 255: 0x80FF0000 is kept as
    // 0xFFFF0000.
    color_ = Color::FromRgb(color.GetR(), color.GetG(), color.GetB());
    setIcon(Swatch(color_, kSwatch));
    update();
}

QFrame* ColorButton::Palette() const { return palette_ && palette_->isVisible() ? palette_ : nullptr; }

void ColorButton::OpenPalette()
{
    if (!palette_)
    {
        // Qt::Popup makes the frame a window of its own that closes on a click outside it. The
        // object survives being hidden, so later clicks reuse the same cells.
        palette_ = new QFrame(this, Qt::Popup);
        palette_->setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(palette_);
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        const std::vector<Color>& colors = StandardColors();
        for (std::size_t i = 0; i < colors.size(); ++i)
        {
            auto* cell = new QToolButton(palette_);
            cell->setObjectName(QString("color%1").arg(i));
            cell->setIcon(Swatch(colors[i], kSwatch));
            cell->setAutoRaise(true);
            connect(cell, &QToolButton::clicked, this, [this, i] { ChooseStandard(i); });
            // Filled row by row: index 7 goes to row 7 / 5 = 1, column 7 % 5 = 2.
            grid->addWidget(cell, int(i) / kColumns, int(i) % kColumns);
        }
        column->addLayout(grid);
        auto* other = new QPushButton(QString::fromUtf8("Другие цвета..."), palette_);
        other->setObjectName("otherColors");
        connect(other, &QPushButton::clicked, this, &ColorButton::ChooseOther);
        column->addWidget(other);
    }
    // The popup is a top-level window, so the button's lower left corner is first turned into
    // screen coordinates.
    palette_->move(mapToGlobal(QPoint(0, height())));
    palette_->show();
}

void ColorButton::ClosePalette()
{
    if (palette_)
        palette_->hide();
}

void ColorButton::Choose(Color color)
{
    SetColor(color);
    emit colorChosen(color_);
}

void ColorButton::ChooseStandard(std::size_t index)
{
    ClosePalette();
    // An index past the table closes the palette but leaves the colour alone and emits nothing.
    if (index < StandardColors().size())
        Choose(StandardColors()[index]);
}

void ColorButton::ChooseOther()
{
    ClosePalette();
    if (const std::optional<Color> chosen = AskColor(color_))
        Choose(*chosen);
}

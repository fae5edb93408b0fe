/*
 * Collects the text, size, colour, anchor and leader line of a plan text in a modal dialog. The
 * caller constructs it, calls SetValues first if an existing text is edited, then OnInitDialog to
 * fill the controls, and after an accepted run reads the public members. Size and colour choices
 * reach the members and the project's settings as soon as they are made, while the text, anchor
 * and leader are read from the controls only in OnOK. Typed text is filtered on each change, so
 * the field shows what the code page can keep.
 */
#include "app/TextInsDlg.h"

#include "model/ShellService.h"
#include "platform/ColorButton.h"
#include "platform/ImageButton.h"
#include "platform/TextCodec.h"
#include "settings/ProjectSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPalette>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. ColorRef is the inverse.
Color ColourOf(std::uint32_t colref)
{
    return Color::FromRgb(int(colref & 0xFF), int((colref >> 8) & 0xFF), int((colref >> 16) & 0xFF));
}

std::uint32_t ColorRef(Color color)
{
    return std::uint32_t(color.GetR()) | (std::uint32_t(color.GetG()) << 8) | (std::uint32_t(color.GetB()) << 16);
}

// What windows-1251 keeps of a text: a character it cannot hold is one "?".
QString InCodePage(const QString& text)
{
    const std::string kept = TextCodec::Cp1251ToUtf8(TextCodec::Utf8ToCp1251(text.toStdString()));
    return QString::fromStdString(kept);
}

// Where one anchor radio sits in the grid: row 0 is above the text field, which has row 1, and row
// 2 is below it. Radios of one row share a single cell and are kept apart by their alignment.
struct RadioPlace
{
    const char* id;
    int row;
    Qt::Alignment alignment;
};

// The anchor radios 1 to 6 around the text field: its corners (top-left,
// top-right, bottom-left, bottom-right), then the middles of its top and
// bottom edges.
const RadioPlace kRadios[6] = {
    {"10127", 0, Qt::AlignLeft},  {"10128", 0, Qt::AlignRight},   {"10129", 2, Qt::AlignLeft},
    {"10130", 2, Qt::AlignRight}, {"10131", 0, Qt::AlignHCenter}, {"10132", 2, Qt::AlignHCenter},
};
} // namespace

// The list box is filled in this order, so an index in the box is also an index here.
const std::array<float, 23>& TextInsDlg::Sizes()
{
    static const std::array<float, 23> sizes = {0.5f, 1,  2,  3,  4,  6,  8,  10, 12, 14, 16, 18,
                                                20,   22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
    return sizes;
}

TextInsDlg::TextInsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("154");
    setWindowTitle(Text("Тект"));
    setModal(true);

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName("10123");
    // Tab moves to the next control instead of entering a tab character.
    edit_->setTabChangesFocus(true);
    sizes_ = new QComboBox(this);
    sizes_->setObjectName("10125");
    colourButton_ = new ColorButton(this);
    colourButton_->setObjectName("10405");
    leaderCheck_ = new QCheckBox(Text("Выносная линия"), this);
    leaderCheck_->setObjectName("10133");
    ok_ = new ImageButton(Text("OK"), QString(), this);
    ok_->setObjectName("1016");
    cancel_ = new ImageButton(Text("Cancel"), QString(), this);
    cancel_->setObjectName("10124");

    auto* anchors = new QGridLayout;
    auto* group = new QButtonGroup(this);
    // Anchors count from 1 and the arrays from 0, hence the `anchor - 1`. The lambda copies the
    // anchor, as the loop variable is gone when a click arrives.
    for (int anchor = 1; anchor <= 6; ++anchor)
    {
        const RadioPlace& place = kRadios[anchor - 1];
        auto* radio = new QRadioButton(anchor == 1 ? Text("привязка") : QString(), this);
        radio->setObjectName(place.id);
        group->addButton(radio, anchor);
        radios_[anchor - 1] = radio;
        anchors->addWidget(radio, place.row, 0, place.alignment);
        connect(radio, &QRadioButton::clicked, this, [this, anchor] { OnAnchorRadio(anchor); });
    }
    anchors->addWidget(edit_, 1, 0);

    auto* font = new QGroupBox(Text("Параметры шрифта на плане"), this);
    auto* fontGrid = new QGridLayout(font);
    fontGrid->addWidget(new QLabel(Text("Размер :"), font), 0, 0);
    fontGrid->addWidget(sizes_, 0, 1);
    fontGrid->addWidget(new QLabel(Text("Цвет на плане:"), font), 1, 0);
    fontGrid->addWidget(colourButton_, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(anchors);
    column->addWidget(font);
    column->addWidget(leaderCheck_);
    column->addLayout(buttons);

    connect(edit_, &QPlainTextEdit::textChanged, this, [this] { OnTextUpdate(); });
    // `activated` comes only from a choice by the user, so selecting the initial item in
    // OnInitDialog does not write to the project.
    connect(sizes_, &QComboBox::activated, this, [this] { OnSizeChange(); });
    connect(colourButton_, &ColorButton::colorChosen, this, [this](Color c) { OnColour(c); });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

// Only stores the values. It must run before OnInitDialog, which otherwise replaces them with the
// project's settings and leaves the text field empty.
void TextInsDlg::SetValues(const std::string& utf8, float sizeShown, bool leaderShown, int anchorShown,
                           std::uint32_t colref)
{
    editMode = true;
    text = utf8;
    size = sizeShown;
    leader = leaderShown;
    anchor = anchorShown;
    colour = colref;
}

bool TextInsDlg::OnInitDialog()
{
    const ProjectSettings& project = Project();
    sizes_->clear();
    for (float item : Sizes())
        sizes_->addItem(QString::number(double(item)));
    if (!editMode)
    {
        // Each component is cut to its low byte, so an out-of-range setting cannot spill into its
        // neighbours.
        colour = std::uint32_t(project.rText & 0xFF) | (std::uint32_t(project.gText & 0xFF) << 8)
            | (std::uint32_t(project.bText & 0xFF) << 16);
        size = project.textSize;
        anchor = project.iTextAnchor;
        leader = project.bTextLeader;
    }
    colourButton_->SetColor(ColourOf(colour));
    // A size the list does not hold selects nothing; OK then keeps the size
    // the dialog opened with (a size of 0 would make a text nobody can see).
    const auto& sizes = Sizes();
    // The comparison is exact: 16 is found at index 10, while 15 is not in the list and gives -1.
    const auto item = std::find(sizes.begin(), sizes.end(), size);
    sizes_->setCurrentIndex(item == sizes.end() ? -1 : int(item - sizes.begin()));

    QFont face(Text("Arial Unicode MS"));
    face.setPointSizeF(12.8); // 256 twips
    edit_->setFont(face);
    QPalette palette = edit_->palette();
    // An existing text is shown in its plan colour, a new one in black. A colour chosen later does
    // not repaint the field.
    palette.setColor(QPalette::Text,
                     editMode ? QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF))
                              : QColor(Qt::black));
    edit_->setPalette(palette);
    if (editMode)
        edit_->setPlainText(QString::fromStdString(text));

    // An anchor outside 1..6 checks none; the exclusive group would keep one.
    QButtonGroup* group = Radio(1)->group();
    // Setting checks one by one needs the group's exclusivity off, and it is restored below for
    // the user's clicks.
    group->setExclusive(false);
    for (int a = 1; a <= 6; ++a)
        Radio(a)->setChecked(a == anchor);
    group->setExclusive(true);
    leaderCheck_->setChecked(leader);
    // A new text sets nothing in the field and so may raise no change signal; this call gives OK
    // its initial state.
    OnTextUpdate();
    return true;
}

void TextInsDlg::OnTextUpdate()
{
    // The replacement below raises the change signal again from inside this method; the flag stops
    // that nested call.
    if (filtering_)
        return;
    const QString typed = edit_->toPlainText();
    const QString kept = InCodePage(typed);
    // The field is rewritten only when something was replaced, since setPlainText moves the cursor
    // to the start and drops the undo history.
    if (kept != typed)
    {
        // The cursor stays after what it followed: the kept text before it.
        const int cursorAt = int(InCodePage(typed.left(edit_->textCursor().position())).size());
        filtering_ = true;
        edit_->setPlainText(kept);
        QTextCursor cursor = edit_->textCursor();
        // The prefix was converted separately because a replacement can differ in length from what
        // it replaces; the clamp keeps the position inside the text.
        cursor.setPosition(std::min(cursorAt, int(kept.size())));
        edit_->setTextCursor(cursor);
        filtering_ = false;
    }
    ok_->setEnabled(!kept.isEmpty());
}

void TextInsDlg::OnSizeChange()
{
    // An index of -1, no size selected, leaves both the dialog's and the project's size unchanged.
    const int index = sizes_->currentIndex();
    if (index < 0 || index >= int(Sizes().size()))
        return;
    size = Sizes()[std::size_t(index)];
    Project().textSize = size;
}

// The project's colour for new texts follows the choice at once, in edit mode too, and a later
// Cancel does not take it back.
void TextInsDlg::OnColour(Color color)
{
    colour = ColorRef(color);
    ProjectSettings& project = Project();
    project.rText = color.GetR();
    project.gText = color.GetG();
    project.bText = color.GetB();
}

void TextInsDlg::OnAnchorRadio(int chosen)
{
    // setChecked does not emit `clicked`, so this does not call itself again.
    for (int a = 1; a <= 6; ++a)
        Radio(a)->setChecked(a == chosen);
}

void TextInsDlg::OnOK()
{
    // Reads the list once more, so the selected size is also stored in the project when the user
    // never touched the list.
    OnSizeChange();
    text = edit_->toPlainText().toStdString();
    // Without text the dialog stays open and nothing is accepted.
    if (text.empty())
        return;
    ProjectSettings& project = Project();
    // With no radio checked the anchor stays the one the dialog opened with.
    for (int a = 1; a <= 6; ++a)
        if (Radio(a)->isChecked())
            anchor = a;
    leader = leaderCheck_->isChecked();
    // Editing an existing text leaves the anchor and leader for new texts alone.
    if (!editMode)
    {
        project.iTextAnchor = anchor;
        project.bTextLeader = leader;
    }
    // Comes last, because accepting ends the modal run and the caller then reads the members.
    accept();
}

// The base rejects the dialog first, then the shell closes the tools. The Cancel button only
// rejects and makes no such request itself.
void TextInsDlg::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    Shell().CloseTools(false);
}

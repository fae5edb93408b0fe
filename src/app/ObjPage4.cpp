/*
 * Edits the dimension-line colours, one for the photographs and one for the plan. A colour picked
 * on a button goes straight into the project record, while the OK beside it asks the photographs
 * or the plan to re-colour what they already hold. The page keeps no colours itself, so the frame
 * it refers to must outlive it.
 */
#include "app/ObjPage4.h"

#include "app/CMainFrame.h"
#include "document/CPraxaDoc.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "platform/ColorButton.h"
#include "platform/ImageButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
// One group: "Размерная линия" with its colour button, "Применить ко всем"
// with its OK.
QGroupBox* ColourGroup(const char* title, ColorButton*& button, const char* buttonId, ImageButton*& ok,
                       const char* okId, QWidget* parent)
{
    // The group is the return value, so the two buttons come back through the reference
    // parameters. Both are children of the group, and Qt deletes them with it.
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    button = new ColorButton(group);
    button->setObjectName(buttonId);
    ok = new ImageButton(QString::fromUtf8("OK"), QString(), group);
    ok->setObjectName(okId);
    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QString::fromUtf8("Размерная линия"), group), 0, 0);
    layout->addWidget(button, 0, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("Применить ко всем"), group), 1, 0);
    layout->addWidget(ok, 1, 1);
    return group;
}
} // namespace

ObjPage4::ObjPage4(CMainFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName("163");
    // These pointers are needed just long enough to connect the clicks below; the widgets
    // themselves belong to their groups.
    ImageButton* photoOk = nullptr;
    ImageButton* planOk = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ColourGroup("Цвет объектов на снимках", photoColour_, "10400", photoOk, "1009", this));
    layout->addWidget(ColourGroup("Цвет объектов на Плане", planColour_, "10401", planOk, "10179", this));
    layout->addStretch(1);

    const ProjectData& project = frame_.projectData;
    // The buttons are filled before colorChosen is connected, so loading the colours cannot write
    // back to the project.
    photoColour_->SetColor(Color::FromRgb(project.rDimLine, project.gDimLine, project.bDimLine));
    planColour_->SetColor(Color::FromRgb(project.rDimLineP, project.gDimLineP, project.bDimLineP));
    // A colour chosen is the colour of new dimension lines; existing ones keep
    // theirs until the OK beside it.
    connect(photoColour_, &ColorButton::colorChosen, this,
            [this](Color c)
            {
                ProjectData& p = frame_.projectData;
                p.rDimLine = c.GetR();
                p.gDimLine = c.GetG();
                p.bDimLine = c.GetB();
            });
    connect(planColour_, &ColorButton::colorChosen, this,
            [this](Color c)
            {
                ProjectData& p = frame_.projectData;
                p.rDimLineP = c.GetR();
                p.gDimLineP = c.GetG();
                p.bDimLineP = c.GetB();
            });
    connect(photoOk, &QPushButton::clicked, this, [this] { OnApplyToPhotos(); });
    connect(planOk, &QPushButton::clicked, this, [this] { OnApplyToPlan(); });
}

void ObjPage4::OnApplyToPhotos()
{
    // A side for which the frame has no Manag is passed over, and the other is still re-coloured.
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* photo = frame_.ViewManag(side))
            photo->ApplyDimColour();
}

// Relies on the document having a current plan: the result is used without a test.
void ObjPage4::OnApplyToPlan() { frame_.document.CurrentPlan()->ApplyDimColour(); }

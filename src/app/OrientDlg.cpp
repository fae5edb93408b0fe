/*
 * Runs the placing of the measuring triangle on the left and right photographs and keeps its three
 * sides. Side values go from the fields to the members in TakeValues, are completed and checked in
 * ApplyTriangleKind, and from there reach the photo set and the sides file. UpdateStatus starts a
 * triangle on a photograph that lacks one, and OnTrianglePlaced finishes the active one. Closing
 * takes one of two paths, OnCloseToolDialog or CloseDialog, and the closed flag keeps the second
 * from repeating the work of the first.
 */
#include "app/OrientDlg.h"

#include "app/CMainFrame.h"
#include "app/DialogUnits.h"
#include "app/SidesFile.h"
#include "document/CPraxaDoc.h"
#include "model/Manag.h"
#include "model/ManagPlanTriangle.h"
#include "model/Orientir.h"
#include "model/Shape.h"
#include "platform/DataFolders.h"
#include "platform/ImageButton.h"
#include "platform/ListCombo.h"
#include "platform/NumberField.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace
{
constexpr const char* kUndoTip = "Отменить предыдущую точку мерн.объекта";

ImageButton* UndoButton(const char* id, QWidget* parent)
{
    auto* button = new ImageButton("<<", QString::fromUtf8(kUndoTip), parent);
    button->setObjectName(id);
    return button;
}

QGroupBox* PhotoGroup(const char* title, QLabel* status, ImageButton* undo, QWidget* parent)
{
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    auto* row = new QHBoxLayout(group);
    row->addWidget(status, 1);
    row->addWidget(undo);
    return group;
}
} // namespace

OrientDlg::OrientDlg(CMainFrame& frame) : ToolDialog(&frame, KeyFilter::EnterAndEscape), frame_(frame)
{
    setObjectName("131");
    setWindowTitle(QString::fromUtf8("Установка ориентира"));
    PlaceAsTemplate(*this, 100, 360, 136, 169, kSansSerif9);

    kind_ = new ListCombo(this);
    kind_->setObjectName("10153");
    auto* sides = new QGroupBox(QString::fromUtf8("Размеры сторон"), this);
    ab_ = new NumberField(sides);
    ab_->setObjectName("1036");
    bc_ = new NumberField(sides);
    bc_->setObjectName("1037");
    ca_ = new NumberField(sides);
    ca_->setObjectName("1038");
    auto* sideForm = new QFormLayout(sides);
    sideForm->addRow("A --> B", ab_);
    sideForm->addRow("B --> C", bc_);
    sideForm->addRow("C --> A", ca_);

    leftLabel_ = new QLabel(this);
    leftLabel_->setObjectName("1054");
    rightLabel_ = new QLabel(this);
    rightLabel_->setObjectName("1055");
    undoLeft = UndoButton("1027", this);
    undoRight = UndoButton("10320", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kind_);
    layout->addWidget(sides);
    layout->addWidget(PhotoGroup("Левый снимок", leftLabel_, undoLeft, this));
    layout->addWidget(PhotoGroup("Правый снимок", rightLabel_, undoRight, this));
    layout->addWidget(new QLabel(QString::fromUtf8("Q или W - изменение размера прицела"), this));
    layout->addStretch(1);
    layout->activate();

    connect(kind_, &QComboBox::activated, this, [this] { OnKindChosen(); });
    connect(undoLeft, &QPushButton::clicked, this, [this] { OnUndoCorner(ShellView::Left); });
    connect(undoRight, &QPushButton::clicked, this, [this] { OnUndoCorner(ShellView::Right); });

    // Comes last because it fills the fields, labels and undo buttons made above.
    OnInitDialog();
}

OrientDlg::~OrientDlg() = default;

bool OrientDlg::OnInitDialog()
{
    closed = false;
    UpdateStatus();
    const double* current = frame_.document.photos.sides;
    sideAB = current[0];
    sideBC = current[1];
    sideCA = current[2];
    // May replace the three sides just copied from the photo set, so it has to follow the copying
    // and precede LoadControls.
    ConsultSidesFile();
    kind_->SetItems({"Треугольник равносторонний", "Треугольник прямоугольный", "Треугольник произвольный"});
    ShowSideEdits();
    LoadControls();
    return true;
}

void OrientDlg::ConsultSidesFile()
{
    const std::string path = SidesFile::Path();
    // Once a photograph is oriented, the project's own sides stand, and the file is neither read
    // nor written here.
    if (path.empty() || frame_.document.photos.AnyOriented())
        return;
    const double* current = frame_.document.photos.sides;
    if (FileExists(path))
    {
        double read[3];
        if (SidesFile::Read(path, read))
        {
            // Shown here; the photo set takes them when they are stored.
            sideAB = read[0];
            sideBC = read[1];
            sideCA = read[2];
            return;
        }
        // A file that cannot be read as sides is removed and then written anew below. The
        // error_code form keeps a failed removal from throwing.
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(path), ignored);
    }
    // Reached when there was no file or it was unreadable: the photo set's present sides become
    // its content.
    SidesFile::Write(path, current);
}

void OrientDlg::UpdateStatus()
{
    // The entries refer to the status members themselves, so the loop below writes straight into
    // leftStatus and rightStatus.
    const struct
    {
        ShellView side;
        std::string& status;
        ImageButton* undo;
    } photos[] = {{ShellView::Left, leftStatus, undoLeft}, {ShellView::Right, rightStatus, undoRight}};
    for (const auto& photo : photos)
    {
        Manag* manag = frame_.ViewManag(photo.side);
        // A triangle is started again at each call while FindOrientir finds none, and undo is
        // enabled for just that time.
        if (manag && !manag->FindOrientir())
        {
            if (photo.side == ShellView::Left)
                frame_.StartOrientirOnLeft();
            else
                frame_.StartOrientirOnRight();
            photo.status = kNotPlaced;
            photo.undo->setEnabled(true);
        }
        else
        {
            photo.status = kPlaced;
            photo.undo->setEnabled(false);
        }
    }
    LoadControls();
}

void OrientDlg::ShowSideEdits()
{
    bc_->setVisible(true);
    ca_->setVisible(true);
    const int kind = frame_.projectData.iMoType;
    // The list position is the kind itself: 0 equilateral, 1 right-angled, 2 arbitrary. A stored
    // kind outside the list selects nothing. Setting the index from code does not emit activated,
    // so OnKindChosen is not run again.
    kind_->setCurrentIndex(kind >= 0 && kind < kind_->count() ? kind : -1);
    // Hidden fields are those ApplyTriangleKind derives: B-C and C-A for kind 0, C-A for kind 1.
    if (kind == 0)
    {
        bc_->setVisible(false);
        ca_->setVisible(false);
    }
    else if (kind == 1)
    {
        ca_->setVisible(false);
    }
}

void OrientDlg::OnKindChosen()
{
    // Typed sides are taken before the kind changes and some fields disappear. The derived sides
    // are not worked out until ApplyTriangleKind runs.
    TakeValues();
    frame_.projectData.iMoType = kind_->currentIndex();
    ShowSideEdits();
}

bool OrientDlg::ApplyTriangleKind()
{
    switch (frame_.projectData.iMoType)
    {
    // With A-B at 2, the other two sides become 2 as well, whatever their fields held.
    case 0: sideBC = sideCA = sideAB; break;
    // The right angle is at B, so C-A is the hypotenuse: sides 3 and 4 give 5.
    case 1: sideCA = std::sqrt(sideAB * sideAB + sideBC * sideBC); break;
    default: break;
    }
    // Sides that do not close would be fitted as a triangle that is none, and
    // kept for the next project in the sides file.
    if (!SidesFormTriangle(sideAB, sideBC, sideCA))
    {
        ShowMessage(kNoTriangle);
        return false;
    }
    double* stored = frame_.document.photos.sides;
    stored[0] = sideAB;
    stored[1] = sideBC;
    stored[2] = sideCA;
    return true;
}

void OrientDlg::WriteSidesFile()
{
    const double sides[3] = {sideAB, sideBC, sideCA};
    SidesFile::Write(SidesFile::Path(), sides);
}

void OrientDlg::OnTrianglePlaced()
{
    TakeValues();
    // The file is written only after the sides were accepted, so refused ones never reach it.
    if (ApplyTriangleKind())
        WriteSidesFile();
    const ShellView active = frame_.ActiveView();
    if (active == ShellView::Left || active == ShellView::Right)
    {
        // Ends the tool on the active photograph alone; a triangle still being placed on the other
        // one goes on.
        if (Manag* manag = frame_.ViewManag(active))
            manag->EndTool();
        (active == ShellView::Left ? leftStatus : rightStatus) = kPlaced;
        (active == ShellView::Left ? undoLeft : undoRight)->setEnabled(false);
    }
    frame_.document.EnsureOrientirs();
    frame_.RedrawView(ShellView::Plan);
    LoadControls();
}

void OrientDlg::OnUndoCorner(ShellView side)
{
    Manag* manag = frame_.ViewManag(side);
    // The cast yields null when nothing is being created or when another kind of shape is, so undo
    // touches only an unfinished Orientir.
    if (manag && dynamic_cast<Orientir*>(manag->ShapeBeingCreated()))
        manag->ShapeBeingCreated()->UndoPoint();
    frame_.RedrawView(side);
}

void OrientDlg::RestoreFittedSides()
{
    const double* fitted = frame_.document.photos.sidesFitted;
    // A fitted side of 2.34567 comes back as 2.3457. The result goes into the members and fields;
    // the photo set receives it at the next successful ApplyTriangleKind.
    sideAB = NumberText::RoundThroughText(fitted[0], 4);
    sideBC = NumberText::RoundThroughText(fitted[1], 4);
    sideCA = NumberText::RoundThroughText(fitted[2], 4);
    LoadControls();
}

void OrientDlg::TakeValues()
{
    // The chain stops at the first refused field, but sides taken before it stay changed.
    if (ab_->TakeValue(sideAB) && bc_->TakeValue(sideBC))
        ca_->TakeValue(sideCA);
}

void OrientDlg::LoadControls()
{
    ab_->SetValue(sideAB);
    bc_->SetValue(sideBC);
    ca_->SetValue(sideCA);
    leftLabel_->setText(QString::fromStdString(leftStatus));
    rightLabel_->setText(QString::fromStdString(rightStatus));
}

void OrientDlg::OnCloseToolDialog()
{
    // Set before anything else, so a CloseDialog that follows from closing the tools returns at
    // once.
    closed = true;
    TakeValues();
    if (ApplyTriangleKind())
        WriteSidesFile();
    // Reads A-B from the photo set, so it must follow ApplyTriangleKind; after a refusal it works
    // from the side stored earlier.
    frame_.projectData.InitPlanNodeSize(frame_.document.photos.sides[0]);
    frame_.document.camera.Recompute(true);
    frame_.OnDefaultLayout();
    hide();
    Shell().CloseTools(false);
}

void OrientDlg::CloseDialog()
{
    if (closed)
        return;
    closed = true;
    TakeValues();
    if (ApplyTriangleKind())
        WriteSidesFile();
    frame_.document.camera.Recompute(true);
    frame_.OnDefaultLayout();
    // Ends the tools on both photographs, since UpdateStatus may have started a triangle on
    // either.
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* manag = frame_.ViewManag(side))
            manag->EndTool();
}

void OrientDlg::OnHelpInfo() { Shell().ShowHelpTopic("::/begin.htm"); }

bool OrientDlg::OnToolKey(QKeyEvent& event)
{
    switch (event.key())
    {
    case Qt::Key_F1: OnHelpInfo(); return true;
    // The key R whatever the keyboard's layout: Qt names a Cyrillic letter by
    // its capital's code, and the Russian layout has "К" on that key.
    case Qt::Key_R:
    // Returns false although the sides were restored, so the key is not reported as used up.
    case 0x041A: RestoreFittedSides(); return false;
    default: return false;
    }
}

/*
 * Puts a slider, two labels and a residual list over a FocusRefinement, which does the calculation
 * and holds the range, texts and rows shown here. A moving slider goes through OnVScroll, which
 * updates the texts alone; letting it go runs OnSliderReleased, which refills the list as well.
 * Handlers that change the focus call the refinement first and copy its results to the widgets
 * afterwards, so the display follows its latest state.
 */
#include "app/NewFocusDlg.h"

#include "app/ResidualList.h"
#include "model/ShellService.h"
#include "photogrammetry/DisplayedPhotoPair.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWhatsThis>

NewFocusDlg::NewFocusDlg(QWidget* parent, DisplayedPair* pair) : ToolDialog(parent)
{
    // A pair passed in stays the caller's; without one the dialog makes and owns its own.
    // ownEngine is declared before focus, so it is destroyed after the refinement built on it.
    if (!pair)
    {
        ownEngine = std::make_unique<DisplayedPhotoPair>();
        pair = ownEngine.get();
    }
    focus = std::make_unique<FocusRefinement>(*pair);
    setObjectName("143");
    setWindowTitle(QString::fromUtf8("Уточнение фокуса объектива"));
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    // 171 x 370 dialog units of "MS Shell Dlg" 8 at 100, 100.
    resize(257, 601);
    move(150, 163);

    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName("1103");
    slider_->setTickPosition(QSlider::TicksBothSides);
    focus_ = new QLabel(QString::fromUtf8("Фокус:"), this);
    focus_->setObjectName("1105");
    defaultFocus_ = new QPushButton(QString::fromUtf8("Фокус по умолчанию"), this);
    defaultFocus_->setObjectName("1031");
    // Qt makes push buttons in a QDialog auto-default, which would let Enter press this one.
    defaultFocus_->setAutoDefault(false);
    list_ = new QTreeWidget(this);
    list_->setObjectName("10427");
    stat_ = new QLabel(QString::fromUtf8("Static"), this);
    stat_->setObjectName("10417");
    saveFocus_ = new QPushButton(QString::fromUtf8("Сохранить фокус для этого проекта"), this);
    saveFocus_->setObjectName("10418");
    saveFocus_->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(slider_);
    auto* side = new QVBoxLayout;
    side->addWidget(focus_);
    side->addWidget(defaultFocus_);
    side->addStretch(1);
    top->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(list_, 1);
    layout->addWidget(stat_);
    layout->addWidget(saveFocus_);
    layout->activate();

    // Only the user's moves reach the camera: the range and position set by
    // the dialog itself are shown with the signals blocked, as a track bar's
    // own SetPos sends no scroll message.
    connect(slider_, &QSlider::valueChanged, this, [this] { OnVScroll(); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { OnSliderReleased(); });
    connect(defaultFocus_, &QPushButton::clicked, this, [this] { OnDefaultFocus(); });
    connect(saveFocus_, &QPushButton::clicked, this, [this] { OnSaveFocus(); });
    OnInitDialog();
}

// Defined here because deleting through unique_ptr needs the complete DisplayedPair, which the
// class's header itself only forward-declares.
NewFocusDlg::~NewFocusDlg() = default;

bool NewFocusDlg::OnInitDialog()
{
    // Open comes before anything is read from the refinement: the range, labels and rows below are
    // all taken from it.
    focus->Open();
    ShowSliderRange();
    SetUpResidualList(list_, QString::fromUtf8("delt, mm"));
    RefreshStatistics();
    return true;
}

void NewFocusDlg::ShowSliderRange()
{
    const QSignalBlocker blocker(slider_);
    const FocusSliderRange& range = focus->Range();
    // The range goes first because QSlider clamps a value to the range in force: with the initial
    // 0 to 99, a position of 150 would become 99.
    slider_->setRange(range.minimum, range.maximum);
    slider_->setValue(range.position);
    UpdateTexts();
}

void NewFocusDlg::UpdateTexts()
{
    focusText = focus->FocusLabel();
    statText = focus->StatLabel();
    focus_->setText(QString::fromStdString(focusText));
    stat_->setText(QString::fromStdString(statText));
}

void NewFocusDlg::RefreshStatistics()
{
    focus->RefreshStatistics();
    FillResidualList(list_, focus->Rows());
    UpdateTexts();
}

void NewFocusDlg::OnSliderReleased()
{
    focus->ReleaseSlider(slider_->value());
    FillResidualList(list_, focus->Rows());
    UpdateTexts();
}

// Runs for each step of a drag, so the residual list is left for OnSliderReleased.
void NewFocusDlg::OnVScroll()
{
    focus->MoveSlider(slider_->value());
    UpdateTexts();
}

void NewFocusDlg::OnDefaultFocus()
{
    focus->DefaultFocus();
    // The slider is set again from the refinement's range, with its signals blocked, so this does
    // not return through OnVScroll as a move by the user.
    ShowSliderRange();
    FillResidualList(list_, focus->Rows());
    UpdateTexts();
}

void NewFocusDlg::OnSaveFocus() { focus->SaveFocus(); }

void NewFocusDlg::OnHelpInfo() { Shell().ShowHelpTopic("::/NewFocus.htm"); }

bool NewFocusDlg::OnToolKey(QKeyEvent& event)
{
    if (event.key() != Qt::Key_F1)
        return false;
    OnHelpInfo();
    return true;
}

bool NewFocusDlg::event(QEvent* event)
{
    // The title bar's question mark sends this event. The mode is left at once, so that the cursor
    // does not wait for a click on a control, and the help topic opens instead.
    if (event->type() == QEvent::EnterWhatsThisMode)
    {
        QWhatsThis::leaveWhatsThisMode();
        OnHelpInfo();
        return true;
    }
    return ToolDialog::event(event);
}

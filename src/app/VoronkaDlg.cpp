/*
 * Walks the user through three stacked pages and holds the crater they edit. SetCrater brings a
 * crater in: it derives depth and radius from five nodes, fills the first page and, for a crater
 * with stored parameters, the other two. OnNext and OnBack switch pages, keeping currentPage and
 * the enabled state of the two buttons in step. The crater pointer is not owned and can outlast
 * its figure, so HeldCrater looks it up in the document's plans before handing it out.
 */
#include "app/VoronkaDlg.h"

#include "app/CMainFrame.h"
#include "app/DialogUnits.h"
#include "app/PlanView.h"
#include "app/Vor2Page1.h"
#include "app/Vor2Page2.h"
#include "app/Vor2Page3.h"
#include "crater/Voronka.h"
#include "document/CPraxaDoc.h"
#include "model/EditVoronka.h"
#include "model/ManagPlan.h"
#include "model/ShellService.h"
#include "platform/NumberText.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>

#include <cmath>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

double Distance(const Point3D& a, const Point3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string MeasuredText(double value) { return "Расчетное значение:   " + NumberText::FormatFixed(value, 3) + " м."; }
} // namespace

VoronkaDlg::VoronkaDlg(CMainFrame& frame) : ToolDialog(&frame), frame_(frame)
{
    setObjectName("157");
    setWindowTitle(Text("Расчет воронки"));
    const QRect area = DialogRect(100, 200, 204, 196);
    setFixedSize(area.size());
    move(frame.geometry().topLeft() + area.topLeft());

    auto* tabControl = new QWidget(this);
    tabControl->setGeometry(DialogRect(0, 0, 204, 172));
    tabs_ = new QTabBar(tabControl);
    tabs_->setObjectName("10168");
    tabs_->setGeometry(0, 0, tabControl->width(), 22);
    page1_ = new Vor2Page1(*this, tabControl);
    page2_ = new Vor2Page2(*this, tabControl);
    page3_ = new Vor2Page3(*this, tabControl);
    back_ = new QPushButton(Text("<<Назад"), this);
    back_->setObjectName("10169");
    back_->setAutoDefault(false);
    back_->setGeometry(DialogRect(5, 176, 50, 14));
    next_ = new QPushButton(Text("Далее>>"), this);
    next_->setObjectName("10116");
    next_->setAutoDefault(false);
    next_->setGeometry(DialogRect(148, 176, 50, 14));

    connect(back_, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
    // Registered only once the pages exist, because SetPrompt and SetCrater use them without a
    // null check.
    RegisterCraterWizard(this);
    OnInitDialog();
}

// Covers a dialog destroyed without a separate CloseDialog; after one, the second call finds
// another wizard or none registered and does nothing.
VoronkaDlg::~VoronkaDlg() { CloseDialog(); }

void VoronkaDlg::CloseDialog()
{
    // A wizard opened since this one was closed is the craters' now.
    if (CraterWizard() == this)
        RegisterCraterWizard(nullptr);
}

bool VoronkaDlg::OnInitDialog()
{
    for (int i = 0; i < 3; ++i)
        tabs_->addTab(QString());
    // The pages lie on the same spot, raised above the tab bar, so visibility alone decides which
    // one is seen.
    for (QWidget* page : {static_cast<QWidget*>(page1_), static_cast<QWidget*>(page2_), static_cast<QWidget*>(page3_)})
    {
        page->move(0, 0);
        page->raise();
    }
    page1_->show();
    page2_->hide();
    page3_->hide();
    back_->setEnabled(false);
    currentPage = 1;
    return true;
}

// Pages count from 1 to 3 and the array from 0, so any other number would index outside it. The
// second page is told of being hidden as well as of being shown, after its visibility has changed.
void VoronkaDlg::ShowPage(int page, bool shown)
{
    QWidget* pages[] = {page1_, page2_, page3_};
    pages[page - 1]->setVisible(shown);
    if (page == 2)
        page2_->OnShowWindow(shown);
}

void VoronkaDlg::OnNext()
{
    switch (currentPage)
    {
    case 1:
        ShowPage(1, false);
        ShowPage(2, true);
        currentPage = 2;
        back_->setEnabled(true);
        return;
    case 2:
        // True means the layers were refused: the wizard stays on this page and nothing is
        // calculated.
        if (page2_->CheckLayers())
            return;
        page3_->Calculate();
        ShowPage(2, false);
        ShowPage(3, true);
        currentPage = 3;
        next_->setEnabled(false);
        return;
    default: return;
    }
}

// Going back calculates nothing. The way forward again passes through CheckLayers and Calculate,
// so layers edited in between reach the result.
void VoronkaDlg::OnBack()
{
    switch (currentPage)
    {
    case 3:
        ShowPage(3, false);
        ShowPage(2, true);
        currentPage = 2;
        next_->setEnabled(true);
        return;
    case 2:
        ShowPage(2, false);
        ShowPage(1, true);
        currentPage = 1;
        back_->setEnabled(false);
        return;
    default: return;
    }
}

void VoronkaDlg::OnHelp() { Shell().ShowHelpTopic("::/voronka2.htm"); }

bool VoronkaDlg::OnToolKey(QKeyEvent& event)
{
    if (event.key() != Qt::Key_F1)
        return false;
    OnHelp();
    return true;
}

void VoronkaDlg::SetPrompt(const std::string& text)
{
    page1_->prompt = text;
    page1_->ShowValues();
}

void VoronkaDlg::OnCraterCreated()
{
    SetPrompt("");
    show();
    page1_->ResetButtons();
}

void VoronkaDlg::SetCrater(const std::array<Point3D, 5>& p, Voronka* given)
{
    // A null is stored as well, but the caption, the measured values and the pages then stay as
    // they were.
    crater = given;
    if (!crater)
        return;
    shownCraterNumber = crater->craterNumber;
    setWindowTitle(Text("Воронка №") + QString::number(crater->craterNumber));

    // Nodes 0 and 2 are opposite each other, as are 1 and 3; the centre is the mean of the four.
    // With (2,0,0), (0,3,0), (-2,0,0), (0,-3,0) and p[4] at (0,0,-1.5), the centre is the origin,
    // the depth 1.5 and the radius (6 + 4) * 0.25 = 2.5.
    Point3D centre;
    centre.x = ((p[1].x + p[3].x) / 2.0 + (p[0].x + p[2].x) / 2.0) / 2.0;
    centre.y = ((p[1].y + p[3].y) / 2.0 + (p[0].y + p[2].y) / 2.0) / 2.0;
    centre.z = ((p[1].z + p[3].z) / 2.0 + (p[0].z + p[2].z) / 2.0) / 2.0;
    // A distance in space, not a difference in height: a p[4] off to the side of the centre gives
    // a larger depth.
    calcDepth = Distance(p[4], centre);
    calcRadius = (Distance(p[1], p[3]) + Distance(p[2], p[0])) * 0.25;

    // Stored accepted values win over the measured ones, so a user's choice survives reopening.
    // Otherwise the measured values are offered, rounded to three decimals; calcDepth and
    // calcRadius keep full precision.
    if (crater->bSetParam)
    {
        page1_->acceptedDepth = crater->hPrin;
        page1_->acceptedRadius = crater->rPrin;
    }
    else
    {
        page1_->acceptedDepth = NumberText::RoundThroughText(calcDepth, 3);
        page1_->acceptedRadius = NumberText::RoundThroughText(calcRadius, 3);
    }
    page1_->radiusText = MeasuredText(calcRadius);
    page1_->depthText = MeasuredText(calcDepth);
    page1_->ShowValues();

    // The layers go in first, since the calculation weighs the charge depth against them.
    if (crater->bSetParam)
    {
        page2_->LoadLayers(*crater);
        page3_->SetChargeDepth(crater->glubina);
    }
    else
        page3_->ClearResult();
}

Voronka* VoronkaDlg::HeldCrater()
{
    if (!crater)
        return nullptr;
    // Compared as addresses first: a freed crater is never touched. What is
    // found in a list is alive, and only then asked what it is.
    const Shape* held = crater;
    // An address since taken by another kind of figure fails the cast and the search goes on. Once
    // the search fails, the pointer is cleared and later calls return at once.
    for (const auto& plan : frame_.document.plans)
        if (plan)
            for (Shape* figure : plan->FigureList())
                if (figure == held)
                    if (auto* found = dynamic_cast<Voronka*>(figure))
                        return found;
    crater = nullptr;
    return nullptr;
}

void VoronkaDlg::StartCraterOnPlan()
{
    if (frame_.planView)
        frame_.planView->StartCrater();
}

void VoronkaDlg::StartCraterPick()
{
    ManagPlan& plan = *frame_.document.CurrentPlan();
    plan.SetCurrentMode(plan.EditVoronkaMode());
    frame_.document.toolMode = 20;
}

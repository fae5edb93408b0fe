/*
 * Keeps a list of soil layers as tabs, with one child page for each, and balances their heights
 * against the crater's accepted depth from the first page. Tabs and pages run in parallel, so an
 * index means the same layer in both, and tabs are added, removed and selected by code with
 * signals blocked so that no handler sees the two out of step. FitFirstLayer does the balancing
 * and runs after a removal, on a tab change by the user and when the wizard shows or hides the
 * page. Loading a crater replaces the whole set.
 */
#include "app/Vor2Page2.h"

#include "app/DialogUnits.h"
#include "app/Vor2Page1.h"
#include "app/VoronkaDlg.h"
#include "app/VoronkaPage1.h"
#include "crater/Voronka.h"
#include "model/ShellService.h"
#include "platform/NumberField.h"
#include "platform/NumberText.h"
#include "platform/UpDown.h"
#include "platform/UserService.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

Vor2Page2::Vor2Page2(VoronkaDlg& wizard, QWidget* parent) : QWidget(parent), wizard_(wizard)
{
    setObjectName("160");
    resize(DialogRect(0, 0, 204, 172).size());

    (new QLabel(Text("Количество слоев:"), this))->setGeometry(DialogRect(4, 4, 65, 8));
    help_ = new QPushButton(Text("?"), this);
    help_->setObjectName("1008");
    help_->setAutoDefault(false);
    help_->setGeometry(DialogRect(70, 3, 16, 12));
    count_ = new QLineEdit(this);
    count_->setObjectName("10142");
    count_->setReadOnly(true);
    count_->setGeometry(DialogRect(120, 2, 40, 14));
    spin_ = new UpDown(this);
    spin_->setObjectName("10173");
    spin_->setGeometry(DialogRect(160, 1, 11, 14));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(DialogRect(1, 20, 200, 1));

    auto* face = new QFrame(this);
    face->setFrameShape(QFrame::StyledPanel);
    face->setGeometry(DialogRect(0, 24, 204, 146));
    tabArea_ = face;
    // The tab bar and the layer pages share this parent, so the position given to each page in
    // AddLayerTab is relative to the frame.
    tabs_ = new QTabBar(tabArea_);
    tabs_->setObjectName("10177");
    tabs_->setExpanding(false);
    tabs_->setGeometry(0, 0, tabArea_->width(), 22);

    connect(help_, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(spin_, &UpDown::deltaPos, this, [this](int delta) { OnLayerSpin(delta); });
    // Only the user's choice of a tab announces itself: the tabs the page
    // adds, removes and selects are switched with the signals blocked.
    connect(tabs_, &QTabBar::currentChanged, this,
            [this](int)
            {
                // The old page is hidden here because OnLayerTabChange only shows the new one and
                // then overwrites shownTab_.
                if (shownTab_ >= 0 && shownTab_ < LayerTabCount())
                    pages_[std::size_t(shownTab_)]->hide();
                OnLayerTabChange();
            });

    // Gives the page its first layer, which matches the initial layerCount of 1.
    AddLayerTab();
    ShowValues();
}

Vor2Page2::~Vor2Page2() = default;

void Vor2Page2::ShowValues() { count_->setText(QString::fromStdString(NumberText::FormatInteger(layerCount))); }

// Shows the page at the index and hides all the others, so it works whatever was visible before.
// No fitting happens here; callers that need it call FitFirstLayer themselves.
void Vor2Page2::SelectTab(int index)
{
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(index);
    }
    for (int i = 0; i < LayerTabCount(); ++i)
        pages_[std::size_t(i)]->setVisible(i == index);
    shownTab_ = index;
}

void Vor2Page2::AddLayerTab()
{
    // The count before adding is the index of the new layer: with two layers n is 2, the label
    // starts with 3 and tab 2 is selected.
    const int n = LayerTabCount();
    {
        // A tab bar selects the first tab it receives and would announce it before the matching
        // page is in pages_.
        const QSignalBlocker quiet(tabs_);
        tabs_->addTab(QString::fromStdString(NumberText::FormatInteger(n + 1)) + Text(" слой"));
    }
    auto* page = new VoronkaPage1(tabArea_);
    page->move(5, 25);
    pages_.push_back(page);
    SelectTab(n);
}

void Vor2Page2::AddFilledLayerTab(double height, double specificCharge, int soilIndex, bool frozen)
{
    AddLayerTab();
    pages_.back()->SetLayer(height, specificCharge, soilIndex, frozen);
}

// The last remaining layer is never removed, so pages_.back() at the end is valid.
void Vor2Page2::RemoveLastLayerTab()
{
    const int last = LayerTabCount() - 1;
    if (last < 1)
        return;
    // The selection moves off the doomed layer first. With three layers, tab 1 is selected, then
    // page 2 and tab 2 go, and shownTab_ never points at a deleted page.
    SelectTab(last - 1);
    VoronkaPage1* page = pages_.back();
    pages_.pop_back();
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->removeTab(last);
    }
    delete page;
    pages_.back()->update();
}

// Leaves the page without any layer, a state the caller has to end; LoadLayers does so by adding
// at least one.
void Vor2Page2::RemoveAllLayerTabs()
{
    const QSignalBlocker quiet(tabs_);
    while (tabs_->count() > 0)
        tabs_->removeTab(tabs_->count() - 1);
    for (VoronkaPage1* page : pages_)
        delete page;
    pages_.clear();
    shownTab_ = -1;
}

void Vor2Page2::OnLayerSpin(int delta)
{
    if (delta > 0 && layerCount > 1)
    {
        RemoveLastLayerTab();
        // The depth of the removed layer goes back to the first one. The fit counts the pages
        // themselves, so it does not matter that layerCount is lowered only afterwards.
        FitFirstLayer();
        --layerCount;
    }
    else if (delta < 0)
    {
        if (layerCount >= kMostLayers)
            ShowMessage("Максимальное количество слоев - 10");
        else
        {
            AddLayerTab();
            ++layerCount;
        }
    }
    ShowValues();
}

void Vor2Page2::OnLayerTabChange()
{
    const int index = tabs_->currentIndex();
    if (index >= 0 && index < LayerTabCount())
    {
        pages_[std::size_t(index)]->show();
        shownTab_ = index;
    }
    FitFirstLayer();
}

void Vor2Page2::OnShowWindow(bool shown)
{
    if (shown)
    {
        // Brings the accepted depth up to date before the fit below reads it. If an edit holds no
        // number, the fit goes on with the depth accepted earlier.
        wizard_.Page1().TakeValues();
        if (!pages_.empty())
            pages_.front()->HeightField()->setEnabled(false);
    }
    FitFirstLayer();
}

// With a depth of 3 m and other layers of 0.8 and 1.2 m, the first layer becomes 1 m. With others
// of 1.8 and 1.2 m nothing is left for it, so the message appears and its height stays. A single
// layer takes the full depth.
void Vor2Page2::FitFirstLayer()
{
    if (pages_.empty())
        return;
    const double depth = wizard_.Page1().acceptedDepth;
    // What is typed on the pages is taken first, so that showing the first
    // layer's new height keeps a K typed beside it.
    for (VoronkaPage1* page : pages_)
        page->TakeValues();
    VoronkaPage1& first = *pages_.front();
    if (pages_.size() < 2)
    {
        first.layerHeight = depth;
        first.ShowValues();
        return;
    }
    double others = 0.0;
    for (std::size_t i = 1; i < pages_.size(); ++i)
        others += pages_[i]->layerHeight;
    if (others >= depth)
    {
        ShowMessage("Суммарный размер слоев превышает высоту воронки.");
        return;
    }
    first.layerHeight = depth - others;
    first.ShowValues();
}

bool Vor2Page2::CheckLayers()
{
    // A single layer is not checked, since its height comes from the fit and not from the user.
    if (pages_.size() == 1)
        return false;
    for (VoronkaPage1* page : pages_)
    {
        // The typed value is taken before the test, so a zero just entered is noticed. The check
        // ends at the first such layer.
        page->TakeValues();
        if (page->layerHeight == 0.0)
        {
            ShowMessage("Высота одного из слоев равна нулю. Измените значение.");
            return true;
        }
    }
    return false;
}

// The heights are shown as the crater stores them, without a fit. Each added tab selects itself,
// so the last layer is in front afterwards.
void Vor2Page2::LoadLayers(const Voronka& crater)
{
    RemoveAllLayerTabs();
    for (const CraterLayer& layer : crater.layers)
        AddFilledLayerTab(layer.z, layer.k, layer.icomb, layer.bMerz);
    if (pages_.empty())
        AddLayerTab();
    // Counted from the pages, so it is also right when the single fresh layer was added.
    layerCount = LayerTabCount();
    // The first layer's height is fitted, never typed, also when a crater
    // brings its layers while this page shows.
    if (isVisible())
        pages_.front()->HeightField()->setEnabled(false);
    ShowValues();
}

std::vector<ChargeLayer> Vor2Page2::GetLayers()
{
    std::vector<ChargeLayer> layers;
    for (VoronkaPage1* page : pages_)
        layers.push_back(page->GetLayer());
    return layers;
}

void Vor2Page2::OnHelp() { Shell().ShowHelpTopic("::/voronka3.htm"); }

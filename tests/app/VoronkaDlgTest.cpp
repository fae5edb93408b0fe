#include "StartedFrame.h"
#include "FourPhotoScene.h"

#include "app/CraterSketch.h"
#include "app/PlanView.h"
#include "app/Vor2Page1.h"
#include "app/Vor2Page2.h"
#include "app/Vor2Page3.h"
#include "app/VoronkaDlg.h"
#include "app/VoronkaPage1.h"
#include "app/VoronkaReportDlg.h"
#include "crater/CraterWizardService.h"
#include "crater/Voronka.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "platform/ListCombo.h"
#include "platform/NumberField.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The help topics the dialogs ask the shell for, while it stands in for the frame.
class HelpRecorder : public ShellService
{
public:
    explicit HelpRecorder(CMainFrame& frame) : frame_(frame) { RegisterShell(this); }
    ~HelpRecorder() override { RegisterShell(&frame_); }
    void ShowHelpTopic(const std::string& topic) override { topics.push_back(topic); }
    std::vector<std::string> topics;

private:
    CMainFrame& frame_;
};

// The report dialog runs modally: this looks for it from the event loop it
// runs, lets the test act on it once and closes it, and counts the dialogs
// it saw. A dialog that never shows leaves the test going on.
class ReportWatch
{
public:
    explicit ReportWatch(std::function<void(VoronkaReportDlg&)> act = {}) : act_(std::move(act))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this]
                         {
                             auto* report = qobject_cast<VoronkaReportDlg*>(QApplication::activeModalWidget());
                             if (!report)
                                 return;
                             ++seen;
                             if (act_)
                                 act_(*report);
                             if (report->isVisible())
                                 report->reject();
                         });
        timer_.start();
    }
    int seen = 0;

private:
    std::function<void(VoronkaReportDlg&)> act_;
    QTimer timer_;
};

// The program started, plan 1 shown and fitted over the nodes the tests place
// craters on; the crater report goes to a profile folder of the test's own.
class VoronkaDlgTest : public ::testing::Test
{
protected:
    VoronkaDlgTest()
        : started(std::string("crater_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          frame(*started.frame), doc(*started.document), plan(*doc.plans[1]), view(*PlanView::Instance())
    {
        profile = started.environment.root + "profile/";
        fs::create_directories(profile);
        setenv("VISTRAB_PROFILE_DIR", profile.c_str(), 1);
        // The measuring triangle A (0, 0), B (3, 0), C (3, 4) on plan 1.
        doc.photos.sides[0] = 3.0;
        doc.photos.sides[1] = 4.0;
        doc.photos.sides[2] = 5.0;
        doc.photos.At(0)->MainList().Add(new Orientir);
        plan.EnsureOrientir();
    }
    ~VoronkaDlgTest() override { unsetenv("VISTRAB_PROFILE_DIR"); }

    MapNode* Stereo(int number, double x, double y, double z = 0.0)
    {
        plan.AddStereoNode(Point3D{x, y, z}, number, 1, 2, nullptr, nullptr);
        return plan.FindMapNode(number, 1, 2);
    }
    MapNode* Mono(int number, int photo, double x, double y)
    {
        auto* mono = new MapNodeMono;
        mono->SetPoint3D(Point3D{x, y, 0.0});
        mono->SetNumberAndPhoto(number, photo);
        mono->SetOwnerList(&plan.NodeList());
        mono->SetOnPlan();
        plan.NodeList().PushBack(mono);
        return mono;
    }
    // A rim of radius 2 about (x, y) on stereo nodes from `first` on, n1 east,
    // then north, west and south, and the bottom 1 m below the centre.
    std::array<MapNode*, 5> Bowl(int first, double x, double y)
    {
        return {Stereo(first, x + 2, y), Stereo(first + 1, x, y + 2), Stereo(first + 2, x - 2, y),
                Stereo(first + 3, x, y - 2), Stereo(first + 4, x, y, -1.0)};
    }
    // A complete crater of plan 1 on the nodes, as a click or the plan's
    // reader leaves it.
    Voronka* Crater(const std::array<MapNode*, 5>& nodes)
    {
        auto* crater = new Voronka;
        for (int i = 0; i < 5; ++i)
        {
            crater->SetNode(i, nodes[std::size_t(i)]);
            crater->nodeNumbers[std::size_t(i)] = nodes[std::size_t(i)]->number;
        }
        crater->complete = true;
        crater->onPlan = true;
        crater->SetOwnerList(&plan.NodeList());
        plan.FigureList().PushBack(crater);
        return crater;
    }

    void Fit()
    {
        view.FitToPlan();
        QApplication::setActiveWindow(&frame);
        view.setFocus(Qt::OtherFocusReason);
    }
    // The key pressed while the plan view has the keyboard, as the user presses it.
    void PressInPlanView(Qt::Key key)
    {
        QApplication::setActiveWindow(&frame);
        view.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&view, key);
        // What the frame does on a key once it has been delivered.
        QCoreApplication::sendPostedEvents(&frame, QEvent::MetaCall);
    }
    VoronkaDlg& OpenWizard()
    {
        PressInPlanView(Qt::Key_M);
        EXPECT_NE(frame.voronkaDlg, nullptr);
        return *frame.voronkaDlg;
    }
    void ClickOn(const MapNode* node) { mouse::Click(&view, DeviceOf(view, node->position)); }

    template <class T>
    static T* Control(QWidget& parent, const char* id)
    {
        T* control = parent.findChild<T*>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static void Type(QLineEdit* field, const char* text)
    {
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(text));
    }
    static void Click(QWidget& parent, const char* id)
    {
        QTest::mouseClick(Control<QPushButton>(parent, id), Qt::LeftButton);
    }
    static std::string TextOf(QWidget& parent, const char* id)
    {
        if (auto* label = parent.findChild<QLabel*>(id))
            return label->text().toStdString();
        if (auto* edit = parent.findChild<QLineEdit*>(id))
            return edit->text().toStdString();
        ADD_FAILURE() << id;
        return {};
    }
    static NumberField* Height(VoronkaDlg& wizard, int layer)
    {
        return Control<NumberField>(*wizard.Page2().LayerPage(layer), "10141");
    }
    // The user steps the layer count with the up-down's arrows.
    static void StepLayers(VoronkaDlg& wizard, bool up, int times = 1)
    {
        auto* spin = Control<UpDown>(wizard.Page2(), "10173");
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(up ? spin->UpperArrow() : spin->LowerArrow(), Qt::LeftButton);
    }
    // The user chooses a soil kind in a layer page's list.
    static void ChooseSoil(VoronkaPage1& page, int index)
    {
        auto* soil = Control<ListCombo>(page, "10154");
        soil->setCurrentIndex(index);
        emit soil->activated(index);
    }

    StartedFrame started;
    CMainFrame& frame;
    CPraxaDoc& doc;
    ManagPlan& plan;
    PlanView& view;
    std::string profile;
};
} // namespace

TEST_F(VoronkaDlgTest, TheKeyMOpensTheWizardAnewAndClosingItMarksTheProject)
{
    ASSERT_TRUE(started.started);
    Fit();
    VoronkaDlg& first = OpenWizard();
    EXPECT_EQ(first.windowTitle().toStdString(), "Расчет воронки");
    EXPECT_EQ(doc.toolMode, 19);
    EXPECT_EQ(CraterWizard(), &first);
    EXPECT_FALSE(frame.bModified);
    // The three tab items carry no captions and switch no page.
    QTabBar* tabs = first.PageTabs();
    ASSERT_EQ(tabs->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(tabs->tabText(i).isEmpty());
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(first.Page1().isVisible());
    EXPECT_FALSE(first.Page3().isVisible());

    QPointer<VoronkaDlg> closed(&first);
    VoronkaDlg& second = OpenWizard();
    EXPECT_NE(&second, closed.data());
    EXPECT_TRUE(frame.bModified);
    EXPECT_EQ(CraterWizard(), &second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    frame.bModified = false;
    second.close();
    EXPECT_EQ(frame.voronkaDlg, nullptr);
    EXPECT_TRUE(frame.bModified);
    EXPECT_EQ(CraterWizard(), nullptr);
    EXPECT_EQ(doc.toolMode, 0);
}

TEST_F(VoronkaDlgTest, TheFirstLayerTakesWhatTheOthersLeaveOfTheDepth)
{
    ASSERT_TRUE(started.started);
    VoronkaDlg& wizard = OpenWizard();
    // A depth typed on page 1 counts from the moment page 2 shows.
    Type(Control<NumberField>(wizard.Page1(), "10182"), "3");
    EXPECT_EQ(wizard.Page1().acceptedDepth, 0.0);
    Click(wizard, "10116");
    EXPECT_EQ(wizard.currentPage, 2);
    EXPECT_EQ(wizard.Page1().acceptedDepth, 3.0);
    EXPECT_EQ(Height(wizard, 0)->text().toStdString(), "3");
    EXPECT_FALSE(Height(wizard, 0)->isEnabled());

    StepLayers(wizard, true);
    ASSERT_EQ(wizard.Page2().LayerTabCount(), 2);
    EXPECT_EQ(wizard.Page2().LayerTabs()->tabText(1).toStdString(), "2 слой");
    EXPECT_EQ(TextOf(wizard.Page2(), "10142"), "2");
    Type(Height(wizard, 1), "0.5");
    Click(wizard, "10169");
    Click(wizard, "10116");
    EXPECT_EQ(Height(wizard, 0)->text().toStdString(), "2.5");

    // Layers below reaching the depth: the message, the first layer as it was.
    Type(Height(wizard, 1), "3.0");
    QTabBar* layers = wizard.Page2().LayerTabs();
    QTest::mouseClick(layers, Qt::LeftButton, Qt::NoModifier, layers->tabRect(0).center());
    EXPECT_EQ(layers->currentIndex(), 0);
    EXPECT_TRUE(wizard.Page2().LayerPage(0)->isVisible());
    EXPECT_FALSE(wizard.Page2().LayerPage(1)->isVisible());
    EXPECT_EQ(started.user.Texts(), (std::vector<std::string>{"Суммарный размер слоев превышает высоту воронки."}));
    EXPECT_EQ(Height(wizard, 0)->text().toStdString(), "2.5");

    // Of two layers none may be 0 high; one layer of 0 goes on.
    started.user.ClearRecords();
    Type(Height(wizard, 1), "0");
    Click(wizard, "10116");
    EXPECT_EQ(wizard.currentPage, 2);
    EXPECT_EQ(started.user.Texts(),
              (std::vector<std::string>{"Высота одного из слоев равна нулю. Измените значение."}));
    StepLayers(wizard, false);
    EXPECT_EQ(wizard.Page2().LayerTabCount(), 1);
    Click(wizard, "10169");
    Type(Control<NumberField>(wizard.Page1(), "10182"), "0");
    Click(wizard, "10116");
    EXPECT_EQ(Height(wizard, 0)->text().toStdString(), "0");
    started.user.ClearRecords();
    Click(wizard, "10116");
    EXPECT_EQ(wizard.currentPage, 3);
    EXPECT_TRUE(started.user.Texts().empty());
    EXPECT_FALSE(Control<QPushButton>(wizard, "10116")->isEnabled());
}

TEST_F(VoronkaDlgTest, OneToTenLayersAndTheSoilKinds)
{
    ASSERT_TRUE(started.started);
    VoronkaDlg& wizard = OpenWizard();
    Click(wizard, "10116");
    StepLayers(wizard, false); // not below one, and nothing said
    EXPECT_EQ(wizard.Page2().LayerTabCount(), 1);
    StepLayers(wizard, true, 9);
    EXPECT_EQ(wizard.Page2().LayerTabCount(), 10);
    EXPECT_TRUE(started.user.Texts().empty());
    StepLayers(wizard, true);
    EXPECT_EQ(wizard.Page2().LayerTabCount(), 10);
    EXPECT_EQ(wizard.Page2().layerCount, 10);
    EXPECT_EQ(wizard.Page2().LayerTabs()->tabText(9).toStdString(), "10 слой");
    EXPECT_EQ(started.user.Texts(), (std::vector<std::string>{"Максимальное количество слоев - 10"}));

    VoronkaPage1& page = *wizard.Page2().LayerPage(9);
    EXPECT_EQ(TextOf(page, "10158"), "Свеженасыпанная рыхлая земля: 0.37 - 0.47 кг/м^3");
    EXPECT_EQ(TextOf(page, "10163"), "0.42");
    auto* frozen = Control<QCheckBox>(page, "10147");
    frozen->setChecked(true);
    ChooseSoil(page, 14); // "Порфирит" cannot freeze
    EXPECT_FALSE(frozen->isChecked());
    EXPECT_FALSE(frozen->isEnabled());
    EXPECT_EQ(TextOf(page, "10163"), "2.075");
    ChooseSoil(page, 5); // "Глина" can, and is not made frozen
    EXPECT_TRUE(frozen->isEnabled());
    EXPECT_FALSE(frozen->isChecked());
    EXPECT_EQ(TextOf(page, "10158"), "Глина: 1.17 - 1.28 кг/м^3");
    EXPECT_EQ(TextOf(page, "10163"), "1.225");
}

TEST_F(VoronkaDlgTest, HelpTopicsOfTheWizardAndItsLayerPage)
{
    ASSERT_TRUE(started.started);
    VoronkaDlg& wizard = OpenWizard();
    Click(wizard, "10116");
    HelpRecorder help(frame);
    QTest::keyClick(Control<NumberField>(wizard.Page1(), "10143"), Qt::Key_F1);
    Click(wizard.Page2(), "1008");
    EXPECT_EQ(help.topics, (std::vector<std::string>{"::/voronka2.htm", "::/voronka3.htm"}));
    EXPECT_NE(frame.voronkaDlg, nullptr);
}

TEST_F(VoronkaDlgTest, FiveClicksPlaceACraterAndTheWizardNamesItByItsPlace)
{
    ASSERT_TRUE(started.started);
    // n1 a stereo node, n2 a mono node of photograph 2, n3 the vertex B of
    // the measuring object, n4 stereo; the bottom half a metre down.
    MapNode* n1 = Stereo(1, 5, 0);
    MapNode* n2 = Mono(3, 2, 4, 1);
    MapNode* n3 = plan.FindOrientir()->GetVertex(-2);
    MapNode* n4 = Stereo(2, 4, -1);
    MapNode* n5 = Stereo(4, 4, 0, -0.5);
    const std::array<MapNode*, 5> second = Bowl(11, 10, 5);
    Fit();
    VoronkaDlg& wizard = OpenWizard();
    auto* create = Control<QPushButton>(wizard.Page1(), "1005");
    auto* pick = Control<QPushButton>(wizard.Page1(), "10171");

    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(doc.toolMode, 19);
    EXPECT_FALSE(create->isEnabled());
    EXPECT_FALSE(pick->isEnabled());
    EXPECT_EQ(TextOf(wizard.Page1(), "10170"), "Укажите 1 верхнюю точку воронки");
    mouse::Click(&view, DeviceOf(view, PointD(7, 3)));
    EXPECT_EQ(started.user.Texts(), (std::vector<std::string>{"Укажите точку."}));
    ClickOn(n1);
    EXPECT_EQ(TextOf(wizard.Page1(), "10170"), "Укажите соседнюю верхнюю точку воронки");
    ClickOn(n2);
    ClickOn(n3);
    ClickOn(n4);
    EXPECT_EQ(TextOf(wizard.Page1(), "10170"), "Укажите нижнюю точку воронки");
    ClickOn(n5);

    ASSERT_EQ(plan.FigureList().size(), 1u);
    auto* crater = dynamic_cast<Voronka*>(plan.FigureList().back());
    ASSERT_NE(crater, nullptr);
    EXPECT_EQ(wizard.crater, crater);
    const std::vector<DimPoint>& points = crater->GetPointVector();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ((std::array<int, 3>{points[0].page1, points[0].page2, points[0].page3}),
              (std::array<int, 3>{1, 2, DimPoint::kNone}));
    EXPECT_EQ((std::array<int, 3>{points[1].page1, points[1].page2, points[1].page3}),
              (std::array<int, 3>{DimPoint::kNone, DimPoint::kNone, 2}));
    EXPECT_EQ(points[2].nodeNumber, -2);
    EXPECT_EQ(points[4].nodeNumber, 4);
    EXPECT_TRUE(create->isEnabled());
    EXPECT_TRUE(pick->isEnabled());
    EXPECT_EQ(TextOf(wizard.Page1(), "10170"), "");
    EXPECT_EQ(wizard.windowTitle().toStdString(), "Воронка №1");
    // The rim's diameters are 2 m, its bottom 0.5 m under its centre.
    EXPECT_EQ(TextOf(wizard.Page1(), "10184"), "Расчетное значение:   1.000 м.");
    EXPECT_EQ(TextOf(wizard.Page1(), "10186"), "Расчетное значение:   0.500 м.");
    EXPECT_EQ(TextOf(wizard.Page1(), "10143"), "1");
    EXPECT_EQ(TextOf(wizard.Page1(), "10182"), "0.5");

    QTest::mouseClick(create, Qt::LeftButton);
    for (MapNode* node : second)
        ClickOn(node);
    EXPECT_EQ(plan.FigureList().size(), 2u);
    EXPECT_EQ(wizard.windowTitle().toStdString(), "Воронка №2");
    EXPECT_EQ(TextOf(wizard.Page1(), "10184"), "Расчетное значение:   2.000 м.");
}

TEST_F(VoronkaDlgTest, PickedCratersBringBackTheirLayersAndChargeDepthOrClearTheResult)
{
    ASSERT_TRUE(started.started);
    // A: calculated with two layers, the lower of frozen soil typed as 1.0.
    // B: never calculated.
    Voronka* a = Crater(Bowl(1, -6, 6));
    a->bSetParam = true;
    a->rPrin = 2.0;
    a->hPrin = 1.0;
    a->glubina = 0.8;
    a->layers = {{5, 0.5, 1.225, false}, {0, 0.5, 1.0, true}};
    Voronka* b = Crater(Bowl(11, 2, 10));
    Fit();
    VoronkaDlg& wizard = OpenWizard();
    Click(wizard.Page1(), "10171");
    EXPECT_EQ(doc.toolMode, 20);
    EXPECT_EQ(TextOf(wizard.Page1(), "10170"), "Укажите воронку на Плане");

    // B, on its own one fresh layer: h = 0, so C = K 18 R^3.
    ClickOn(b->Node(0));
    EXPECT_EQ(wizard.crater, b);
    EXPECT_EQ(wizard.windowTitle().toStdString(), "Воронка №2");
    Click(wizard, "10116");
    Click(wizard, "10116");
    EXPECT_EQ(wizard.currentPage, 3);
    EXPECT_NEAR(wizard.Page3().chargeWeight, 0.42 * 18 * 8, 1e-12);
    EXPECT_TRUE(b->bSetParam);

    // The accepted depth lowered below the charge depth of one layer: the
    // message, page 3 all the same, and no weight beside the new depth.
    wizard.Page3().Slider()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(b->glubina, 1.0);
    Click(wizard, "10169");
    Click(wizard, "10169");
    Type(Control<NumberField>(wizard.Page1(), "10182"), "0.5");
    Click(wizard, "10116");
    started.user.ClearRecords();
    Click(wizard, "10116");
    EXPECT_EQ(wizard.currentPage, 3);
    EXPECT_EQ(started.user.Texts(),
              (std::vector<std::string>{"Глубина заложения заряда превышает высоту воронки. Измените величину "
                                        "глубины заложения заряда."}));
    EXPECT_EQ(TextOf(wizard.Page3(), "10176"), "Вес сосредоточенного заряда: решение отсуствует.");
    EXPECT_EQ(wizard.Page3().chargeWeight, -1.0);

    // A, picked while page 3 shows: its tabs, its depth, calculated again.
    ClickOn(a->Node(0));
    EXPECT_EQ(wizard.crater, a);
    EXPECT_EQ(wizard.currentPage, 3);
    ASSERT_EQ(wizard.Page2().LayerTabCount(), 2);
    EXPECT_EQ(Control<ListCombo>(*wizard.Page2().LayerPage(0), "10154")->currentIndex(), 5);
    EXPECT_TRUE(Control<QCheckBox>(*wizard.Page2().LayerPage(1), "10147")->isChecked());
    EXPECT_EQ(TextOf(*wizard.Page2().LayerPage(1), "10163"), "1");
    EXPECT_EQ(TextOf(wizard.Page3(), "10174"), "0.8");
    EXPECT_EQ(wizard.Page3().Slider()->value(), 80);
    // t1 = 0.8 - 0.5 = 0.3 of K 1.225 over 0.5 of K 1.5: Km = S / (h^2 / 2),
    // n = 2 / 0.8 = 2.5 gives f = 11.1.
    const double S = (0.3 * 0.5 + 0.0) * (0.3 * 1.225) + (0.5 * 0.5 + 0.3) * (0.5 * 1.5);
    const double weight = 11.1 * (S / (0.8 * 0.8 * 0.5)) * 0.8 * 0.8 * 0.8;
    EXPECT_NEAR(wizard.Page3().chargeWeight, weight, 1e-12);
    EXPECT_EQ(TextOf(wizard.Page3(), "10176"),
              "Вес сосредоточенного заряда: " + NumberText::FormatFixed(weight, 3) + " кг");
    EXPECT_EQ(a->layers[1].k, 1.0);

    // The slider as the user moves it: h and the weight follow, into A.
    wizard.Page3().Slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(wizard.Page3().Slider()->value(), 81);
    EXPECT_EQ(a->glubina, 0.81);
    EXPECT_EQ(TextOf(wizard.Page3(), "10189"), "Глубина заложения заряда: 0.810 м.");

    // A crater never calculated, picked while page 1 shows, keeps A's tabs
    // and charge depth and clears A's result.
    Voronka* c = Crater(Bowl(21, 10, 10));
    Click(wizard, "10169");
    Click(wizard, "10169");
    Fit();
    Click(wizard.Page1(), "10171");
    ClickOn(c->Node(0));
    EXPECT_EQ(wizard.crater, c);
    EXPECT_EQ(wizard.Page2().LayerTabCount(), 2);
    EXPECT_EQ(TextOf(wizard.Page3(), "10174"), "0.81");
    EXPECT_EQ(wizard.Page3().chargeWeight, -1.0);
    EXPECT_EQ(wizard.Page3().volume, 0.0);
    EXPECT_EQ(wizard.Page3().perimeter, 0.0);
    EXPECT_EQ(TextOf(wizard.Page3(), "10176"), "");
    EXPECT_FALSE(c->bSetParam);
}

TEST_F(VoronkaDlgTest, AStoredCraterWithoutLayersOrOfAnUnknownSoil)
{
    ASSERT_TRUE(started.started);
    Voronka* bare = Crater(Bowl(1, -6, 6));
    bare->bSetParam = true;
    bare->rPrin = 2.0;
    bare->hPrin = 1.0;
    bare->glubina = 0.0;
    Voronka* odd = Crater(Bowl(11, 2, 10));
    odd->bSetParam = true;
    odd->rPrin = 2.0;
    odd->hPrin = 1.0;
    odd->glubina = 0.0;
    odd->layers = {{40, 1.0, 0.9, false}};
    VoronkaDlg& wizard = OpenWizard();

    // Calculated but without "vsloi": one fresh layer, and a weight.
    wizard.SetCrater(bare->CollectNodePoints(), bare);
    ASSERT_EQ(wizard.Page2().LayerTabCount(), 1);
    EXPECT_EQ(wizard.Page2().LayerTabs()->tabText(0).toStdString(), "1 слой");
    EXPECT_EQ(Control<ListCombo>(*wizard.Page2().LayerPage(0), "10154")->currentIndex(), 0);
    EXPECT_NEAR(wizard.Page3().chargeWeight, 0.42 * 18 * 8, 1e-12);
    EXPECT_EQ(bare->layers.size(), 1u);

    // A soil the table does not know: none chosen, no range, its K kept, and
    // its number kept through the calculation.
    wizard.SetCrater(odd->CollectNodePoints(), odd);
    VoronkaPage1& page = *wizard.Page2().LayerPage(0);
    EXPECT_EQ(Control<ListCombo>(page, "10154")->currentIndex(), -1);
    EXPECT_EQ(TextOf(page, "10158"), "");
    EXPECT_EQ(TextOf(page, "10163"), "0.9");
    EXPECT_NEAR(wizard.Page3().chargeWeight, 0.9 * 18 * 8, 1e-12);
    ASSERT_EQ(odd->layers.size(), 1u);
    EXPECT_EQ(odd->layers[0].icomb, 40);

    // More layers than the wizard makes (a file may hold any): every one a
    // tab, the captions counting on.
    Voronka* deep = Crater(Bowl(21, 10, 10));
    deep->bSetParam = true;
    deep->rPrin = 2.0;
    deep->hPrin = 1.2;
    deep->layers.assign(12, CraterLayer{0, 0.1, 1.225, false});
    wizard.SetCrater(deep->CollectNodePoints(), deep);
    ASSERT_EQ(wizard.Page2().LayerTabCount(), 12);
    EXPECT_EQ(wizard.Page2().layerCount, 12);
    EXPECT_EQ(wizard.Page2().LayerTabs()->tabText(10).toStdString(), "11 слой");
    EXPECT_EQ(wizard.Page2().LayerTabs()->tabText(11).toStdString(), "12 слой");
    EXPECT_EQ(deep->layers.size(), 12u);
}

TEST_F(VoronkaDlgTest, AfterAnUndoTheSliderHasNoCraterToWriteInto)
{
    ASSERT_TRUE(started.started);
    const std::array<MapNode*, 5> nodes = Bowl(1, -6, 6);
    Fit();
    VoronkaDlg& wizard = OpenWizard();
    Click(wizard.Page1(), "1005");
    for (MapNode* node : nodes)
        ClickOn(node);
    ASSERT_NE(wizard.crater, nullptr);
    Click(wizard, "10116");
    Click(wizard, "10116");
    const std::string shown = TextOf(wizard.Page3(), "10176");

    // The plan shows its default tool: the undo closes no tool, and the
    // crater it takes away is freed.
    frame.OnUndo();
    EXPECT_TRUE(plan.FigureList().empty());
    EXPECT_EQ(frame.voronkaDlg, &wizard);
    wizard.Page3().Slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(wizard.crater, nullptr);
    EXPECT_EQ(TextOf(wizard.Page3(), "10176"), shown);
}

TEST_F(VoronkaDlgTest, TheReportIsWrittenOpenedShownAndPrinted)
{
    ASSERT_TRUE(started.started);
    Voronka* crater = Crater(Bowl(1, -6, 6));
    crater->bSetParam = true;
    crater->rPrin = 2.0;
    crater->hPrin = 1.0;
    crater->glubina = 0.8;
    crater->layers = {{5, 0.5, 1.225, false}, {0, 0.5, 1.0, true}};
    crater->craterNumber = 1;
    VoronkaDlg& wizard = OpenWizard();
    wizard.SetCrater(crater->CollectNodePoints(), crater);
    Click(wizard, "10116");
    Click(wizard, "10116");

    // The print dialog answers with a PDF file; the button waits meanwhile.
    class WatchedPrint : public ScriptedUserService
    {
    public:
        bool AskPrinter(QPrinter& printer) override
        {
            buttonEnabled = button && button->isEnabled();
            return ScriptedUserService::AskPrinter(printer);
        }
        QPushButton* button = nullptr;
        bool buttonEnabled = true;
    } user;
    const std::string pdf = started.environment.root + "report.pdf";
    user.ScriptPrintToPdf(pdf);
    std::string shownText;
    bool pictureLoaded = false;
    bool printButtonBack = false;
    ReportWatch watch(
        [&](VoronkaReportDlg& report)
        {
            shownText = report.Browser()->toPlainText().toStdString();
            const QUrl sketch = QUrl::fromLocalFile(QString::fromStdString(GetProgramSourceFolder() + "voronka2.jpg"));
            const QVariant picture = report.Browser()->document()->resource(QTextDocument::ImageResource, sketch);
            pictureLoaded = !picture.value<QImage>().isNull();
            user.button = Control<QPushButton>(report, "1007");
            QTest::mouseClick(user.button, Qt::LeftButton);
            printButtonBack = user.button->isEnabled();
            QTest::mouseClick(Control<QPushButton>(report, "2"), Qt::LeftButton);
        });
    Click(wizard.Page3(), "10178");

    EXPECT_EQ(watch.seen, 1);
    const std::string path = profile + "report.htm";
    EXPECT_EQ(user.DesktopOpens(), (std::vector<std::string>{"file:" + path}));
    EXPECT_NE(shownText.find("Воронка №1"), std::string::npos) << shownText;
    EXPECT_NE(shownText.find("Количество слоев: 2."), std::string::npos);
    EXPECT_TRUE(pictureLoaded);
    EXPECT_EQ(user.PrintRequests(), 1);
    EXPECT_FALSE(user.buttonEnabled);
    EXPECT_TRUE(printButtonBack);
    EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
    // The pages as they stood: the frozen layer with its factor.
    const std::string page = TextCodec::Cp1251ToUtf8(ReadBytes(path));
    EXPECT_NE(page.find("<td><div align=\"center\">да</div></td>\r\n<td><div align=\"center\">1.5</div></td>"),
              std::string::npos);
}

TEST_F(VoronkaDlgTest, NoDataOrAnUnwritableProfileOpensNothing)
{
    ASSERT_TRUE(started.started);
    ReportWatch watch;
    VoronkaDlg& wizard = OpenWizard();
    Click(wizard, "10116");
    Click(wizard, "10116");
    Click(wizard.Page3(), "10178");
    EXPECT_EQ(started.user.Texts(), (std::vector<std::string>{"Нет данных"}));

    started.user.ClearRecords();
    Voronka* crater = Crater(Bowl(1, -6, 6));
    wizard.SetCrater(crater->CollectNodePoints(), crater);
    // A profile "folder" that is a file: root ignores permission bits.
    const std::string blocked = started.environment.root + "blocked";
    std::ofstream(blocked) << "x";
    setenv("VISTRAB_PROFILE_DIR", blocked.c_str(), 1);
    Click(wizard.Page3(), "10178");
    EXPECT_EQ(started.user.Texts(), (std::vector<std::string>{"Не удалось записать отчет " + blocked + "/report.htm"}));
    EXPECT_TRUE(started.user.DesktopOpens().empty());
    QTest::qWait(20);
    EXPECT_EQ(watch.seen, 0);
}

TEST(CraterSketchTest, TheSketchBesideTheSliderIsBuiltIn)
{
    const QImage sketch = CraterSketch().toImage();
    EXPECT_EQ(sketch.size(), QSize(200, 185));
    std::set<QRgb> colours;
    for (int y = 0; y < sketch.height(); y += 3)
        for (int x = 0; x < sketch.width(); x += 3)
            colours.insert(sketch.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}

// A calculated crater of plan 2 saved with "Сохранить как" while plan 1 shows,
// opened again with "Открыть", and picked on plan 2 in the wizard.
TEST(CraterProjectTest, ACalculatedCraterOfPlanTwoComesBackFromTheProjectFileAndIsPickedAgain)
{
    StartedFrame started("crater_project");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    // Photographs 1 and 2 measure plan 1; 3 and 4, of another measuring
    // object, plan 2, where stereo points 1..5 are a rim of radius 1 about
    // (1.5, 1.5) and its bottom 0.5 m down.
    FourPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    Manag* const photos[] = {scene.photos[2], scene.photos[3]};
    const Point3D rim[5] = {{2.5, 1.5, 0.0}, {1.5, 2.5, 0.0}, {0.5, 1.5, 0.0}, {1.5, 0.5, 0.0}, {1.5, 1.5, -0.5}};
    for (int number = 1; number <= 5; ++number)
        scene.MarkStereo(number, 2, rim[number - 1]);
    doc.photos.AddMissingPlanNodes();
    doc.EnsureOrientirs();
    const int page1 = photos[0]->photoNumber, page2 = photos[1]->photoNumber;
    ManagPlan& plan2 = *doc.plans[2];
    auto* crater = new Voronka;
    for (int i = 0; i < 5; ++i)
    {
        MapNode* node = plan2.FindMapNode(i + 1, page1, page2);
        ASSERT_NE(node, nullptr) << i;
        crater->SetNode(i, node);
        crater->nodeNumbers[std::size_t(i)] = i + 1;
    }
    crater->complete = true;
    crater->onPlan = true;
    crater->orientNumber = 2;
    crater->SetOwnerList(&plan2.NodeList());
    crater->bSetParam = true;
    crater->rPrin = 1.0;
    crater->hPrin = 0.5;
    crater->glubina = 0.4;
    crater->layers = {{5, 0.2, 1.225, false}, {0, 0.3, 1.0, true}};
    plan2.FigureList().PushBack(crater);
    doc.SelectPlan(1);

    const std::string path = started.environment.root + "воронка.tri";
    started.user.ScriptFile(path);
    frame.OnCommand(32817);
    ASSERT_TRUE(fs::exists(path));
    started.user.ScriptFile(path);
    frame.OnCommand(57601);
    ASSERT_TRUE(started.user.Texts().empty()) << started.user.Texts().front();
    ASSERT_EQ(doc.CurrentPlanIndex(), 1);
    EXPECT_TRUE(doc.plans[1]->FigureList().empty());
    ASSERT_EQ(doc.plans[2]->FigureList().size(), 1u);
    auto* back = dynamic_cast<Voronka*>(doc.plans[2]->FigureList().front());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->bSetParam);
    EXPECT_EQ(back->rPrin, 1.0);
    EXPECT_EQ(back->hPrin, 0.5);
    EXPECT_EQ(back->glubina, 0.4);
    EXPECT_EQ(back->layers, (std::vector<CraterLayer>{{5, 0.2, 1.225, false}, {0, 0.3, 1.0, true}}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back->Node(i), doc.plans[2]->FindMapNode(i + 1, page1, page2)) << i;

    // Picked on plan 2: its two layers, its charge depth, calculated again
    // (t1 = 0.4 - 0.3 = 0.1 of K 1.225 over 0.3 of K 1.5; n = 1 / 0.4 = 2.5
    // gives f = 11.1).
    frame.OnCommand(32821);
    ASSERT_NE(frame.voronkaDlg, nullptr);
    VoronkaDlg& wizard = *frame.voronkaDlg;
    doc.SelectPlan(2);
    PlanView& view = *PlanView::Instance();
    view.FitToPlan();
    QTest::mouseClick(wizard.Page1().findChild<QPushButton*>("10171"), Qt::LeftButton);
    mouse::Click(&view, DeviceOf(view, back->Node(0)->position));
    ASSERT_EQ(wizard.crater, back);
    ASSERT_EQ(wizard.Page2().LayerTabCount(), 2);
    EXPECT_TRUE(wizard.Page2().LayerPage(1)->findChild<QCheckBox*>("10147")->isChecked());
    EXPECT_EQ(wizard.Page3().Slider()->value(), 80);
    const double S = (0.1 * 0.5 + 0.0) * (0.1 * 1.225) + (0.3 * 0.5 + 0.1) * (0.3 * 1.5);
    EXPECT_NEAR(wizard.Page3().chargeWeight, 11.1 * (S / (0.4 * 0.4 * 0.5)) * 0.4 * 0.4 * 0.4, 1e-12);
    EXPECT_EQ(back->layers[1].k, 1.0);
}

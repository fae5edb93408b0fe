// The print command as the user gives it: the print dialog, the set-up that
// chooses a PDF file, and the views' print jobs read back from the files with
// poppler's tools.
#include "StartedFrame.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/MyPrintDlg.h"
#include "app/PlanView.h"
#include "common/CommandOutput.h"
#include "common/PictureFiles.h"
#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "plan/Sline.h"

#include <QCheckBox>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// At 100 dots per inch one pixel of a rendering is one page unit of the print
// sequences (a hundredth of an inch); 10 mm margins are 39.37 of them.
constexpr int kRenderDpi = 100;
constexpr double kMarginUnits = 10.0 / 25.4 * 100.0;

// The set-up a user makes in the print dialog: a PDF file, A4, 10 mm margins.
void ChoosePdf(QPrinter& printer, const std::string& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QImage Render(const std::string& pdf)
{
    const std::string stem = pdf + ".render";
    CommandOutput("pdftoppm -r " + std::to_string(kRenderDpi) + " -singlefile '" + pdf + "' '" + stem + "'");
    return QImage(QString::fromStdString(stem + ".ppm"));
}

bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
bool IsPink(QRgb c) { return qRed(c) > 200 && qGreen(c) < 130 && qBlue(c) > 170; }

int CountPixels(const QImage& image, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The box of the pixels that are not white.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsWhite(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether a dark pixel lies within two pixels of the point.
bool DarkNear(const QImage& image, QPointF at)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const int x = int(std::lround(at.x())) + dx, y = int(std::lround(at.y())) + dy;
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 100)
                return true;
        }
    return false;
}

// The page-fit arithmetic on a copy of the view's transform: the fit to the
// window at the printing step, the top-left corner moved to the origin, the
// page fit (277 x 190 mm printable).
ViewPort PrintedTransform(const ViewPort& screen, const RectD& windowFit, int stripWidth, PointD topLeftDrawing,
                          const RectD& content)
{
    ViewPort page = screen;
    page.zoomStep = ViewPort::kPrintZoomStep;
    page.FitRect(windowFit, stripWidth);
    page.MoveToOrigin(topLeftDrawing);
    page.FitPage(content, 277.0, 190.0);
    return page;
}

// A world point on the rendering of a page printed with that transform.
QPointF OnRendering(const ViewPort& page, PointD world)
{
    const PointF units = page.GetMatrix().TransformPoint(PointF(float(world.x), float(-world.y)));
    return QPointF(kMarginUnits + units.x, kMarginUnits + units.y);
}

class PrintingTest : public ::testing::Test
{
protected:
    PrintingTest() : started(std::string("printing_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        folder = started.environment.root;
        doc = started.document;
        plan = doc->plans[1].get();
    }

    void LoadPhoto(ShellView side)
    {
        const std::string picture = folder + (side == ShellView::Left ? "left.png" : "right.png");
        testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(400, 300), "PNG"));
        ASSERT_TRUE(started.frame->PhotoViewOf(side)->LoadPhoto(picture));
        started.frame->PhotoViewOf(side)->FitToPhoto();
    }

    // Two nodes, the line between them and a dimension line beside it.
    void DrawPlan()
    {
        plan->AddStereoNode(Point3D{1.0, 1.0, 0.0}, 1, 1, 2, nullptr, nullptr);
        plan->AddStereoNode(Point3D{5.0, 4.0, 0.0}, 2, 1, 2, nullptr, nullptr);
        auto* line = new Sline;
        line->SetPoints(DimPoint(PointD(1.0, 1.0)), DimPoint(PointD(5.0, 4.0)));
        line->onPlan = true;
        plan->FigureList().PushBack(line);
        PlanView& view = *started.frame->planView;
        view.FitToPlan();
        started.frame->OnCommand(32777);
        auto nodeAt = [&](int n) { return DeviceOf(view, plan->FindMapNode(n, 1, 2)->position); };
        mouse::Click(&view, nodeAt(1));
        mouse::Click(&view, nodeAt(2));
        mouse::Click(&view, (nodeAt(1) + nodeAt(2)) / 2 + QPointF(0, -40));
        started.frame->CloseTools(false);
        ASSERT_EQ(plan->FigureList().size(), 2u);
        view.FitToPlan();
    }

    // "Печать", the set-up choosing the PDF file, the boxes, OK.
    void Print(const std::string& pdf, bool left, bool right, bool planBox, bool colour)
    {
        CMainFrame& frame = *started.frame;
        frame.OnCommand(57607);
        ASSERT_NE(frame.myPrintDlg, nullptr);
        MyPrintDlg& dialog = *frame.myPrintDlg;
        if (!pdf.empty())
        {
            started.user.ScriptPrintSetup([pdf](QPrinter& p) { ChoosePdf(p, pdf); });
            dialog.findChild<QPushButton*>("1014")->click();
        }
        const bool boxes[] = {left, right, planBox, colour};
        const char* ids[] = {"10119", "10120", "10121", "10122"};
        for (int i = 0; i < 4; ++i)
            dialog.findChild<QCheckBox*>(ids[i])->setChecked(boxes[i]);
        dialog.findChild<QPushButton*>("1")->click();
        EXPECT_EQ(frame.myPrintDlg, nullptr) << "OK closes the dialog";
    }

    // Each view as the screen shows it.
    void ExpectScreenState()
    {
        for (ShellView side : {ShellView::Left, ShellView::Right, ShellView::Plan})
            EXPECT_EQ(started.frame->View(side)->viewPort.zoomStep, ViewPort::kScreenZoomStep);
        for (ShellView side : {ShellView::Left, ShellView::Right})
            EXPECT_EQ(started.frame->PhotoViewOf(side)->background, PhotoView::kScreenBackground);
        EXPECT_FALSE(started.frame->planView->bPrintMode);
        // The dimension line has its own colour again on the screen.
        EXPECT_GT(CountPixels(started.frame->planView->grab().toImage(), IsPink), 0);
    }

    StartedFrame started;
    std::string folder;
    CPraxaDoc* doc = nullptr;
    ManagPlan* plan = nullptr;
};

std::string PdfInfo(const std::string& pdf) { return CommandOutput("pdfinfo '" + pdf + "'"); }
} // namespace

TEST_F(PrintingTest, ThreeBoxesWriteTheLeftRightAndPlanPagesWhereThePageFitPutsThem)
{
    ASSERT_TRUE(started.started);
    LoadPhoto(ShellView::Left);
    LoadPhoto(ShellView::Right);
    DrawPlan();
    started.frame->planView->setFocus();
    QApplication::processEvents();

    // The transforms the page-fit arithmetic gives, from the views' screen state.
    PhotoView& leftView = *started.frame->PhotoViewOf(ShellView::Left);
    Manag& leftPhoto = *doc->ViewManag(ShellView::Left);
    const std::vector<PointD> corners = leftPhoto.Photo().GetBoundPoints();
    const ViewPort photoPage =
        PrintedTransform(leftView.viewPort, RectD(corners[0].x, corners[0].y, corners[2].x, corners[2].y), 0,
                         PointD(corners[3].x, -corners[3].y), leftPhoto.EstimateBounds(&leftPhoto.Photo()));
    const RectD planBounds = plan->EstimateBounds(nullptr);
    const ViewPort planPage = PrintedTransform(started.frame->planView->viewPort, planBounds, 0,
                                               PointD(planBounds.xmin, -planBounds.ymax), planBounds);

    const std::string pdf = folder + "печать.pdf";
    Print(pdf, true, true, true, false);
    EXPECT_TRUE(started.user.Messages().empty());
    for (int job = 1; job <= 3; ++job)
    {
        const std::string file = folder + "печать-" + std::to_string(job) + ".pdf";
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(file));
        const std::string info = PdfInfo(file);
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
    }
    EXPECT_FALSE(fs::exists(pdf)) << "each job has a file of its own";
    // Left and right hold the photograph, the plan none.
    auto images = [&](int job)
    {
        const std::string list =
            CommandOutput("pdfimages -list '" + folder + "печать-" + std::to_string(job) + ".pdf'");
        return std::count(list.begin(), list.end(), '\n') - 2;
    };
    EXPECT_EQ(images(1), 1);
    EXPECT_EQ(images(2), 1);
    EXPECT_EQ(images(3), 0);

    // The photograph: size and place of the page fit.
    const QImage photo = Render(folder + "печать-1.pdf");
    ASSERT_FALSE(photo.isNull());
    const QPointF topLeft = OnRendering(photoPage, PointD(corners[3].x, corners[3].y));
    const QPointF bottomRight = OnRendering(photoPage, PointD(corners[1].x, corners[1].y));
    const QRect ink = InkBox(photo);
    EXPECT_NEAR(ink.left(), topLeft.x(), 2.0);
    EXPECT_NEAR(ink.top(), topLeft.y(), 2.0);
    EXPECT_NEAR(ink.right() + 1, bottomRight.x(), 2.0);
    EXPECT_NEAR(ink.bottom() + 1, bottomRight.y(), 2.0);
    // Largest step that fits the printable 190 mm: the height bounds a 4:3 picture.
    const double heightUnits = bottomRight.y() - topLeft.y();
    EXPECT_LE(heightUnits, 190 * 3.8 + 0.01);
    EXPECT_GT(heightUnits * ViewPort::kPrintZoomStep, 190 * 3.8);

    // The plan: the nodes and the line where the arithmetic puts them, the
    // dimension line in its print look (no colour).
    const QImage planImage = Render(folder + "печать-3.pdf");
    ASSERT_FALSE(planImage.isNull());
    EXPECT_TRUE(DarkNear(planImage, OnRendering(planPage, PointD(1.0, 1.0))));
    EXPECT_TRUE(DarkNear(planImage, OnRendering(planPage, PointD(5.0, 4.0))));
    EXPECT_TRUE(DarkNear(planImage, OnRendering(planPage, PointD(3.0, 2.5)))) << "the line's middle";
    EXPECT_EQ(CountPixels(planImage, IsPink), 0);
    ExpectScreenState();

    // In colour the dimension line keeps its colour on paper.
    const std::string colourPdf = folder + "цвет.pdf";
    Print(colourPdf, false, false, true, true);
    const QImage colourPlan = Render(folder + "цвет-1.pdf");
    EXPECT_GT(CountPixels(colourPlan, IsPink), 0);
    EXPECT_FALSE(fs::exists(folder + "цвет-2.pdf"));
}

TEST_F(PrintingTest, AnEmptySlotMakesNoJobAndEveryViewReturnsToTheScreen)
{
    ASSERT_TRUE(started.started);
    LoadPhoto(ShellView::Left);
    DrawPlan();

    const std::string pdf = folder + "два.pdf";
    Print(pdf, true, true, true, false);
    EXPECT_TRUE(started.user.Messages().empty()) << "an empty slot is no error";
    EXPECT_TRUE(fs::exists(folder + "два-1.pdf"));
    EXPECT_TRUE(fs::exists(folder + "два-2.pdf"));
    EXPECT_FALSE(fs::exists(folder + "два-3.pdf"));
    EXPECT_NE(CommandOutput("pdfimages -list '" + folder + "два-1.pdf'").find("image"), std::string::npos);
    ExpectScreenState();
}

TEST_F(PrintingTest, TheDialogsCommandSetUpAndRefusals)
{
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    // No photograph: the message and no dialog.
    frame.OnCommand(57607);
    EXPECT_EQ(frame.myPrintDlg, nullptr);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Файл пуст"});
    started.user.ClearRecords();

    LoadPhoto(ShellView::Left);
    QAction* print = frame.CommandAction(57607);
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    frame.OnCommand(57607);
    ASSERT_NE(frame.myPrintDlg, nullptr);
    EXPECT_TRUE(print->isChecked()) << "\"Печать\" shows pressed while its dialog is open";
    QPrinter& printer = started.app.Printer();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    // The set-up turns the page to portrait; it prints nothing.
    const std::string pdf = folder + "setup.pdf";
    started.user.ScriptPrintSetup(
        [pdf](QPrinter& p)
        {
            ChoosePdf(p, pdf);
            p.setPageOrientation(QPageLayout::Portrait);
        });
    frame.myPrintDlg->findChild<QPushButton*>("1014")->click();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(fs::exists(folder + "setup-1.pdf"));

    // The command again closes the dialog, without marking the project modified.
    frame.bModified = false;
    frame.OnCommand(57607);
    EXPECT_EQ(frame.myPrintDlg, nullptr);
    EXPECT_FALSE(print->isChecked());
    EXPECT_FALSE(frame.bModified);

    // Reopening sets landscape again; nothing chosen prints nothing.
    frame.OnCommand(57607);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    for (const char* id : {"10119", "10120", "10121"})
        frame.myPrintDlg->findChild<QCheckBox*>(id)->setChecked(false);
    frame.myPrintDlg->findChild<QPushButton*>("1")->click();
    EXPECT_EQ(frame.myPrintDlg, nullptr);
    EXPECT_FALSE(fs::exists(folder + "setup-1.pdf"));
    EXPECT_TRUE(started.user.Messages().empty());
    EXPECT_EQ(doc->project.bPrintLeft, 0);

    // A file printer without a name (what a machine without printers has):
    // one message, nothing printed, the views as they were.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    Print("", true, true, true, false);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Не найден принтер по умолчанию."});
    EXPECT_EQ(frame.PhotoViewOf(ShellView::Left)->viewPort.zoomStep, ViewPort::kScreenZoomStep);

    // Ctrl+P opens the dialog; Cancel closes it.
    QApplication::setActiveWindow(&frame);
    QTest::keyClick(frame.planView, Qt::Key_P, Qt::ControlModifier);
    ASSERT_NE(frame.myPrintDlg, nullptr);
    frame.myPrintDlg->findChild<QPushButton*>("2")->click();
    EXPECT_EQ(frame.myPrintDlg, nullptr);
}

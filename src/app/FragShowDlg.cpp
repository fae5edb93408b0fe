#include "app/FragShowDlg.h"

#include "model/NewShape.h"
#include "model/XmlDoc.h"
#include "plan/CarFrag.h"
#include "plan/FragmentLibraryDialog.h"
#include "plan/ManagS.h"
#include "platform/Color.h"
#include "platform/Err.h"
#include "platform/Graphics.h"
#include "platform/UserService.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace
{
constexpr int kMapNodeKind = 3;

PointD DevicePoint(const QMouseEvent* event) { return PointD(event->position().x(), event->position().y()); }

// Whole millimetres of a length in metres. A cursor a hair below the edge
// reads "0", not "-0".
std::string Millimetres(double metres) { return FormatNumber(std::round(metres * 1000.0) + 0.0, 0); }
} // namespace

FragShowDlg::FragShowDlg(QWidget* host, bool showsCoordinatesValue)
    : QWidget(host), sheet(std::make_unique<ManagS>()), showsCoordinates(showsCoordinatesValue)
{
    setObjectName("135");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The y-flip: world y up, the origin at the bottom-left corner.
    viewPort.InitMatrix();
    viewPort.Resize(width(), height());
}

FragShowDlg::~FragShowDlg() { sheet->ClearFragment(); }

void FragShowDlg::LoadFragment(const std::string& path)
{
    sheet->ClearFragment();
    sheet->LoadFrag(path);
    Fit();
    if (FragmentLibraryDialog* dialog = OpenFragmentLibraryDialog())
        dialog->ShowLengthText("Длина: " + FormatNumber(sheet->GetFragmentSize(), 0) + " мм");
    update();
}

void FragShowDlg::ShowCar(std::unique_ptr<CarFrag> car)
{
    sheet->ClearFragment();
    if (car)
        sheet->MainList().Add(car.release());
    sheet->DisplayList() = sheet->MainList();
    Fit();
    update();
}

void FragShowDlg::FitToWindow()
{
    if (sheet->MainList().empty())
    {
        ShowMessage("Укажите фрагмент из списка");
        return;
    }
    Fit();
}

void FragShowDlg::Fit()
{
    if (sheet->MainList().empty())
        return;
    try
    {
        viewPort.FitRect(sheet->EstimateBounds(), 0);
    }
    catch (const Err&)
    {
        // A car has no extent of its own: the view stays as it was.
    }
    update();
}

void FragShowDlg::OnWheel(bool forward)
{
    viewPort.Zoom(forward ? 120 : -120, lastMouseDevice);
    update();
}

Shape* FragShowDlg::CloneFragmentWithAnchor() { return sheet->CloneFragmentWithAnchor(); }

Shape* FragShowDlg::CloneCarWithAnchor() { return sheet->CloneCarWithAnchor(); }

void FragShowDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Graphics g(&painter);
    g.Clear(Color(0xFFFFFFFFu));
    sheet->PaintSorted(g, viewPort);
}

void FragShowDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    viewPort.Resize(width(), height());
    Fit();
}

void FragShowDlg::mousePressEvent(QMouseEvent* event)
{
    const PointD device = DevicePoint(event);
    lastMouseDevice = device;
    if (event->button() == Qt::MiddleButton)
    {
        bPanning = true;
        viewPort.panAnchor = device;
    }
    else if (event->button() == Qt::LeftButton)
    {
        SetAnchorAt(device);
    }
    event->accept();
}

void FragShowDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
    {
        bPanning = false;
        unsetCursor();
    }
    event->accept();
}

void FragShowDlg::mouseMoveEvent(QMouseEvent* event)
{
    const PointD device = DevicePoint(event);
    lastMouseDevice = device;
    if (showsCoordinates)
    {
        PointD world = device;
        viewPort.DeviceToWorld(world);
        coordinatesText = "x:" + Millimetres(world.x) + "  y:" + Millimetres(world.y) + " мм";
        emit coordinatesChanged(QString::fromStdString(coordinatesText));
    }
    if (bPanning)
    {
        // The program's cursor 151: the closed hand.
        setCursor(Qt::ClosedHandCursor);
        viewPort.Pan(device);
        update();
    }
    event->accept();
}

void FragShowDlg::wheelEvent(QWheelEvent* event)
{
    // By the sign of the turn, as the views take it: a high-resolution wheel
    // sends parts of a notch. Only a plain turn, with no key or button held,
    // zooms; every wheel event stops here.
    const int delta = event->angleDelta().y();
    if (delta != 0 && event->modifiers() == Qt::NoModifier && event->buttons() == Qt::NoButton)
        OnWheel(delta > 0);
    event->accept();
}

void FragShowDlg::SetAnchorAt(PointD device)
{
    if (!sheet->HasPicture())
        return;
    // One attachment point: the previous one goes.
    sheet->RemoveAnchor();
    viewPort.SetMousePoint(device);
    sheet->StartNewShape(kMapNodeKind);
    if (NewShape* mode = sheet->NewShapeMode())
        mode->OnClick(viewPort);
    sheet->EndTool();
    // Marked before the display copies are made, so that the copy drawn is red.
    sheet->MarkAnchor();
    sheet->RebuildDisplayList();
    update();
}

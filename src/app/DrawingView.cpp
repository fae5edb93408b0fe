/*
 * Turns Qt's mouse, wheel, focus, resize and paint events into changes of the view's transform and
 * calls to the virtual hooks a concrete view supplies. Input handlers first update viewPort or the
 * state flags, then ask the shell for a redraw, and paintEvent later draws through PaintSurface.
 * PrintJob sends the same PaintSurface to a printer, with viewPort temporarily fitted to the page.
 * Handlers look up the main frame on each use and skip its part when there is none.
 */
#include "app/DrawingView.h"

#include "app/CMainFrame.h"
#include "app/PrinterPage.h"
#include "document/CPraxaDoc.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Pen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QWheelEvent>

DrawingView::DrawingView(CPraxaDoc& document, ShellView side, QWidget* parent)
    : QWidget(parent), document_(document), side_(side)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background for this widget, so paintEvent has to fill the whole
    // rectangle before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button held: the mouse point, the snapping and the
    // hover highlights follow the cursor.
    setMouseTracking(true);
    // The layouts shrink a pane to nothing (the plan row of "1 снимок").
    setMinimumSize(0, 0);
    viewPort.InitMatrix();
}

int DrawingView::ToolMode() const { return document_.toolMode; }

void DrawingView::Redraw() { Shell().RedrawView(side_); }

void DrawingView::OnActivateView(bool active)
{
    bActive = active;
    Redraw();
}

void DrawingView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    Graphics g(&painter);
    PaintSurface(g);
    // Called after the surface is drawn, on each paint of any view.
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->OnViewPainted();
}

bool DrawingView::PrintJob(QPrinter& printer, const std::string& outputFile)
{
    // The end steps run however the job ends, so that no view is left with
    // the print look, the fine zoom step or the print mode.
    struct EndSteps
    {
        // Declared before the painter, so it is destroyed after it: OnEndPrinting runs once
        // drawing on the printer is over, also on the early returns.
        DrawingView& view;
        ~EndSteps() { view.OnEndPrinting(); }
    } end{*this};

    OnPreparePrinting();
    const std::optional<RectD> bounds = PrintBounds();
    if (!bounds)
        return false;
    if (!outputFile.empty())
        printer.setOutputFileName(QString::fromStdString(outputFile));
    const PrinterPage page = PrinterPage::Of(printer);
    // Replaces the screen transform; OnEndPrinting has to restore it.
    viewPort.FitPage(*bounds, page.widthMm, page.heightMm);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    {
        // The inner block ends g before painter.end() closes the session g draws on.
        Graphics g(&painter);
        g.SetPageScale(page.devicePerUnit);
        PaintSurface(g);
    }
    return painter.end();
}

void DrawingView::DrawActiveFrame(Graphics& g, double left) const
{
    const CMainFrame* frame = CMainFrame::Instance();
    // Without a frame the colour falls back to 255, 0, 128, which the sum below packs as
    // 0xBEFF0080.
    const int rgb[3] = {frame ? frame->activeFrameColor[0] : 255, frame ? frame->activeFrameColor[1] : 0,
                        frame ? frame->activeFrameColor[2] : 128};
    const Pen pen(Color(kFrameAlpha + static_cast<unsigned>(rgb[0]) * 65536u + static_cast<unsigned>(rgb[1]) * 256u
                        + static_cast<unsigned>(rgb[2])),
                  2.0f);
    const float w = static_cast<float>(viewWidth);
    const float h = static_cast<float>(viewHeight);
    const float x = static_cast<float>(left);
    g.DrawLine(pen, 0.0f, 0.0f, w, 0.0f);
    // The bottom and left lines start at left, while the top line spans the full width. Far edges
    // are pulled in by one pixel: at a height of 600 the bottom line lies at y = 599.
    g.DrawLine(pen, x, h - 1.0f, w, h - 1.0f);
    g.DrawLine(pen, x, 1.0f, x, h - 1.0f);
    g.DrawLine(pen, w - 1.0f, 1.0f, w - 1.0f, h - 1.0f);
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    CMainFrame* frame = CMainFrame::Instance();
    // Activation comes before the click is handled, so OnLeftClick already runs with this view as
    // the frame's active one.
    if (frame)
        frame->SetActiveView(side_);
    const PointD pointDevice(event->position().x(), event->position().y());
    switch (event->button())
    {
    case Qt::MiddleButton:
        setCursor(Qt::ClosedHandCursor);
        bPanning = true;
        // The drag's starting point, stored before mouseMoveEvent makes its first Pan call.
        viewPort.panAnchor = pointDevice;
        break;
    case Qt::LeftButton:
        viewPort.SetMousePoint(pointDevice);
        OnLeftClick();
        Redraw();
        break;
    default: break;
    }
    event->accept();
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    CMainFrame* frame = CMainFrame::Instance();
    if (event->button() == Qt::MiddleButton)
    {
        // Cleared here as well as through the frame, so panning ends even when no frame exists.
        bPanning = false;
        unsetCursor();
        if (frame)
            frame->StopPanning();
    }
    if (frame && event->button() == Qt::RightButton)
        frame->ShowViewContextMenu(event->position().toPoint());
    event->accept();
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is this event alone, as the window
    // system sends it: it places nothing.
    if (event->button() == Qt::LeftButton && ToolMode() == 16)
    {
        if (CMainFrame* frame = CMainFrame::Instance())
            frame->DeleteSelectedShape();
        Redraw();
    }
    event->accept();
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    const PointD pointDevice(event->position().x(), event->position().y());
    lastMouse = pointDevice;
    if (bPanning)
    {
        // Panning precedes SetMousePoint, so the mouse point is set on the transform already
        // moved.
        setCursor(Qt::ClosedHandCursor);
        viewPort.Pan(pointDevice);
        Redraw();
    }
    if (bFocused)
    {
        // Only the focused view tracks the point; moves over another view still update lastMouse
        // and reach OnMouseMoved.
        viewPort.SetMousePoint(pointDevice);
        Redraw();
    }
    if (ToolMode() == 17)
        setCursor(Qt::IBeamCursor);
    else if (!bPanning)
        unsetCursor();
    OnMouseMoved(pointDevice);
    event->accept();
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    // A wheel turned sideways (no vertical part) zooms nothing.
    const int delta = event->angleDelta().y();
    if (delta != 0)
    {
        // Taken from the wheel event itself, so the zoom centres on the cursor even if no move
        // came before.
        lastMouse = PointD(event->position().x(), event->position().y());
        // Each step receives the full delta; a view returning 3 from WheelSteps zooms three times
        // per event.
        for (int i = 0; i < WheelSteps(); ++i)
            viewPort.Zoom(delta, lastMouse);
        Redraw();
    }
    event->accept();
}

void DrawingView::focusInEvent(QFocusEvent* event)
{
    bFocused = true;
    Redraw();
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->SetActiveView(side_);
    QWidget::focusInEvent(event);
}

void DrawingView::focusOutEvent(QFocusEvent* event)
{
    bFocused = false;
    Redraw();
    QWidget::focusOutEvent(event);
}

void DrawingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // One pixel per world unit again, origin at the bottom-left corner.
    viewPort.Resize(width(), height());
    // Kept in step with viewPort, since DrawActiveFrame takes its edges from these.
    viewWidth = width();
    viewHeight = height();
    Redraw();
    if (!PlacesPanelsOnResize())
        return;
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->PlacePanels();
}

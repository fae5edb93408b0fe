#include "app/DrawingView.h"

#include "app/CMainFrame.h"
#include "platform/Graphics.h"

#include <QMouseEvent>
#include <QPainter>

DrawingView::DrawingView(CPraxaDoc& document, ShellView side, QWidget* parent)
    : QWidget(parent), document_(document), side_(side)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The layouts shrink a pane to nothing (the plan row of "1 снимок").
    setMinimumSize(0, 0);
    viewPort.InitMatrix();
}

void DrawingView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    Graphics g(&painter);
    PaintSurface(g);
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->SetActiveView(side_);
    QWidget::mousePressEvent(event);
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    CMainFrame* frame = CMainFrame::Instance();
    if (frame && event->button() == Qt::MiddleButton)
        frame->StopPanning();
    if (frame && event->button() == Qt::RightButton)
        frame->ShowViewContextMenu(event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void DrawingView::focusInEvent(QFocusEvent* event)
{
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->SetActiveView(side_);
    QWidget::focusInEvent(event);
}

void DrawingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // One pixel per world unit again, origin at the bottom-left corner.
    viewPort.Resize(width(), height());
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->PlacePanels();
}

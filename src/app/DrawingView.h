#pragma once

#include "geometry/PointD.h"
#include "model/ShellService.h"
#include "model/ViewPort.h"

#include <QWidget>

#include <optional>
#include <string>

class CPraxaDoc;
class Graphics;
class QPrinter;

// What the three views share: a drawing surface with its world transform that
// paints the document's manager it shows, through the graphics layer, into
// Qt's double-buffered backing store; the middle-button pan, the wheel zoom
// about the cursor, the mouse point kept while the view has the focus, the
// active-view frame, the view context menu and the double click of the delete
// tool. Each view adds its own click table (what a left click does by toolMode)
// and what it draws.
class DrawingView : public QWidget
{
    Q_OBJECT
public:
    DrawingView(CPraxaDoc& document, ShellView side, QWidget* parent);

    ShellView Side() const { return side_; }
    CPraxaDoc& Document() const { return document_; }

    // The frame's activation of the view (OnActivateView): the active-view
    // frame is drawn only on the active view that has the focus.
    void OnActivateView(bool active);

    // One print job of the view: prepare, the page fit, the drawing on a
    // painter session of its own, end. Its file is outputFile when one is
    // given. A view with nothing to print makes no job, and whatever ends the
    // job, the end steps put the view back in its screen state. True when a
    // page was printed.
    bool PrintJob(QPrinter& printer, const std::string& outputFile = {});

    ViewPort viewPort;
    // Middle-button panning in progress; CMainFrame::StopPanning clears it.
    bool bPanning = false;
    bool bFocused = false;
    bool bActive = false;
    double viewWidth = 0.0; // client size, pixels
    double viewHeight = 0.0;
    // Device point of the last mouse move: the centre of wheel zooming.
    PointD lastMouse;

    // The active-view frame's pen, ARGB 0xBE000000 + the frame colour.
    static constexpr unsigned kFrameAlpha = 0xBE000000u;

protected:
    // Draws the view's contents over the cleared client area.
    virtual void PaintSurface(Graphics& g) = 0;
    // A left click, the click point already stored in viewPort: the view's
    // click table.
    virtual void OnLeftClick() = 0;
    // Zoom steps per wheel message.
    virtual int WheelSteps() const { return 1; }
    // Whether a resize re-places the tool panels.
    virtual bool PlacesPanelsOnResize() const { return true; }
    // A mouse move after the common handling (device point).
    virtual void OnMouseMoved(PointD /*pointDevice*/) {}

    // The view's print sequence: the look and the transform set for paper;
    // the bounds of what is printed (none when there is nothing); back to
    // the screen.
    virtual void OnPreparePrinting() {}
    virtual std::optional<RectD> PrintBounds() { return std::nullopt; }
    virtual void OnEndPrinting() {}

    // The active-view frame in device pixels, its left line at x = left.
    void DrawActiveFrame(Graphics& g, double left) const;
    // The frame's toolMode (the document's).
    int ToolMode() const;
    void Redraw();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CPraxaDoc& document_;
    ShellView side_;
};

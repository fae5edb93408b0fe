#pragma once

#include "model/ShellService.h"
#include "model/ViewPort.h"

#include <QWidget>

class CPraxaDoc;
class Graphics;

// What the three views share: a drawing surface with its world transform, the
// frame's notion of the active view and the view context menu. Each view paints
// the manager of the document it is given that it shows, through the graphics
// layer; the click and key handling of the views comes with their own commands.
class DrawingView : public QWidget
{
    Q_OBJECT
public:
    DrawingView(CPraxaDoc& document, ShellView side, QWidget* parent);

    ShellView Side() const { return side_; }
    CPraxaDoc& Document() const { return document_; }

    ViewPort viewPort;
    // Middle-button panning in progress; CMainFrame::StopPanning clears it.
    bool bPanning = false;

protected:
    // Draws the view's contents over the white background.
    virtual void PaintSurface(Graphics& g) = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CPraxaDoc& document_;
    ShellView side_;
};

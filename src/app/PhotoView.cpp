#include "app/PhotoView.h"

#include "model/BmpRect.h"
#include "model/Err.h"
#include "model/Manag.h"
#include "platform/Graphics.h"

PhotoView::PhotoView(ShellView side, QWidget* parent) : DrawingView(side, parent) {}

void PhotoView::ShowManag(Manag* m)
{
    manag_ = m;
    Shell().RedrawView(Side());
}

void PhotoView::SetPhoto(Manag* m)
{
    ShowManag(m);
    if (!m || m->photoNumber < 1)
        return;
    ShellService& shell = Shell();
    shell.SetSelectedNode(SelectedNode{});
    const Manag* left = shell.ViewManag(ShellView::Left);
    const Manag* right = shell.ViewManag(ShellView::Right);
    shell.MarkCameraStations(left ? left->photoNumber : -1, right ? right->photoNumber : -1);
    shell.RedrawView(ShellView::Plan);
}

void PhotoView::RefreshPhoto()
{
    SetPhoto(manag_);
}

void PhotoView::FitToPhoto()
{
    if (bFitLocked || !manag_)
        return;
    try {
        const RectD bounds = manag_->EstimateBounds(&manag_->Photo());
        viewPort.FitRect(bounds, width(), height());
    } catch (const Err&) {
        // An empty photograph has no outline to fit: the view stays as it is.
        return;
    }
    Shell().RedrawView(Side());
}

void PhotoView::RedrawIfNodes()
{
    if (manag_ && manag_->HasMapNode())
        Shell().RedrawView(Side());
}

void PhotoView::ShowCoordinates(bool on)
{
    if (!manag_)
        return;
    manag_->ShowCoordinates(on);
    Shell().RedrawView(Side());
}

void PhotoView::PaintSurface(Graphics& g)
{
    if (manag_)
        manag_->Paint(g, viewPort);
}

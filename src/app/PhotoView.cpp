#include "app/PhotoView.h"

#include "model/BmpRect.h"
#include "platform/Err.h"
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
    // The picture's outline: lower-left, lower-right, upper-right, upper-left;
    // none while no image is loaded.
    const std::vector<PointD> corners = manag_->Photo().GetBoundPoints();
    if (corners.size() < 3)
        return;
    try {
        viewPort.FitRect(RectD(corners[0].x, corners[0].y, corners[2].x, corners[2].y), 0);
    } catch (const Err&) {
        // A picture turned so that its corners do not span a rectangle: the
        // transform stays as it was.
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
    g.Clear(Color(0xFF929BC9));
    if (!manag_)
        return;
    manag_->Photo().Draw(g, viewPort);
    manag_->Paint(g, viewPort);
}

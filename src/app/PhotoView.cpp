#include "app/PhotoView.h"

#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "platform/Err.h"
#include "platform/Graphics.h"

PhotoView::PhotoView(CPraxaDoc& document, ShellView side, QWidget* parent) : DrawingView(document, side, parent) {}

Manag* PhotoView::CurrentManag() const { return Document().ViewManag(Side()); }

void PhotoView::SetPhoto(Manag* m) { Document().SetPhoto(Side(), m); }

void PhotoView::RefreshPhoto() { Document().RefreshPhoto(Side()); }

void PhotoView::FitToPhoto()
{
    Manag* manag = CurrentManag();
    if (bFitLocked || !manag)
        return;
    // The picture's outline: lower-left, lower-right, upper-right, upper-left;
    // none while no image is loaded.
    const std::vector<PointD> corners = manag->Photo().GetBoundPoints();
    if (corners.size() < 3)
        return;
    try
    {
        viewPort.FitRect(RectD(corners[0].x, corners[0].y, corners[2].x, corners[2].y), 0);
    }
    catch (const Err&)
    {
        // A picture turned so that its corners do not span a rectangle: the
        // transform stays as it was.
        return;
    }
    Shell().RedrawView(Side());
}

void PhotoView::RedrawIfNodes()
{
    Manag* manag = CurrentManag();
    if (manag && manag->HasMapNode())
        Shell().RedrawView(Side());
}

void PhotoView::ShowCoordinates(bool on)
{
    Manag* manag = CurrentManag();
    if (!manag)
        return;
    manag->ShowCoordinates(on);
    Shell().RedrawView(Side());
}

void PhotoView::PaintSurface(Graphics& g)
{
    g.Clear(Color(0xFF929BC9));
    Manag* manag = CurrentManag();
    if (!manag)
        return;
    manag->Photo().Draw(g, viewPort);
    manag->Paint(g, viewPort);
}

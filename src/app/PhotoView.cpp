/*
 * Shows one side's photograph and turns left clicks into work on the manager that the document
 * assigns to that side. The manager is fetched anew for each operation and may be null, so methods
 * check it before use. Painting lays the picture first, then the shapes, then the frame and
 * caption. A click is routed by the document's tool mode: the point tools start, number and finish
 * a shape in one click, while the dimension tools keep one shape open over several clicks.
 */
#include "app/PhotoView.h"

#include "app/CMainFrame.h"
#include "app/MapNodeDlg.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Draw.h"
#include "model/Manag.h"
#include "model/Shape.h"
#include "model/ShapeList.h"
#include "photogrammetry/MonoPlacement.h"
#include "photogrammetry/StereoPlacement.h"
#include "platform/Brush.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

namespace
{
constexpr const char* kNoTriangle = "Установите мерный объект на снимок";
constexpr const char* kNoPicture = "Для установки мерного объекта загрузите снимок.";
} // namespace

PhotoView::PhotoView(CPraxaDoc& document, ShellView side, QWidget* parent) : DrawingView(document, side, parent) {}

Manag* PhotoView::CurrentManag() const { return Document().ViewManag(Side()); }

Manag* PhotoView::OtherManag() const
{
    return Document().ViewManag(Side() == ShellView::Left ? ShellView::Right : ShellView::Left);
}

void PhotoView::SetPhoto(Manag* m) { Document().SetPhoto(Side(), m); }

void PhotoView::RefreshPhoto() { Document().RefreshPhoto(Side()); }

// Corners 0 and 2 are diagonal opposites, so these two are enough to give the rectangle to fit.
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
    Redraw();
}

bool PhotoView::LoadPhoto(const std::string& path)
{
    Manag* manag = CurrentManag();
    if (!manag || !manag->Photo().LoadPhotoFile(path))
        return false;
    manag->Photo().SetPlacement(PointD(0.0, 0.0), PointD(0.0, 100.0));
    manag->Photo().SetTitle(FileNameOfPath(path));
    Redraw();
    return true;
}

// Spares the repaint when the manager shown has no map node.
void PhotoView::RedrawIfNodes()
{
    Manag* manag = CurrentManag();
    if (manag && manag->HasMapNode())
        Redraw();
}

void PhotoView::ShowCoordinates(bool on)
{
    Manag* manag = CurrentManag();
    if (!manag)
        return;
    manag->ShowCoordinates(on);
    Redraw();
}

std::string PhotoView::Caption() const
{
    const Manag* manag = CurrentManag();
    if (!manag || manag->photoNumber < 1)
        return {};
    // Both must match: the same manager under a new number shows its caption again. The pair is
    // kept until the next ClearCaption, so coming back to that photograph hides the caption once
    // more.
    if (manag == captionClearedFor_ && manag->photoNumber == captionClearedNumber_)
        return {};
    return FormatInteger(manag->photoNumber);
}

void PhotoView::ClearCaption()
{
    const Manag* manag = CurrentManag();
    captionClearedFor_ = manag;
    captionClearedNumber_ = manag ? manag->photoNumber : -1;
    Redraw();
}

void PhotoView::ShutDown()
{
    if (Manag* manag = CurrentManag())
        manag->DeleteAllShapes();
}

void PhotoView::PaintSurface(Graphics& g)
{
    g.Clear(Color(background));
    if (Manag* manag = CurrentManag())
    {
        manag->Photo().Draw(g, viewPort);
        manag->Paint(g, viewPort);
        // Nodes are highlighted only with tool 0, the mode in which a click selects one.
        if (ToolMode() == 0)
            manag->HoverNodes(g, viewPort);
    }
    // The frame and the caption are placed in view coordinates; under the picture's transform they
    // would move and scale with the zoom.
    g.ResetTransform();
    if (bActive && bFocused)
        DrawActiveFrame(g, 1.0);
    const std::string caption = Caption();
    if (!caption.empty())
        g.DrawString(caption, Font("Arial", 25.0f, FontStyleBold), Brush(Color(0xFFFFA500u)), PointF(2.0f, 2.0f));
}

void PhotoView::HandClickOn(Manag& manag)
{
    if (Draw* mode = manag.CurrentMode())
        mode->OnClick(viewPort);
}

// The frame or the point list may not exist, and then the notice is dropped. Each side has its own
// handler in the list.
void PhotoView::OnStereoNodePlaced()
{
    CMainFrame* frame = CMainFrame::Instance();
    if (!frame || !frame->mapNodeDlg)
        return;
    if (Side() == ShellView::Left)
        frame->mapNodeDlg->OnLeftNodePlaced();
    else
        frame->mapNodeDlg->OnRightNodePlaced();
}

// Tools not listed in the switch ignore the click.
void PhotoView::OnLeftClick()
{
    Manag* manag = CurrentManag();
    if (!manag)
        return;
    const int tool = ToolMode();
    switch (tool)
    {
    case 3:
    {
        // The stereo point list sets this tool and closes with it, so the
        // list is open here.
        if (!manag->FindOrientir() && !Project().bCalib)
        {
            ShowMessage(kNoTriangle);
            return;
        }
        Manag* other = OtherManag();
        ShapeList* otherList = other ? &other->MainList() : nullptr;
        // The shape must exist before NumberNewMapNode can number it, and the click that positions
        // it comes after that.
        manag->StartNewShape(3);
        // The number continues this photograph's points shared with the
        // other one, so the same scene point gets the same number on both.
        std::vector<double> errors, bases;
        // With 4 shared points the new one gets number 5. The list is null when the other view has
        // no manager; errors and bases are filled for the call but not used here.
        const int n = 1 + manag->CollectPairs(otherList, errors, bases);
        lastStereoNumber = n;
        manag->NumberNewMapNode(n, otherList);
        manag->RemoveLineView(n);
        HandClickOn(*manag);
        manag->EndTool();
        // Placement follows EndTool, once the point has its number and its position from the
        // click; the list is told last.
        PlaceStereoNode(n);
        OnStereoNodePlaced();
        return;
    }
    case 4:
    {
        if (!manag->FindOrientir())
        {
            ShowMessage(kNoTriangle);
            return;
        }
        manag->StartNewShape(4);
        // One above the present count: 2 mono points give number 3.
        const int n = manag->CountMapNodeMonos() + 1;
        manag->NumberNewMapNodeMono(n);
        HandClickOn(*manag);
        manag->EndTool();
        PlaceMonoNode(n, *manag);
        return;
    }
    case 6:
        if (!manag->Photo().HasImage())
        {
            ShowMessage(kNoPicture);
            return;
        }
        // The tool is not ended here, so the same edit mode receives the following clicks too.
        HandClickOn(*manag);
        return;
    case 12:
    case 26:
    {
        // Fetched before the click so that its completeness can be tested afterwards; an
        // unfinished shape stays open for the next click.
        Shape* shape = manag->ShapeBeingCreated();
        if (!shape)
            return;
        HandClickOn(*manag);
        if (!shape->IsComplete())
            return;
        manag->EndTool();
        // Tool 12 has the camera recomputed without its forced flag set, while tool 26 records an
        // undo step instead.
        if (tool == 12)
            Document().camera.Recompute(false);
        else
            manag->CommitUndo();
        // A fresh shape of the same tool is opened at once, so the next dimension can begin
        // without choosing the tool again.
        manag->StartNewShape(tool);
        return;
    }
    case 15: HandClickOn(*manag); return;
    case 0: manag->SelectNodeAt(viewPort); return;
    default: return;
    }
}

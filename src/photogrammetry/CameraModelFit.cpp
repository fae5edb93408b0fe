// The fit of every photograph's measuring triangle and the recomputation after a change.
#include "photogrammetry/CameraModel.h"

#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "photomath/TriangleFit.h"
#include "platform/UserService.h"
#include "settings/ProjectSettings.h"

#include <algorithm>

namespace
{
// Closes the progress dialog however the fit ends: an error of the resection goes
// on to the command that asked for the fit.
class CalcProgress
{
public:
    explicit CalcProgress(bool show) : shown(show)
    {
        if (shown)
            Shell().ShowCalcProgress();
    }
    ~CalcProgress()
    {
        if (shown)
            Shell().CloseCalcProgress();
    }
    CalcProgress(const CalcProgress&) = delete;
    CalcProgress& operator=(const CalcProgress&) = delete;

private:
    bool shown;
};

// A vertex mark moved by a successful refinement: on the photograph, in pixels.
void MoveVertex(MapNodeOrient& vertex, const Point3D& raw)
{
    // Not MapNode::SetPoint3D: on a side-view plan setting ("vidPlan" 2) it takes
    // (x, z) as the position, which for a photograph's vertex would put it on y = 0.
    vertex.position = PointD(raw.x, raw.y);
    vertex.point3D = Point3D{raw.x, raw.y, 0.0};
}
} // namespace

void CameraModel::FitAllPhotos()
{
    fitRunner.Request([this] { FitAllPhotosNow(); });
}

void CameraModel::FitAllPhotosNow()
{
    PhotoSet* set = PhotoSet::Instance();
    double firstWidth = 0.0, firstHeight = 0.0;
    if (!set || !set->FirstImageSize(firstWidth, firstHeight))
        return;

    ShellService& shell = Shell();
    DocumentService& document = Document();
    // Closed only during the vertical-object search, which fits silently.
    const bool gate = shell.RedrawGate();
    CalcProgress progress(gate && !Project().bCalib);
    if (gate)
    {
        shell.PumpMessages();
        document.ResetOrientir();
    }

    std::copy(std::begin(set->sides), std::end(set->sides), std::begin(set->sidesFitted));
    for (std::size_t i = 0; i < set->Count(); ++i)
    {
        Manag* m = set->At(i);
        Orientir* orientir = m ? m->FindOrientir() : nullptr;
        if (!orientir || orientir->Vertices().size() < 3)
            continue;
        std::vector<MapNodeOrient>& vertices = orientir->Vertices();
        auto raw = [](const MapNodeOrient& v) { return Point3D{v.position.x, v.position.y, 0.0}; };
        const bool hasPicture = m->Photo().HasImage();
        const double width = hasPicture ? m->Photo().Width() : 0.0;
        const double height = hasPicture ? m->Photo().Height() : 0.0;

        const TriangleFitResult fit =
            FitTriangle(m->orientation, *this, raw(vertices[0]), raw(vertices[1]), raw(vertices[2]), width, height,
                        set->sidesFitted[0], set->sidesFitted[1], set->sidesFitted[2], Project().bVert);
        m->currentPose = fit.pose;
        if (fit.outcome == TriangleFitResult::Outcome::Refined)
        {
            MoveVertex(vertices[0], fit.rawA);
            MoveVertex(vertices[1], fit.rawB);
            MoveVertex(vertices[2], fit.rawC);
        }
        if (fit.Fitted())
            document.UpdateCameraStation(*m);
        else
            ShowMessage(FitFailureText(set->OrientedIndexOf(m)));
        orientir->poseRotation = m->currentPose.rotation;
        orientir->cameraPosition = m->currentPose.position;
    }

    set->ReorderByStation();
    set->RecomputePlanNodes();
    if (gate)
        shell.PumpMessage();
    document.RefreshPhoto(ShellView::Left);
    document.RefreshPhoto(ShellView::Right);
}

void CameraModel::Recompute(bool refit)
{
    UpdatePrincipalOffsets();
    if (refit)
        FitAllPhotos();
    ShellService& shell = Shell();
    DocumentService& document = Document();
    shell.PumpMessage();
    if (PhotoSet* set = PhotoSet::Instance())
        for (std::size_t i = 0; i < set->Count(); ++i)
            if (Manag* m = set->At(i))
                for (Shape* shape : m->MainList())
                    if (auto* dimension = dynamic_cast<DimLine*>(shape))
                        dimension->UpdateLength();
    document.RefreshAllPlans();
    shell.RedrawView(ShellView::Left);
}

/*
 * Answers each request by asking the document or the camera model at that moment, so no state is
 * kept here and a call made after a view changes its photograph concerns the new one. The
 * residuals and the pair count each run their own collection over both managers.
 */
#include "photogrammetry/DisplayedPhotoPair.h"

#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/ShellService.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/NodeErrorReport.h"
#include "photogrammetry/VerticalSearch.h"

CameraModel* DisplayedPhotoPair::Camera() { return CameraModel::Instance(); }

void DisplayedPhotoPair::RecomputeWithRefit()
{
    // Without a camera model the call ends with nothing refitted.
    if (CameraModel* camera = CameraModel::Instance())
        camera->Recompute(true);
}

std::vector<double> DisplayedPhotoPair::Residuals()
{
    const DocumentService& document = Document();
    return CollectPairResiduals(document.ViewManag(ShellView::Left), document.ViewManag(ShellView::Right));
}

int DisplayedPhotoPair::PairCount()
{
    const DocumentService& document = Document();
    return CollectPairCount(document.ViewManag(ShellView::Left), document.ViewManag(ShellView::Right));
}

std::unique_ptr<VerticalPair> DisplayedPhotoPair::SearchPair()
{
    const DocumentService& document = Document();
    Manag* left = document.ViewManag(ShellView::Left);
    Manag* right = document.ViewManag(ShellView::Right);
    // Each measuring object lies on its own photograph's main list: these
    // managers are the photographs to search.
    if (!left || !right || !left->FindOrientir() || !right->FindOrientir())
        return nullptr;
    // Both managers are passed by reference, which the null tests above make possible.
    return std::make_unique<ManagVerticalPair>(*left, *right, *this);
}

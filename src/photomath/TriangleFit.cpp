#include "photomath/TriangleFit.h"

#include "photomath/CameraCalibration.h"
#include "photomath/PhotoOrientation.h"

namespace
{
Point3D RawOf(const CameraCalibration& camera, const Point3D& undistorted, double pictureWidth, double pictureHeight)
{
    const PointD raw = camera.DistortPoint(PointD(undistorted.x, undistorted.y), pictureWidth, pictureHeight);
    Point3D p;
    p.x = raw.x;
    p.y = raw.y;
    return p;
}

struct PrincipalOffsets
{
    double x = 0.0; // m, sensor x to the right
    double y = 0.0; // m, sensor y up
};

// The camera's principal offsets belong to a landscape picture. A portrait
// picture was taken with the camera turned a quarter and its marks are
// undistorted about the swapped principal point (cy, cx); the camera centre
// must stand over that same point, or the whole pose tilts by the offset
// (centimetres on the ground beside the triangle at an offset of 20 px).
PrincipalOffsets OffsetsFor(const CameraCalibration& camera, double pictureWidth, double pictureHeight)
{
    PrincipalOffsets offsets;
    if (pictureWidth < pictureHeight)
    {
        offsets.x = (camera.cy - pictureWidth * 0.5) * camera.metresPerPixel;
        offsets.y = -((camera.cx - pictureHeight * 0.5) * camera.metresPerPixel);
    }
    else
    {
        offsets.x = camera.principalOffsetX;
        offsets.y = camera.principalOffsetY;
    }
    return offsets;
}
} // namespace

TriangleFitResult FitTriangle(PhotoOrientation& orientation, const CameraCalibration& camera, const Point3D& rawA,
                              const Point3D& rawB, const Point3D& rawC, double pictureWidth, double pictureHeight,
                              double sideAB, double sideBC, double sideCA, bool vertical)
{
    TriangleFitResult fit;
    fit.rawA = rawA;
    fit.rawB = rawB;
    fit.rawC = rawC;

    Point3D a = rawA, b = rawB, c = rawC;
    a.z = b.z = c.z = 0.0;
    if (!camera.Undistort(a, pictureWidth, pictureHeight) || !camera.Undistort(b, pictureWidth, pictureHeight)
        || !camera.Undistort(c, pictureWidth, pictureHeight))
    {
        // A pose from a vertex that is not where the mark says would be a wrong
        // pose: the photograph stays unfitted.
        fit.outcome = TriangleFitResult::Outcome::NotUndistorted;
        fit.pose = CameraPose();
        return fit;
    }

    orientation.width = pictureWidth;
    orientation.height = pictureHeight;
    orientation.focal = camera.focal;
    orientation.diag = camera.diag;
    orientation.imageA = a;
    orientation.imageB = b;
    orientation.imageC = c;
    orientation.sideAB = sideAB;
    orientation.sideBC = sideBC;
    orientation.sideCA = sideCA;
    orientation.vertexSearch.Start(a, b, c);

    const PrincipalOffsets offsets = OffsetsFor(camera, pictureWidth, pictureHeight);
    fit.pose = orientation.Resect(offsets.x, offsets.y, camera.metresPerPixel, vertical);
    if (fit.pose.computed)
    {
        fit.outcome = TriangleFitResult::Outcome::FirstPass;
        return fit;
    }
    while (fit.refinementPasses < maxRefinementPasses)
    {
        ++fit.refinementPasses;
        fit.pose = orientation.RefineResect(offsets.x, offsets.y, camera.metresPerPixel, vertical);
        if (fit.pose.computed)
        {
            const VertexSearch& search = orientation.vertexSearch;
            fit.rawA = RawOf(camera, search.currentA, pictureWidth, pictureHeight);
            fit.rawB = RawOf(camera, search.currentB, pictureWidth, pictureHeight);
            fit.rawC = RawOf(camera, search.currentC, pictureWidth, pictureHeight);
            fit.outcome = TriangleFitResult::Outcome::Refined;
            return fit;
        }
    }
    fit.outcome = TriangleFitResult::Outcome::Failed;
    return fit;
}

std::string FitFailureText(int orientedIndex)
{
    return "Треугольник на снимке " + std::to_string(orientedIndex)
        + " не подогнан.\nПопробуйте чуть изменить положение мерного объекта.";
}

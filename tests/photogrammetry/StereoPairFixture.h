#pragma once

// Two fitted photographs of a synthetic scene for the stereo placement's tests
// and benchmarks: a known 6000 x 4000 camera with barrel distortion, the
// measuring triangle 3 x 4 x 5 m on the ground, and two stations looking at it
// from about 60 degrees apart.

#include "common/Registered.h"
#include "photogrammetry/CameraModel.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/TriangleFit.h"
#include "settings/ProjectSettings.h"
#include "SyntheticScene.h"

#include <memory>

struct FittedPhoto
{
    SyntheticShot shot;
    PhotoOrientation orientation;
    CameraPose pose;
    Point3D markA, markB, markC; // raw vertex marks (px, y up)
};

class StereoPairFixture
{
public:
    explicit StereoPairFixture(double k1 = -0.08) : scene(Lens(k1), 3.0, 4.0, 5.0)
    {
        scene.Camera().ApplyTo(camera);
        ok = Fit(left, SyntheticShot::Around(scene.Centroid(), 9.0, 35.0, 200.0))
            && Fit(right, SyntheticShot::Around(scene.Centroid(), 9.0, 40.0, 260.0));
    }

    static SyntheticCamera Lens(double k1)
    {
        SyntheticCamera lens;
        lens.width = 6000.0;
        lens.height = 4000.0;
        lens.fpix = 4800.0;
        lens.cx = 2987.5;
        lens.cy = 2010.25;
        lens.k1 = k1;
        lens.focalMetres = 0.024;
        return lens;
    }

    Registered<CameraModel> camera;
    SyntheticScene scene;
    FittedPhoto left;
    FittedPhoto right;
    bool ok = false;

private:
    bool Fit(FittedPhoto& photo, const SyntheticShot& shot)
    {
        photo.shot = shot;
        if (!scene.TriangleMarks(shot, photo.markA, photo.markB, photo.markC))
            return false;
        const SyntheticCamera& lens = scene.Camera();
        const TriangleFitResult fit = FitTriangle(photo.orientation, camera, photo.markA, photo.markB, photo.markC,
                                                  lens.width, lens.height, 3.0, 4.0, 5.0, Project().bVert);
        if (!fit.Fitted())
            return false;
        photo.pose = fit.pose;
        return true;
    }
};

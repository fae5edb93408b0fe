#pragma once

#include "geometry/PointD.h"
#include "photomath/CameraPose.h"

#include <string>

struct CameraCalibration;
class PhotoOrientation;

// The fit of one photograph's measuring triangle: undistort the marked vertices,
// resect, and while no pose is found retry on displaced vertices (at most 21 times).
struct TriangleFitResult
{
    enum class Outcome
    {
        FirstPass,      // the marked vertices gave a pose at once
        Refined,        // a displaced triangle gave the pose
        Failed,         // no pass gave a pose
        NotUndistorted, // a vertex lies where the lens model has no inverse
    };
    Outcome outcome = Outcome::Failed;
    CameraPose pose; // the photograph's new current pose
    // Where the vertex marks belong after the fit, raw photograph positions (px, y up):
    // unchanged unless Refined, then the raw positions whose undistortion is the
    // triangle that succeeded, so the next fit starts from exactly that triangle.
    Point3D rawA, rawB, rawC;
    int refinementPasses = 0;

    bool Fitted() const { return outcome == Outcome::FirstPass || outcome == Outcome::Refined; }
};

constexpr int maxRefinementPasses = 21;

// camera is the calibration the marks are undistorted and resected with;
// vertical is the project's bVert (an upright measuring object).
TriangleFitResult FitTriangle(PhotoOrientation& orientation, const CameraCalibration& camera, const Point3D& rawA,
                              const Point3D& rawB, const Point3D& rawC, double pictureWidth, double pictureHeight,
                              double sideAB, double sideBC, double sideCA, bool vertical);

// The message for a photograph whose triangle could not be fitted; orientedIndex is
// its number among the photographs with a measuring object.
std::string FitFailureText(int orientedIndex);

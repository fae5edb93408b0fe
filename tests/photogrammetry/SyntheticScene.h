#pragma once

// A synthetic scene made by code for the engine's tests and benchmarks: a known
// camera, a measuring triangle lying in the ground plane of its own frame (A at the
// origin, B on the x axis, C in z = 0 with y > 0), camera stations, and the marks
// that those stations see, made with cv::projectPoints (with the lens distortion)
// and turned into the photograph's frame (pixels, origin bottom-left, y up).

#include "geometry/PointD.h"

#include <opencv2/core.hpp>

#include <random>

class CameraModel;
class PhotoOrientation;

struct SyntheticCamera
{
    double width = 4000.0;  // px
    double height = 3000.0; // px
    double fpix = 3000.0;   // px
    double cx = 2000.0;     // px, pixel rows (y down)
    double cy = 1500.0;
    double k1 = 0.0, k2 = 0.0, k3 = 0.0, p1 = 0.0, p2 = 0.0;
    double focalMetres = 0.006;

    // Fills the camera model as the camera database would, with a sensor diagonal
    // that agrees with the pixel size (focal / fpix).
    void ApplyTo(CameraModel& camera) const;
    cv::Matx33d Matrix() const; // single-precision values, as the model uses them
    cv::Mat Distortion() const; // 1 x 5 doubles k1, k2, p1, p2, k3 in single precision
};

// A camera station: where the camera stood (triangle frame) and how it was turned
// (OpenCV's camera frame: x right, y down, z forwards).
struct SyntheticShot
{
    Point3D centre;
    cv::Matx33d worldToCamera;
    // Looking from centre at target, the picture's x axis level.
    static SyntheticShot LookingAt(const Point3D& centre, const Point3D& target);
    // Distance from target, elevation above the ground and azimuth about the vertical, degrees.
    static SyntheticShot Around(const Point3D& target, double distance, double elevationDeg, double azimuthDeg);
};

class SyntheticScene
{
public:
    SyntheticScene(SyntheticCamera camera, double sideAB, double sideBC, double sideCA);

    // The mark of a world point on the shot's photograph, photograph frame. False when
    // the point is behind the camera, off the picture, or beyond the radius where
    // the lens model stops growing (and is no longer one-to-one). noisePx adds Gaussian noise.
    bool Mark(const SyntheticShot& shot, const Point3D& world, Point3D& mark) const;
    bool NoisyMark(const SyntheticShot& shot, const Point3D& world, Point3D& mark, double noisePx,
                   std::mt19937& random) const;

    // The triangle's marks on the shot's photograph; false when a vertex is not seen.
    bool TriangleMarks(const SyntheticShot& shot, Point3D& a, Point3D& b, Point3D& c) const;
    // Fills a photograph's orientation record as the fitting does (undistorted
    // vertices, picture size, focal, diag, sides). False when a vertex does not undistort.
    bool PrepareOrientation(PhotoOrientation& orientation, CameraModel& camera, const Point3D& rawA,
                            const Point3D& rawB, const Point3D& rawC) const;

    const SyntheticCamera& Camera() const { return camera_; }
    Point3D A() const { return a_; }
    Point3D B() const { return b_; }
    Point3D C() const { return c_; }
    Point3D Centroid() const;
    double SideAB() const { return sideAB_; }
    double SideBC() const { return sideBC_; }
    double SideCA() const { return sideCA_; }

private:
    SyntheticCamera camera_;
    double sideAB_, sideBC_, sideCA_;
    Point3D a_, b_, c_;
};

Point3D MakePoint(double x, double y, double z);

#pragma once

#include "geometry/PointD.h"

struct CameraPose;
class MapNode;
class MapNodeMono;
class PhotoOrientation;
class ShapeList;

// What the model asks of the photogrammetric engine above it: the spatial
// point of image marks with the camera in use, and the recomputation after a
// node or a measuring-object vertex was dropped on a photograph or a plan was
// moved. The camera model in use answers; with none registered every answer
// is the engine's without a camera: no point, nothing recomputed.
class EngineService
{
public:
    virtual ~EngineService() = default;

    // ComputeStereoPoint and ComputeMonoPoint (left photograph first; image
    // points in the photograph frame, z = 0): false, with error -1 and base 0,
    // when there is no point.
    virtual bool StereoPoint(Point3D& result, const PhotoOrientation& photo1, const PhotoOrientation& photo2,
                             Point3D image1, Point3D image2, const CameraPose& pose1, const CameraPose& pose2,
                             double& error, double& base);
    virtual bool MonoPoint(Point3D& result, const PhotoOrientation& photo, const CameraPose& pose, Point3D image);

    // A node dropped at a new place on the photograph whose main list is
    // ownerList: its point again, its plan node moved (UpdateStereoNode,
    // UpdateMonoNode).
    virtual void StereoNodeDropped(MapNode& node, ShapeList* ownerList);
    virtual void MonoNodeDropped(MapNodeMono& node, ShapeList* ownerList);

    // CameraModel::Recompute: with refit after a vertex of a measuring object
    // was dropped, without after the plan was turned or moved.
    virtual void Recompute(bool refit);
};

// The registered engine, or a shared do-nothing one: never null.
EngineService& Engine();
// Registers the camera model in use (or a test's engine); null restores the
// do-nothing one. The caller keeps ownership and unregisters before destroying it.
void RegisterEngine(EngineService* engine);

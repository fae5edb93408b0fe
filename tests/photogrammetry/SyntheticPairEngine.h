#pragma once

// Two photo managers of a synthetic scene with their measuring triangles and
// shared stereo nodes, and a refit that does what the camera model's
// recomputation does for them: each triangle fitted with the camera as it now
// stands (focal length, chosen candidate), then every shared node's rays
// intersected and its residual stored on both photograph nodes.

#include "common/Registered.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/DisplayedPair.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photogrammetry/NodeErrorReport.h"
#include "photogrammetry/VerticalSearch.h"
#include "photomath/PhotoOrientation.h"
#include "photomath/RayIntersection.h"
#include "photomath/TriangleFit.h"
#include "settings/ProjectSettings.h"
#include "SyntheticScene.h"

#include <memory>
#include <vector>

class SyntheticPairEngine : public DisplayedPair
{
public:
    struct Photo
    {
        Manag manag;
        SyntheticShot shot;
        Point3D markA, markB, markC;
        CameraPose pose;
        bool fitted = false;
    };

    SyntheticPairEngine(const SyntheticScene& scene, const SyntheticShot& leftShot, const SyntheticShot& rightShot)
        : scene(scene)
    {
        scene.Camera().ApplyTo(camera);
        camera.SetFocal(scene.Camera().focalMetres, false);
        photos[0].shot = leftShot;
        photos[1].shot = rightShot;
        for (Photo& p : photos)
            marksSeen = scene.TriangleMarks(p.shot, p.markA, p.markB, p.markC) && marksSeen;
    }

    ~SyntheticPairEngine() override
    {
        for (Photo& p : photos)
            p.manag.DeleteAllShapes();
    }

    // A scene point marked on both photographs as stereo node `number`; the
    // left mark moved by leftOffsetPx. False when a photograph does not see it.
    bool AddNode(int number, const Point3D& world, PointD leftOffsetPx = {})
    {
        Point3D marks[2];
        for (int i = 0; i < 2; ++i)
            if (!scene.Mark(photos[i].shot, world, marks[i]))
                return false;
        marks[0].x += leftOffsetPx.x;
        marks[0].y += leftOffsetPx.y;
        for (int i = 0; i < 2; ++i)
        {
            auto* node = new MapNode;
            node->number = number;
            node->position = PointD(marks[i].x, marks[i].y);
            node->partnerList = &photos[1 - i].manag.MainList();
            photos[i].manag.MainList().Add(node);
        }
        return true;
    }

    // A node on the left photograph whose partner is not placed yet.
    void AddLeftOnlyNode(int number, PointD positionPx)
    {
        auto* node = new MapNode;
        node->number = number;
        node->position = positionPx;
        node->partnerList = &photos[1].manag.MainList();
        photos[0].manag.MainList().Add(node);
    }

    CameraModel* Camera() override { return &camera; }

    void RecomputeWithRefit() override
    {
        ++refits;
        const SyntheticCamera& lens = scene.Camera();
        for (Photo& p : photos)
        {
            const TriangleFitResult fit =
                FitTriangle(p.manag.orientation, camera, p.markA, p.markB, p.markC, lens.width, lens.height,
                            scene.SideAB(), scene.SideBC(), scene.SideCA(), Project().bVert);
            p.fitted = fit.Fitted();
            p.pose = fit.pose;
        }
        ShapeList& leftList = photos[0].manag.MainList();
        for (Shape* s : leftList)
        {
            auto* leftNode = dynamic_cast<MapNode*>(s);
            if (!leftNode)
                continue;
            MapNode* rightNode = FindNode(photos[1].manag, leftNode->number);
            if (!rightNode)
                continue;
            Point3D result;
            double error = -1.0, base = 0.0;
            ComputeStereoPoint(result, photos[0].manag.orientation, photos[1].manag.orientation,
                               MakePoint(leftNode->position.x, leftNode->position.y, 0.0),
                               MakePoint(rightNode->position.x, rightNode->position.y, 0.0), photos[0].pose,
                               photos[1].pose, error, base);
            leftNode->residual = rightNode->residual = error;
            leftNode->baseRatio = rightNode->baseRatio = base;
        }
    }

    std::vector<double> Residuals() override { return CollectPairResiduals(&photos[0].manag, &photos[1].manag); }
    int PairCount() override { return CollectPairCount(&photos[0].manag, &photos[1].manag); }
    std::unique_ptr<VerticalPair> SearchPair() override
    {
        return std::make_unique<ManagVerticalPair>(photos[0].manag, photos[1].manag, *this);
    }

    static MapNode* FindNode(Manag& m, int number)
    {
        for (Shape* s : m.MainList())
            if (auto* node = dynamic_cast<MapNode*>(s))
                if (node->number == number)
                    return node;
        return nullptr;
    }

    const SyntheticScene& scene;
    Registered<CameraModel> camera;
    Photo photos[2];
    bool marksSeen = true;
    int refits = 0;
};

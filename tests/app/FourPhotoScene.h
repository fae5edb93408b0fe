#pragma once

// Four fitted photographs of the synthetic scene: the two of TwoPhotoScene
// measure plan 1, two more taken from other stations (another measuring
// object) plan 2. The photographs are kept in `photos` by their measuring
// object, since the fit orders the set by the stations. Nodes are marked on
// them where the stations see a scene point.
#include "TwoPhotoScene.h"

#include "model/MapNode.h"
#include "model/MapNodeMono.h"

#include <cstddef>
#include <utility>

class FourPhotoScene : public TwoPhotoScene
{
public:
    FourPhotoScene(CPraxaDoc& doc, const std::string& folder)
        : TwoPhotoScene(doc, folder), others{{vec3::Make(-6.0, -2.0, 5.0), vec3::Make(1.0, 1.3, 0.0)},
                                             {vec3::Make(5.0, -7.0, 4.5), vec3::Make(1.0, 1.3, 0.0)}}
    {
        if (!ok)
            return;
        const std::string picture = folder + "снимок.png";
        for (std::size_t i = 0; i < 2; ++i)
        {
            if (!doc.photos.AddPhoto(picture))
            {
                ok = false;
                return;
            }
            Manag& photo = *doc.photos.At(i + 2);
            photo.orientNumber = 2;
            auto* triangle = new Orientir;
            const char* names[] = {"A", "B", "C"};
            const Point3D vertices[] = {kA, kB, kC};
            for (int v = 0; v < 3; ++v)
            {
                const Point3D mark = others[i].Mark(lens, vertices[v]);
                triangle->corners.AddVertex(MapNodeOrient(PointD(mark.x, mark.y), names[v]));
            }
            photo.MainList().Add(triangle);
            stationOf[&photo] = &others[i];
        }
        for (std::size_t i = 0; i < 4; ++i)
            photos[i] = doc.photos.At(i);
        doc.camera.FitAllPhotos();
    }

    // Stereo point `number` at `world`, on the pair photos[first], photos[first + 1].
    void MarkStereo(int number, std::size_t first, const Point3D& world)
    {
        Manag* a = photos[first];
        Manag* b = photos[first + 1];
        for (auto [photo, partner] : {std::pair{a, b}, std::pair{b, a}})
        {
            auto* node = new MapNode;
            node->SetNumberOnPhoto(number, &partner->MainList(), photo->photoNumber);
            node->position = MarkOn(photo, world);
            photo->MainList().Add(node);
        }
    }

    // Mono point `number` at `world` on photos[on].
    void MarkMono(int number, std::size_t on, const Point3D& world)
    {
        auto* mark = new MapNodeMono;
        mark->SetNumber(number);
        mark->position = MarkOn(photos[on], world);
        photos[on]->MainList().Add(mark);
    }

    // The nodes the project tests tie figures to: stereo point 1 at
    // (1, 3) on plan 1 and at (2.5, 1.5) on plan 2, mono point 4 at (2, 0.5)
    // on the first photograph of plan 1; then the plans' nodes made.
    void MarkPlanNodes(CPraxaDoc& doc)
    {
        MarkStereo(1, 0, Point3D{1.0, 3.0, 0.0});
        MarkStereo(1, 2, Point3D{2.5, 1.5, 0.0});
        MarkMono(4, 0, Point3D{2.0, 0.5, 0.0});
        doc.photos.AddMissingPlanNodes();
        doc.EnsureOrientirs();
    }

    pinhole::Station others[2];
    Manag* photos[4] = {};
};

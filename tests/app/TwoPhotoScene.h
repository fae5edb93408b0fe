#pragma once

// Two photographs of a synthetic scene in a document: a pinhole camera of
// 400 x 300 px, the measuring triangle A (0, 0, 0), B (3, 0, 0), C (0, 4, 0)
// (sides 3, 5, 4) marked on both where the two stations see it, fitted as the
// camera model fits every photograph. Marks of any scene point follow from
// the station that took each photograph.
#include "common/PictureFiles.h"
#include "common/PinholeScene.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"

#include <QApplication>

#include <map>
#include <string>
#include <utility>

class TwoPhotoScene
{
public:
    TwoPhotoScene(CPraxaDoc& doc, const std::string& folder)
        : lens(pinhole::Camera(400.0, 300.0, 300.0)), stations{{vec3::Make(-4.0, -6.0, 5.0), vec3::Make(1.0, 1.3, 0.0)},
                                                               {vec3::Make(7.0, -5.0, 4.0), vec3::Make(1.0, 1.3, 0.0)}}
    {
        static_cast<CameraCalibration&>(doc.camera) = lens;
        doc.camera.SetFocal(lens.focal, false);
        const std::string picture = folder + "снимок.png";
        testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(400, 300), "PNG"));
        for (std::size_t i = 0; i < 2; ++i)
        {
            Manag& photo = *doc.photos.At(i);
            ok = photo.Photo().LoadPhotoFile(picture) && ok;
            auto* triangle = new Orientir;
            const char* names[] = {"A", "B", "C"};
            const Point3D vertices[] = {kA, kB, kC};
            for (int v = 0; v < 3; ++v)
            {
                const Point3D mark = stations[i].Mark(lens, vertices[v]);
                triangle->corners.AddVertex(MapNodeOrient(PointD(mark.x, mark.y), names[v]));
            }
            photo.MainList().Add(triangle);
            stationOf[&photo] = &stations[i];
        }
        doc.photos.sides[0] = 3.0;
        doc.photos.sides[1] = 5.0;
        doc.photos.sides[2] = 4.0;
        doc.camera.FitAllPhotos();
        // The event loop's turn after the fit (the main window active again).
        QApplication::processEvents();
    }

    // Where the photograph of that manager shows a scene point (world, px).
    PointD MarkOn(const Manag* photo, const Point3D& world) const
    {
        const Point3D mark = stationOf.at(photo)->Mark(lens, world);
        return PointD(mark.x, mark.y);
    }

    static constexpr Point3D kA{0.0, 0.0, 0.0};
    static constexpr Point3D kB{3.0, 0.0, 0.0};
    static constexpr Point3D kC{0.0, 4.0, 0.0};

    CameraCalibration lens;
    pinhole::Station stations[2];
    std::map<const Manag*, const pinhole::Station*> stationOf;
    bool ok = true;
};

// A stereo node numbered so on each of the two photographs shown, paired.
inline void PairNodes(CPraxaDoc& doc, int number)
{
    Manag* left = doc.ViewManag(ShellView::Left);
    Manag* right = doc.ViewManag(ShellView::Right);
    for (auto [on, partner] : {std::pair{left, right}, std::pair{right, left}})
    {
        auto* node = new MapNode;
        node->SetNumberOnPhoto(number, &partner->MainList(), on->photoNumber);
        node->position = PointD(100.0 + number, 100.0);
        on->MainList().Add(node);
    }
}

#pragma once

// The main road as a user walks it, for the tests that follow it and the ones
// that go on from where it ends (saving and opening the project): a synthetic
// camera installed in the test's camera database, two JPEG photographs of its
// calibrated size, then the four dialogs - photographs loaded, the measuring
// triangle clicked on both, stereo points clicked on both, mono points on one.
// The clicks come from projecting the synthetic scene through the stations
// that "took" each photograph; the pictures' content does not matter.
#include "StartedFrame.h"
#include "common/PictureFiles.h"
#include "photogrammetry/SyntheticScene.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/BmpPathDlg.h"
#include "app/MapNodeDlg.h"
#include "app/MapNodeMonoDlg.h"
#include "app/OrientDlg.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/TsNode.h"
#include "platform/ImageButton.h"
#include "platform/ListCombo.h"
#include "platform/NumberField.h"
#include "platform/ReportList.h"
#include "platform/TextCodec.h"
#include "project/CameraDatabase.h"

#include <QComboBox>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace mainroad
{
// A person's choice of an item of a closed drop-down list: the list takes the
// keyboard and the arrow keys walk to it, each step a choice of its own.
inline bool ChooseInCombo(QComboBox* combo, const QString& text)
{
    const int target = combo->findText(text);
    if (target < 0)
        return false;
    combo->setFocus();
    for (int guard = 0; combo->currentIndex() != target && guard < 1000; ++guard)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    return combo->currentIndex() == target;
}

// A person's typing into an edit: its text selected, then the keys.
inline void TypeInto(QWidget* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

template <class Widget>
Widget* Control(QWidget* dialog, const char* id)
{
    return dialog ? dialog->findChild<Widget*>(id) : nullptr;
}

// The plan nodes that were measured (not the camera stations) of a plan.
inline std::vector<const MapNode*> MeasuredNodes(const ManagPlan& plan)
{
    std::vector<const MapNode*> nodes;
    for (const Shape* s : plan.NodeList())
        if (const auto* node = dynamic_cast<const MapNode*>(s); node && !dynamic_cast<const TsNode*>(s))
            nodes.push_back(node);
    return nodes;
}
} // namespace mainroad

class MainRoad
{
public:
    static constexpr const char* kMake = "Синтетика";
    static constexpr const char* kModel = "S1200";
    static constexpr const char* kNumber = "7";

    explicit MainRoad(StartedFrame& started)
        : started_(started), frame(*started.frame), doc(*started.document), camera(Camera()),
          scene(camera, 3.0, 4.0, 5.0), shots{SyntheticShot::LookingAt(MakePoint(-3.0, -7.0, 5.0),
                                                                       MakePoint(2.0, 1.3, 0.0)),
                                              SyntheticShot::LookingAt(MakePoint(8.0, -5.0, 4.5),
                                                                       MakePoint(2.0, 1.3, 0.0))}
    {
    }

    // The calibration of the synthetic camera: 1200 x 900 pixels, a little
    // barrel distortion.
    static SyntheticCamera Camera()
    {
        SyntheticCamera lens;
        lens.width = 1200.0;
        lens.height = 900.0;
        lens.fpix = 1000.0;
        lens.cx = 604.0;
        lens.cy = 447.5;
        lens.k1 = -0.05;
        lens.focalMetres = 0.006;
        return lens;
    }

    // The camera joins the test's database as "Новая камера" adds one.
    bool InstallCamera()
    {
        CameraEntry entry;
        entry.marka = kMake;
        entry.model = kModel;
        entry.nomer = kNumber;
        entry.width = camera.width;
        entry.height = camera.height;
        entry.cx = camera.cx;
        entry.cy = camera.cy;
        entry.fpix = camera.fpix;
        entry.f_mm = camera.focalMetres * 1000.0;
        entry.k1 = camera.k1;
        return doc.project.cameraDatabase && doc.project.cameraDatabase->AddCamera(entry);
    }

    // Two JPEG files of the calibrated size, one per station.
    std::vector<std::string> WritePhotos()
    {
        paths.clear();
        for (int i = 0; i < 2; ++i)
        {
            const std::string path = started_.environment.root + "снимок_" + std::to_string(i + 1) + ".JPG";
            testpictures::WriteFile(
                path,
                testpictures::Encode(
                    testpictures::Quadrants(static_cast<int>(camera.width), static_cast<int>(camera.height)), "JPG"));
            shotOfPath[path] = &shots[i];
            paths.push_back(path);
        }
        return paths;
    }

    // Where the photograph a view shows has a scene point (world, px), or
    // false when its station does not see it.
    bool MarkOn(ShellView side, const Point3D& world, PointD& mark) const
    {
        Manag* photo = doc.ViewManag(side);
        if (!photo)
            return false;
        const auto shot = shotOfPath.find(photo->Photo().filePath);
        Point3D seen;
        if (shot == shotOfPath.end() || !scene.Mark(*shot->second, world, seen))
            return false;
        mark = PointD(seen.x, seen.y);
        return true;
    }

    PhotoView* View(ShellView side) const { return frame.PhotoViewOf(side); }

    // A click on a scene point in a photograph view; false when it is not seen there.
    bool ClickOn(ShellView side, const Point3D& world)
    {
        PointD mark;
        if (!MarkOn(side, world, mark))
            return false;
        PhotoView* view = View(side);
        mouse::Click(view, DeviceOf(*view, mark));
        return true;
    }

    // 32776: the camera chosen in the lists, the two photographs loaded, the
    // dialog closed by its command.
    bool LoadPhotos()
    {
        frame.OnCommand(32776);
        QWidget* dialog = frame.bmpPathDlg;
        if (!dialog || !mainroad::ChooseInCombo(mainroad::Control<QComboBox>(dialog, "1072"), kMake))
            return false;
        started_.user.ScriptFiles({WritePhotos()});
        QTest::mouseClick(mainroad::Control<ImageButton>(dialog, "10416"), Qt::LeftButton);
        frame.OnCommand(32776);
        return frame.bmpPathDlg == nullptr;
    }

    // 32775: the right-angled kind, sides 3 and 4, the corners A, B, C on each
    // photograph, the dialog closed by its command (which refits).
    bool PlaceTriangles()
    {
        frame.OnCommand(32775);
        QWidget* dialog = frame.orientDlg;
        if (!dialog
            || !mainroad::ChooseInCombo(mainroad::Control<QComboBox>(dialog, "10153"),
                                        QString::fromUtf8("Треугольник прямоугольный")))
            return false;
        mainroad::TypeInto(mainroad::Control<NumberField>(dialog, "1036"), "3");
        mainroad::TypeInto(mainroad::Control<NumberField>(dialog, "1037"), "4");
        for (ShellView side : {ShellView::Left, ShellView::Right})
            for (const Point3D& corner : {scene.A(), scene.B(), scene.C()})
                if (!ClickOn(side, corner))
                    return false;
        frame.OnCommand(32775);
        return frame.orientDlg == nullptr;
    }

    // 32774 opened: each point clicked on the left, then on the right photograph.
    bool PlaceStereoPoints(const std::vector<Point3D>& points)
    {
        if (!frame.mapNodeDlg)
            frame.OnCommand(32774);
        if (!frame.mapNodeDlg)
            return false;
        for (const Point3D& point : points)
            if (!ClickOn(ShellView::Left, point) || !ClickOn(ShellView::Right, point))
                return false;
        return true;
    }

    // 32816 opened: each point clicked on the left photograph.
    bool PlaceMonoPoints(const std::vector<Point3D>& points)
    {
        if (!frame.mapNodeMonoDlg)
            frame.OnCommand(32816);
        if (!frame.mapNodeMonoDlg)
            return false;
        for (const Point3D& point : points)
            if (!ClickOn(ShellView::Left, point))
                return false;
        return true;
    }

    // The scene points the whole road measures.
    static std::vector<Point3D> StereoPoints()
    {
        return {MakePoint(1.0, 1.5, 0.0), MakePoint(-1.0, 2.5, 1.2), MakePoint(3.5, -0.5, 0.6)};
    }
    static std::vector<Point3D> MonoPoints() { return {MakePoint(0.8, 3.0, 0.0), MakePoint(2.2, 0.6, 0.0)}; }

    // The whole road with every dialog closed at its end: photographs,
    // triangles, three stereo points, two mono points.
    bool Walk()
    {
        if (!InstallCamera() || !LoadPhotos() || !PlaceTriangles() || !PlaceStereoPoints(StereoPoints()))
            return false;
        frame.OnCommand(32774);
        if (!PlaceMonoPoints(MonoPoints()))
            return false;
        frame.OnCommand(32816);
        return true;
    }

    StartedFrame& started_;
    CMainFrame& frame;
    CPraxaDoc& doc;
    SyntheticCamera camera;
    SyntheticScene scene;
    SyntheticShot shots[2];
    std::vector<std::string> paths;
    std::map<std::string, const SyntheticShot*> shotOfPath;
};

#pragma once

// The program started, with the plan view at a fixed transform of 30 pixels
// to the metre (world (x, y) shows at device (100 + 30 x, 330 - 30 y)) and
// the mouse of a person on it: moved, painted, clicked at world points, and
// the picture it shows. The main window is made active and the plan view
// focused before each of its clicks, as a person's click on the plan does
// after working in a panel or a dialog.
#include "StartedFrame.h"

#include "app/PlanView.h"
#include "model/ManagPlan.h"
#include "platform/Matrix.h"

#include <QImage>

#include <iterator>
#include <string>

class PlanClicks : public ::testing::Test
{
protected:
    static constexpr double kScale = 30.0; // device pixels per metre

    // Folders of each test's own: ctest runs the tests side by side.
    explicit PlanClicks(const std::string& prefix)
        : started(prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name()), frame(*started.frame),
          doc(*started.document), view(*PlanView::Instance()), plan(*doc.plans[1])
    {
        doc.project.lineThickness = 0.1; // pens three pixels wide
        view.repaint();
        view.viewPort.matrix = Matrix(float(kScale), 0.0f, 0.0f, float(kScale), 100.0f, 330.0f);
        FocusPlan();
    }

    void FocusPlan()
    {
        // The activations the platform gave a panel or a pop-up go first.
        QApplication::processEvents();
        QApplication::setActiveWindow(&frame);
        view.setFocus(Qt::OtherFocusReason);
    }

    QPointF At(double x, double y) const { return DeviceOf(view, PointD(x, y)); }
    void Click(double x, double y)
    {
        FocusPlan();
        mouse::Click(&view, At(x, y));
    }
    void Hover(double x, double y)
    {
        FocusPlan();
        mouse::Move(&view, At(x, y));
        view.repaint();
    }
    // The delete tool's gesture: a click (with its hover pass), then the
    // double click the window system sends.
    void DoubleClick(double x, double y)
    {
        Click(x, y);
        mouse::Send(&view, QEvent::MouseButtonDblClick, At(x, y), Qt::LeftButton, Qt::LeftButton);
        mouse::Send(&view, QEvent::MouseButtonRelease, At(x, y), Qt::LeftButton, Qt::NoButton);
    }
    QImage Picture() { return view.grab().toImage(); }

    // Whether the picture holds something other than white within r pixels
    // of a world point.
    bool InkNear(const QImage& picture, double x, double y, int r = 1) const
    {
        const QPointF device = At(x, y);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
            {
                const int px = int(device.x()) + dx, py = int(device.y()) + dy;
                if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height()
                    && picture.pixelColor(px, py) != QColor(Qt::white))
                    return true;
            }
        return false;
    }
    // How much redder than green the reddest pixel within r pixels is.
    int RedNear(const QImage& picture, double x, double y, int r = 1) const
    {
        const QPointF device = At(x, y);
        int reddest = -255;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
            {
                const QColor c = picture.pixelColor(int(device.x()) + dx, int(device.y()) + dy);
                reddest = std::max(reddest, c.red() - c.green());
            }
        return reddest;
    }

    template <class T>
    T* Figure(std::size_t index) const
    {
        if (index >= plan.FigureList().size())
            return nullptr;
        return dynamic_cast<T*>(*std::next(plan.FigureList().begin(), long(index)));
    }

    StartedFrame started;
    CMainFrame& frame;
    CPraxaDoc& doc;
    PlanView& view;
    ManagPlan& plan;
};

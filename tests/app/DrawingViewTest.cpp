/*
 * Runs the started program and sends mouse events to its three drawing views, then reads the view
 * port matrix to see what a wheel notch or a middle drag did. A second test starts the program by
 * hand to follow how the panes are sized before and after the first paint.
 */
#include "StartedFrame.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/PlanView.h"

#include <QImage>
#include <QSplitter>

namespace
{
const double kStep = ViewPort::kScreenZoomStep;
}

TEST(DrawingViewTest, AWheelNotchZoomsAboutTheCursorAndAMiddleDragPans)
{
    StartedFrame started("wheel");
    ASSERT_TRUE(started.started);
    const struct
    {
        DrawingView* view;
        // One notch is one zoom step on two of the views and the square of that step on Bmp2View.
        double notch; // scale of one notch
    } cases[] = {{Bmp1View::Instance(), kStep}, {Bmp2View::Instance(), kStep * kStep}, {PlanView::Instance(), kStep}};
    for (const auto& c : cases)
    {
        DrawingView* view = c.view;
        SCOPED_TRACE(view->objectName().toStdString());
        const QPointF cursor(40.5, 30.25);
        mouse::Move(view, cursor);
        // Taken before the zoom, so that the same world point can be converted back to pixels
        // afterwards and compared with the cursor.
        const PointD under = WorldOf(*view, cursor);
        const float scale = view->viewPort.GetMatrix().M11();

        mouse::Wheel(view, cursor, QPoint(0, 120));
        EXPECT_NEAR(view->viewPort.GetMatrix().M11() / scale, c.notch, 1e-5);
        EXPECT_NEAR(view->viewPort.GetMatrix().M22() / scale, c.notch, 1e-5);
        const QPointF still = DeviceOf(*view, under);
        EXPECT_NEAR(still.x(), cursor.x(), 1e-3) << "the point under the cursor stays";
        EXPECT_NEAR(still.y(), cursor.y(), 1e-3);

        const auto zoomed = view->viewPort.GetMatrix().GetElements();
        mouse::Wheel(view, cursor, QPoint(120, 0));
        EXPECT_EQ(view->viewPort.GetMatrix().GetElements(), zoomed) << "a sideways wheel zooms nothing";
        mouse::Wheel(view, cursor, QPoint(0, -120));
        EXPECT_NEAR(view->viewPort.GetMatrix().M11(), scale, 1e-5);

        // A middle drag moves the picture with the mouse.
        const auto before = view->viewPort.GetMatrix().GetElements();
        mouse::Send(view, QEvent::MouseButtonPress, QPointF(100, 100), Qt::MiddleButton, Qt::MiddleButton);
        EXPECT_TRUE(view->bPanning);
        mouse::Move(view, QPointF(130, 80), Qt::MiddleButton);
        mouse::Move(view, QPointF(135, 70), Qt::MiddleButton);
        mouse::Send(view, QEvent::MouseButtonRelease, QPointF(135, 70), Qt::MiddleButton, Qt::NoButton);
        EXPECT_FALSE(view->bPanning);
        const auto after = view->viewPort.GetMatrix().GetElements();
        EXPECT_FLOAT_EQ(after[0], before[0]);
        // Elements 4 and 5 hold the offsets: from the press at (100, 100) to the last move at
        // (135, 70) is +35 and -30, whatever the steps between.
        EXPECT_FLOAT_EQ(after[4] - before[4], 35.0f);
        EXPECT_FLOAT_EQ(after[5] - before[5], -30.0f);
    }
}

TEST(DrawingViewTest, TheStartLayoutFollowsAResizeBeforeTheFirstPaint)
{
    AppTestEnvironment environment("start_layout");
    ScriptedUserService user;
    CPraxaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    frame.layoutRatio = 1.95;
    frame.showNormal();
    // The menu bar's height is added so that the client area is 800 high; the pane is then 800 /
    // 1.95 = 410 pixels.
    frame.resize(1000, 800 + frame.menuBar()->height());
    QApplication::processEvents();
    ASSERT_EQ(frame.clientHeight, 800);
    EXPECT_EQ(Bmp1View::Instance()->height(), 410);
    EXPECT_EQ(Bmp1View::Instance()->width(), 487);

    // Once painted, a resize leaves the panes to the splitters.
    frame.grab();
    // The grab above paints the frame. The start layout would now give 700 / 1.95, about 359, so
    // an unchanged 410 shows it is no longer applied.
    frame.resize(1000, 700 + frame.menuBar()->height());
    QApplication::processEvents();
    EXPECT_EQ(Bmp1View::Instance()->height(), 410);
}

#pragma once

// The program as a test starts it: data folders and settings of its own, a
// scripted user, the start-up of the application with its frame shown at a
// known client size and active. And the mouse and the wheel as a person uses
// them on a view, at sub-pixel device points where the test computes them
// from world points.
#include "AppTestEnvironment.h"

#include "app/CMainFrame.h"
#include "app/CPraxaApp.h"
#include "app/DrawingView.h"
#include "document/CPraxaDoc.h"
#include "model/ViewPort.h"
#include "platform/ScriptedUserService.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>

class StartedFrame
{
public:
    explicit StartedFrame(const std::string& name, int clientWidth = 1200, int clientHeight = 900) : environment(name)
    {
        started = app.InitInstance({});
        if (!started)
            return;
        frame = app.MainFrame();
        document = app.Document();
        frame->showNormal();
        frame->resize(clientWidth, clientHeight + frame->menuBar()->height());
        QApplication::setActiveWindow(frame);
        started = QTest::qWaitForWindowActive(frame);
        // A real display without a window manager (Xvfb, for a screenshot)
        // may never activate the window; shown is enough there.
        if (!started && QGuiApplication::platformName() != "offscreen")
            started = QTest::qWaitForWindowExposed(frame);
        QApplication::processEvents();
    }

    AppTestEnvironment environment;
    ScriptedUserService user;
    CPraxaApp app;
    bool started = false;
    CMainFrame* frame = nullptr;
    CPraxaDoc* document = nullptr;
};

// The device point at which a view shows a world point.
inline QPointF DeviceOf(const DrawingView& view, PointD world)
{
    const PointF device =
        view.viewPort.GetMatrix().TransformPoint(PointF(static_cast<float>(world.x), static_cast<float>(-world.y)));
    return QPointF(device.x, device.y);
}

// The world point under a device point of a view.
inline PointD WorldOf(const DrawingView& view, QPointF device)
{
    PointD point(device.x(), device.y());
    view.viewPort.DeviceToWorld(point);
    return point;
}

namespace mouse
{
inline void Send(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

inline void Move(QWidget* view, QPointF at, Qt::MouseButtons held = Qt::NoButton)
{
    Send(view, QEvent::MouseMove, at, Qt::NoButton, held);
}

// Moved there, painted (the hover and snap passes), pressed and released.
inline void Click(QWidget* view, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    Move(view, at);
    view->repaint();
    Send(view, QEvent::MouseButtonPress, at, button, button);
    Send(view, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void Wheel(QWidget* view, QPointF at, QPoint angleDelta)
{
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(view, &event);
}
} // namespace mouse

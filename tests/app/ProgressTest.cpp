/*
 * Checks what the user sees while the program is busy: where the progress dialogs stand, how the
 * save dialog follows its steps, and how queued events are let through. The last two tests depend
 * on order. Events are put in the queue first, then the pumping call runs, and the results are
 * read afterwards. The refit test looks into the running work through a timer callback that copies
 * what it sees into a local record, because the calc dialog is gone once the refit returns.
 */
#include "StartedFrame.h"
#include "TwoPhotoScene.h"

#include "app/PlanView.h"
#include "app/ProcCalcDlg.h"
#include "app/SaveProcDlg.h"

#include <QProgressBar>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <optional>

TEST(ProgressTest, TheDialogStandsCentredJustBelowTheMiddleOfTheMainWindow)
{
    EXPECT_EQ(ProgressDlg::PositionFor(QSize(1920, 1080), QSize(300, 60)), QPoint(810, 570));
    // Each half is truncated by itself before they are combined: x is 500 - 150 = 350, and y is
    // 400 + 30 = 430. Halving the sum 801 + 61 in one go would give 431 instead.
    EXPECT_EQ(ProgressDlg::PositionFor(QSize(1001, 801), QSize(301, 61)), QPoint(350, 430)) << "halves truncated";
}

TEST(ProgressTest, TheSaveDialogFollowsItsStepsAndNoKeyClosesIt)
{
    StartedFrame started("save_progress");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    frame.ShowSaveProgress(4);
    SaveProcDlg* dialog = frame.SaveProgress();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Сохранение файла");
    EXPECT_EQ(dialog->Bar()->maximum(), 4);
    frame.SetSaveProgress(3);
    EXPECT_EQ(dialog->Bar()->value(), 3);
    // Escape and Return are the keys that end an ordinary Qt dialog; here neither they nor close()
    // may hide it.
    for (int key : {Qt::Key_Escape, Qt::Key_Return})
        QTest::keyClick(dialog, static_cast<Qt::Key>(key));
    dialog->close();
    EXPECT_TRUE(dialog->isVisible()) << "only the save ends it";
    EXPECT_EQ(dialog->pos(), ProgressDlg::PositionFor(frame.frameGeometry().size(), dialog->frameGeometry().size()));
    frame.CloseSaveProgress();
    EXPECT_EQ(frame.SaveProgress(), nullptr);
}

TEST(ProgressTest, APassOverTheQueueIsOneMessage)
{
    StartedFrame started("pump");
    ASSERT_TRUE(started.started);
    CMainFrame& frame = *started.frame;
    QApplication::processEvents();
    frame.PumpMessage(); // an empty queue: back at once

    // A chain of calls, each posting the next: one per pass.
    int ran = 0;
    // The function captures itself and the counter by reference, so both must outlive every call
    // still in the queue. Thirty calls are more than one PumpMessages takes, which leaves the
    // chain unfinished when it returns.
    std::function<void()> step = [&]
    {
        if (++ran < 30)
            QMetaObject::invokeMethod(&frame, step, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&frame, step, Qt::QueuedConnection);
    frame.PumpMessages();
    // Eleven links ran, one for each pass. If a pass also took the calls posted during it, the
    // whole chain of 30 would have run.
    EXPECT_EQ(ran, 11);
    // Runs the remaining 19 calls while the locals they refer to still exist.
    while (ran < 30)
        QApplication::processEvents();
}

TEST(ProgressTest, DuringARefitTheCalcDialogStandsAndClicksAndTheCloseWaitForTheEnd)
{
    StartedFrame started("refit");
    ASSERT_TRUE(started.started);
    QApplication::setQuitOnLastWindowClosed(false);
    CMainFrame& frame = *started.frame;
    CPraxaDoc& doc = *started.document;
    TwoPhotoScene scene(doc, started.environment.root);
    PlanView& plan = *PlanView::Instance();

    // A click on the plan in the mono tool, queued as the window system
    // queues it: it is refused with a message once it runs.
    doc.toolMode = 4;
    QWindow* window = frame.windowHandle();
    const QPointF local = plan.mapTo(&frame, QPointF(100, 100));
    const QPointF global = frame.mapToGlobal(local);
    // Asynchronous delivery leaves the press, the release and the close waiting in the window
    // system's queue, so they are already pending when the refit starts to pump.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
    // The refusal's OK, then the close's question about the photographs
    // loaded, whose answer lets it go on.
    started.user.ScriptAnswers({MsgAnswer::Ok, MsgAnswer::No});

    // Seen from inside the refit's first pump.
    struct During
    {
        bool shown = false;
        QPoint position, expected;
        std::size_t messages = 0;
        bool frameVisible = false;
    };
    // Stays empty if the callback never runs, which would mean that the refit did not pump at all.
    std::optional<During> during;
    QTimer::singleShot(0, &frame,
                       [&]
                       {
                           During seen;
                           if (ProcCalcDlg* dialog = frame.CalcProgress())
                           {
                               seen.shown = dialog->isVisible();
                               seen.position = dialog->pos();
                               seen.expected = ProgressDlg::PositionFor(frame.frameGeometry().size(),
                                                                        dialog->frameGeometry().size());
                           }
                           seen.messages = started.user.Messages().size();
                           seen.frameVisible = frame.isVisible();
                           during = seen;
                       });
    // The zero timer fires inside this call, as the first pump processes timers but holds back the
    // user's input.
    doc.camera.FitAllPhotos();

    ASSERT_TRUE(during.has_value());
    EXPECT_TRUE(during->shown);
    EXPECT_EQ(during->position, during->expected);
    EXPECT_EQ(during->messages, 0u) << "the click waits";
    EXPECT_TRUE(during->frameVisible) << "the close waits";
    EXPECT_EQ(frame.CalcProgress(), nullptr) << "gone after the refit";
    EXPECT_TRUE(started.user.Messages().empty());
    EXPECT_TRUE(frame.isVisible());

    QApplication::processEvents();
    QApplication::processEvents();
    // The texts come in the order of the queue: the click's refusal, then the close's question.
    EXPECT_EQ(started.user.Texts(),
              (std::vector<std::string>{"Сит.точка не может быть установленна на План.",
                                        "Сохранить изменения в документе?"}));
    EXPECT_FALSE(frame.isVisible()) << "closed once the work was done";
}

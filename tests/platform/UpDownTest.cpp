/*
 * Clicks the control's two arrow buttons and sends keys to the control itself, collecting each
 * step it signals. Six inputs give five steps, in the order sent: -1 for up, 1 for down, and none
 * for the Left key.
 */
#include "platform/UpDown.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

TEST(UpDownTest, TheUpperArrowStepsNegativeAndTheLowerPositiveByMouseAndKeys)
{
    UpDown arrows;
    std::vector<int> deltas;
    QObject::connect(&arrows, &UpDown::deltaPos, [&](int d) { deltas.push_back(d); });
    arrows.show();
    QTest::mouseClick(arrows.UpperArrow(), Qt::LeftButton);
    QTest::mouseClick(arrows.LowerArrow(), Qt::LeftButton);
    QTest::mouseClick(arrows.LowerArrow(), Qt::LeftButton);
    QTest::keyClick(&arrows, Qt::Key_Up);
    QTest::keyClick(&arrows, Qt::Key_Down);
    QTest::keyClick(&arrows, Qt::Key_Left); // not an arrow of the control
    EXPECT_EQ(deltas, (std::vector<int>{-1, 1, 1, -1, 1}));
    EXPECT_TRUE(arrows.UpperArrow()->autoRepeat());
}

/*
 * Drives a button with simulated keys and clicks inside a live dialog, then compares the size
 * hints of a wrapped and an unwrapped button with the same text.
 */
#include "platform/ImageButton.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ImageButtonTest, EnterInADialogNeverPressesItWhileAClickAndTheSpaceBarDo)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* button = new ImageButton(QString::fromUtf8("Удалить точку"), QString::fromUtf8("Удалить выделенную точку"));
    layout->addWidget(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    button->setFocus();

    // A QDialog presses its default or auto-default button on Return and Enter, so the dialog's
    // own signal is watched along with the button's: a press passed on to the dialog must not
    // close it either.
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClick(button, Qt::Key_Space);
    QTest::mouseClick(button, Qt::LeftButton);
    // One click from the space bar and one from the mouse.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(button->toolTip().toStdString(), "Удалить выделенную точку");
}

TEST(ImageButtonTest, AWrappedTextBreaksOverLinesAndAPictureStandsBesideIt)
{
    ImageButton wrapped(QString::fromUtf8("Удалить последнюю ситуац.точку"), QString());
    ImageButton plain(QString::fromUtf8("Удалить последнюю ситуац.точку"), QString());
    wrapped.SetWrapped(true);
    // Wrapping trades width for height, while text() must stay as given, with no line breaks put
    // into it.
    EXPECT_GT(wrapped.sizeHint().height(), plain.sizeHint().height());
    EXPECT_LT(wrapped.sizeHint().width(), plain.sizeHint().width());
    EXPECT_EQ(wrapped.text(), plain.text());

    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    plain.SetPicture(QIcon(picture));
    EXPECT_FALSE(plain.icon().isNull());
    // Painting either look goes through the style without trouble.
    wrapped.resize(wrapped.sizeHint());
    EXPECT_FALSE(wrapped.grab().isNull());
}

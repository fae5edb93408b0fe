/*
 * Opens a real modal message box and reads its button texts from a timer, since the call that
 * opens the box does not return until the box is closed. The second test gives the installer a
 * folder that does not exist and expects false.
 */
#include "platform/QtTranslation.h"

#include "platform/QtUserService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The test programs' application object installs the translation as the
// program's does: Qt's own message-box buttons speak Russian.
TEST(QtTranslationTest, QtsMessageBoxButtonsSpeakRussian)
{
    std::vector<std::string> texts;
    bool seen = false;
    // Reads the box once it stands, then cancels it.
    QTimer poll;
    // Runs inside the box's own event loop: a tick that finds no active box leaves it to the next
    // one, and seen stops a second reading.
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (!box || seen)
                             return;
                         seen = true;
                         for (QAbstractButton* button : box->buttons())
                             texts.push_back(button->text().toStdString());
                         box->button(QMessageBox::Cancel)->click();
                     });
    poll.start(10);
    QtUserService service;
    const MsgAnswer answer =
        service.ShowMessageBox("Сохранить изменения в документе?", "Vistrab", MsgButtons::YesNoCancel, MsgIcon::None);
    poll.stop();
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, MsgAnswer::Cancel);
    // Button order depends on the platform's style, so the texts are sorted before they are
    // compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"&Да", "&Нет", "Отмена"}));
}

TEST(QtTranslationTest, AFolderWithoutTheTranslationLeavesQtsEnglish)
{
    EXPECT_FALSE(InstallQtTranslation(*qApp, QStringLiteral("/no/such/folder")));
}

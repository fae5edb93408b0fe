/*
 * Tests the free message and file functions in three settings: with no service, with a scripted
 * one that answers from a list, and with the Qt one that opens real dialogs. A scripted service is
 * the current one for as long as it lives, so the tests without a service depend on earlier ones
 * having been destroyed. Calls that open a Qt dialog block, so the action that will close it is
 * scheduled first.
 */
#include "platform/Err.h"
#include "platform/QtUserService.h"
#include "platform/ScriptedUserService.h"
#include "platform/UserService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace
{

// Waits for the next modal dialog and hands it to the action, from inside the
// dialog's own event loop.
void WhenModalShows(std::function<void(QWidget*)> action)
{
    // The function must be able to schedule itself again after this call has returned, so it is
    // held by a shared pointer and not in a local variable.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, action]()
    {
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            // The action runs once, as nothing is scheduled after it. It has to close the dialog,
            // or the call that opened it would not return.
            action(modal);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

} // namespace

TEST(UserService, WithoutServiceNothingHappens)
{
    ASSERT_EQ(GetUserService(), nullptr);
    struct Case
    {
        MsgButtons buttons;
        MsgAnswer expected;
    };
    // Without anyone to ask, the answer is the one that changes nothing: Cancel where the box has
    // it, No for a Yes/No box, and Ok where that is the only button.
    for (const Case& c : {Case{MsgButtons::Ok, MsgAnswer::Ok}, Case{MsgButtons::OkCancel, MsgAnswer::Cancel},
                          Case{MsgButtons::YesNo, MsgAnswer::No}, Case{MsgButtons::YesNoCancel, MsgAnswer::Cancel},
                          Case{MsgButtons::RetryCancel, MsgAnswer::Cancel}})
        EXPECT_EQ(ShowMessage("text", "caption", c.buttons), c.expected);
    EXPECT_FALSE(AskOpenFile({}).has_value());
    EXPECT_TRUE(AskOpenFiles({}).empty());
    EXPECT_FALSE(AskSaveFile({}).has_value());
}

TEST(UserService, ScriptedServiceRecordsAndAnswersInOrder)
{
    {
        // Creating the service makes it the current one, and the end of this block takes it away
        // again, which the last check of the test relies on.
        ScriptedUserService user;
        EXPECT_EQ(GetUserService(), &user);
        user.ScriptAnswers({MsgAnswer::Yes});
        user.ScriptFile("/tmp/a.tri");
        user.ScriptCancel();
        user.ScriptFiles({{"/p/1.jpg", "/p/2.jpg"}});

        EXPECT_EQ(
            ShowMessage("Сохранить изменения в документе?", "Vistrab", MsgButtons::YesNoCancel, MsgIcon::Question),
            MsgAnswer::Yes);
        // The script ran out: closed without a choice.
        EXPECT_EQ(ShowMessage("second", "Vistrab", MsgButtons::YesNoCancel), MsgAnswer::Cancel);
        // The scripted results are used in order: the save dialog gets the path, the next one the
        // cancel, the third the two pictures, and the fourth finds nothing left and comes back
        // empty.
        EXPECT_EQ(AskSaveFile({"Сохранение файла", "*.tri", "tri", "", ""}), std::optional<std::string>("/tmp/a.tri"));
        EXPECT_FALSE(AskOpenFile({"Укажите файл", "*.tri", "tri", "", ""}).has_value());
        EXPECT_EQ(AskOpenFiles({}), (std::vector<std::string>{"/p/1.jpg", "/p/2.jpg"}));
        EXPECT_TRUE(AskOpenFiles({}).empty());

        ASSERT_EQ(user.Messages().size(), 2u);
        EXPECT_EQ(user.Messages()[0].caption, "Vistrab");
        EXPECT_EQ(user.Messages()[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(user.Messages()[0].icon, MsgIcon::Question);
        EXPECT_EQ(user.Messages()[1].answer, MsgAnswer::Cancel);
        EXPECT_EQ(user.Texts(), (std::vector<std::string>{"Сохранить изменения в документе?", "second"}));
        // Cancelled and unscripted dialogs are recorded too, so all four calls count.
        ASSERT_EQ(user.Dialogs().size(), 4u);
        EXPECT_EQ(user.Dialogs()[0].kind, ScriptedUserService::DialogKind::Save);
        EXPECT_EQ(user.Dialogs()[0].request.title, "Сохранение файла");
        EXPECT_EQ(user.Dialogs()[1].request.defaultExtension, "tri");
    }
    EXPECT_EQ(GetUserService(), nullptr);
}

TEST(UserService, RunCommandShowsWhatTheCommandThrew)
{
    ScriptedUserService user;
    // A command that returns gives true and shows nothing; the four that throw give false and one
    // message each. The thrown 42 is no standard exception, yet it must be caught and given some
    // text as well.
    EXPECT_TRUE(RunCommand([] {}));
    EXPECT_FALSE(RunCommand([] { throw Err("Failed OpenStream"); }));
    EXPECT_FALSE(RunCommand([] { throw std::bad_alloc(); }));
    EXPECT_FALSE(RunCommand([] { throw std::runtime_error("disk"); }));
    EXPECT_FALSE(RunCommand([] { throw 42; }));

    ASSERT_EQ(user.Messages().size(), 4u);
    EXPECT_EQ(user.Messages()[0].text, "Failed OpenStream");
    EXPECT_EQ(user.Messages()[0].caption, "Vistrab");
    EXPECT_EQ(user.Messages()[0].buttons, MsgButtons::Ok);
    for (const auto& message : user.Messages())
        EXPECT_FALSE(message.text.empty());
}

TEST(UserService, RunCommandWithoutServiceStillSwallowsTheFailure)
{
    // With nobody to show the message to, the exception must still not leave RunCommand.
    ASSERT_EQ(GetUserService(), nullptr);
    EXPECT_FALSE(RunCommand([] { throw Err("x"); }));
}

TEST(QtUserService, FiltersBecomeQtNameFilters)
{
    struct Case
    {
        const char* given;
        const char* expected;
    };
    // Descriptions and patterns alternate between the bars. A bracketed part of the description is
    // replaced by the patterns, semicolons become spaces, and a lower-case copy is added only
    // where it differs: *.JPG gains *.jpg, while *.txt stays single. Several filters are joined
    // with two semicolons.
    const Case cases[] = {
        {"*.tri", "*.tri (*.tri)"},
        {"JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG||", "JPEG (*.JPG *.JPEG *.jpg *.jpeg)"},
        {"GIF|*.GIF|PNG (*.PNG)|*.PNG|", "GIF (*.GIF *.gif);;PNG (*.PNG *.png)"},
        {"*.txt|*.txt||", "*.txt (*.txt)"},
        {"", "* (*)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(c.given), c.expected) << c.given;
}

TEST(QtUserService, MessageBoxAnswersWithTheButtonPressed)
{
    QtUserService service;
    QString seenTitle;
    QString seenText;
    // Capturing by reference works because the test waits in ShowMessageBox, with its variables
    // alive, while the action runs.
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seenTitle = box->windowTitle();
            seenText = box->text();
            box->button(QMessageBox::No)->click();
        });
    EXPECT_EQ(service.ShowMessageBox("Сохранить изменения в документе?", "Vistrab", MsgButtons::YesNoCancel,
                                     MsgIcon::Question),
              MsgAnswer::No);
    EXPECT_EQ(seenTitle.toStdString(), "Vistrab");
    EXPECT_EQ(seenText.toStdString(), "Сохранить изменения в документе?");

    // Closing with Escape is the nothing-happens answer.
    WhenModalShows([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->reject(); });
    // No button was pressed here, so the answer comes from the rejected box.
    EXPECT_EQ(service.ShowMessageBox("?", "Vistrab", MsgButtons::YesNoCancel, MsgIcon::Question), MsgAnswer::Cancel);
}

TEST(QtUserService, SaveDialogAddsTheDefaultExtension)
{
    // A new, empty folder holds no plan.tri, so the dialog has no reason to ask about overwriting.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtUserService service;
    WhenModalShows(
        [](QWidget* modal)
        {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Only the bare name is typed; the extension in the result must come from the
            // request's default, and the folder from its starting folder.
            dialog->findChild<QLineEdit*>()->setText(QStringLiteral("plan"));
            // QFileDialog keeps accept protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    const auto path = service.AskSaveFile({"Сохранение файла", "*.tri", "tri", folder.path().toStdString(), ""});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, QDir(folder.path()).filePath(QStringLiteral("plan.tri")).toStdString());

    // A rejected dialog must give no path at all, not an empty one.
    WhenModalShows([](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); });
    EXPECT_FALSE(service.AskOpenFile({"Укажите файл", "*.tri", "tri", folder.path().toStdString(), ""}).has_value());
}

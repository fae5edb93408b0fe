/*
 * Sends an event to a receiver whose handler throws and checks that the application object catches
 * the exception, shows its text through the user service and reports the event as unhandled.
 */
#include "platform/GuardedApplication.h"

#include "platform/Err.h"
#include "platform/ScriptedUserService.h"

#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

namespace
{

// A receiver whose handler fails the way a command does.
class FailingReceiver : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw Err("Failed OpenStream");
        return QObject::event(e);
    }
};

} // namespace

TEST(GuardedApplication, AFailingHandlerIsShownAndTheEventAbandoned)
{
    // The catching is done by the application object, so the test means nothing under a plain
    // QCoreApplication.
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    ScriptedUserService service;
    FailingReceiver receiver;
    QEvent event(QEvent::User);

    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));

    ASSERT_EQ(service.Messages().size(), 1u);
    EXPECT_EQ(service.Messages()[0].text, "Failed OpenStream");
    EXPECT_EQ(service.Messages()[0].caption, "Vistrab");
}

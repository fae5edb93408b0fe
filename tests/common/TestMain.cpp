// Test entry shared by every layer's test program: the program's Qt
// application object exists for the whole run (fonts, pictures and widgets
// need it), on the offscreen platform unless the environment says otherwise.
#include "platform/GuardedApplication.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

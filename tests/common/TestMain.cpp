// Test entry shared by every layer's test program: the program's Qt
// application object exists for the whole run (fonts, pictures and widgets
// need it), on the offscreen platform unless the environment says otherwise,
// and the shape kinds of the linked folders are registered, as main does.
#include "platform/GuardedApplication.h"
#if defined(VISTRAB_TESTS_PROGRAM_KINDS)
#include "app/ProgramKinds.h"
#endif
#if defined(VISTRAB_TESTS_MODEL_KINDS)
#include "model/ModelKinds.h"
#endif
#if defined(VISTRAB_TESTS_PLAN_KINDS)
#include "plan/PlanKinds.h"
#endif
#if defined(VISTRAB_TESTS_CRATER_KINDS)
#include "crater/CraterKinds.h"
#endif
#include <gtest/gtest.h>

namespace
{
void RegisterLinkedKinds()
{
#if defined(VISTRAB_TESTS_PROGRAM_KINDS)
    RegisterProgramKinds();
#endif
#if defined(VISTRAB_TESTS_MODEL_KINDS)
    RegisterModelKinds();
#endif
#if defined(VISTRAB_TESTS_PLAN_KINDS)
    RegisterPlanKinds();
#endif
#if defined(VISTRAB_TESTS_CRATER_KINDS)
    RegisterCraterKinds();
#endif
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    GuardedApplication app(argc, argv);
    RegisterLinkedKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

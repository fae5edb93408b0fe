#include "common/RecordingShell.h"

#include <gtest/gtest.h>

TEST(ShellServiceTest, WithoutShellEveryCallIsANoOpWithFrameDefaults)
{
    RegisterShell(nullptr);
    ShellService& shell = Shell();
    shell.RedrawAllViews();
    shell.SetToolMode(15);
    shell.SetPhoto(ShellView::Left, nullptr);
    EXPECT_EQ(shell.ToolMode(), 0);
    EXPECT_TRUE(shell.EditAllowed());
    EXPECT_TRUE(shell.RedrawGate());
    EXPECT_EQ(shell.ViewManag(ShellView::Left), nullptr);
    EXPECT_EQ(shell.CurrentPlan(), nullptr);
    EXPECT_EQ(shell.GetSelectedNode(), SelectedNode{});
    EXPECT_TRUE(shell.CloseTools(false));
}

TEST(ShellServiceTest, RegisteredShellReceivesCallsUntilItUnregisters)
{
    {
        RecordingShell rec;
        Shell().RedrawView(ShellView::Plan);
        Shell().SetToolMode(3);
        EXPECT_EQ(rec.Count("RedrawView Plan"), 1);
        EXPECT_EQ(Shell().ToolMode(), 3);
    }
    // Back to the do-nothing shell, not a dangling pointer.
    EXPECT_EQ(Shell().ToolMode(), 0);
}

#include "common/RecordingShell.h"

#include <gtest/gtest.h>

// The windows' calls are the shell's, the state the views show is the
// document's: each service answers as a program without its implementer would.
TEST(ShellServiceTest, WithoutShellEveryCallIsANoOpWithFrameDefaults)
{
    RegisterShell(nullptr);
    RegisterDocument(nullptr);
    ShellService& shell = Shell();
    DocumentService& document = Document();
    shell.RedrawAllViews();
    document.SetToolMode(15);
    document.SetPhoto(ShellView::Left, nullptr);
    EXPECT_EQ(document.ToolMode(), 0);
    EXPECT_TRUE(document.EditAllowed());
    EXPECT_TRUE(shell.RedrawGate());
    EXPECT_EQ(document.ViewManag(ShellView::Left), nullptr);
    EXPECT_EQ(document.CurrentPlan(), nullptr);
    EXPECT_EQ(document.GetSelectedNode(), SelectedNode{});
    EXPECT_TRUE(shell.CloseTools(false));
}

TEST(ShellServiceTest, RegisteredShellReceivesCallsUntilItUnregisters)
{
    {
        RecordingShell rec;
        Shell().RedrawView(ShellView::Plan);
        Document().SetToolMode(3);
        EXPECT_EQ(rec.Count("RedrawView Plan"), 1);
        EXPECT_EQ(Document().ToolMode(), 3);
    }
    // Back to the do-nothing services, not dangling pointers.
    EXPECT_EQ(Document().ToolMode(), 0);
    EXPECT_TRUE(Shell().RedrawGate());
}

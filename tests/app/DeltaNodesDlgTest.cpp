/*
 * Drives the residuals dialog without a real main window: a shell and a scripted pair are created
 * before the dialog, which reads its residuals from the pair. The tests look the controls up by
 * object name, compare the shown texts, and watch the shell's record of calls when keys are
 * pressed.
 */
#include "app/DeltaNodesDlg.h"

#include "ScriptedPair.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
std::vector<std::pair<std::string, std::string>> Rows(const QTreeWidget* list)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back({list->topLevelItem(i)->text(0).toStdString(), list->topLevelItem(i)->text(1).toStdString()});
    return rows;
}
}

TEST(DeltaNodesDlgTest, ListsTheResidualsAndTheirSum)
{
    DialogShell shell;
    ScriptedPair pair;
    pair.residuals = {0.0012, -0.0030, 0.0005};
    DeltaNodesDlg dialog(nullptr, &pair);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Delta узлов");
    auto* list = dialog.findChild<QTreeWidget*>("10421");
    auto* total = dialog.findChild<QLabel*>("10342");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(total, nullptr);

    // Rows count from 1 and show three decimals, so 0.0012 reads 0.001 and 0.0005 reads 0.001. The
    // total adds magnitudes: 0.0012 + 0.0030 + 0.0005 = 0.0047, where a signed sum would be
    // -0.0013.
    const std::vector<std::pair<std::string, std::string>> expected = {{"1", "0.001"}, {"2", "-0.003"}, {"3", "0.001"}};
    EXPECT_EQ(Rows(list), expected);
    EXPECT_EQ(total->text().toStdString(), "Суммарная погрешность\n0.0047");
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "№");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "delt");

    // A refill after a drag replaces the rows.
    pair.residuals.clear();
    dialog.FillList();
    EXPECT_TRUE(Rows(list).empty());
    EXPECT_EQ(total->text().toStdString(), "Суммарная погрешность\n0.0000");
}

TEST(DeltaNodesDlgTest, EscapeKeepsTheDialogOpenAndEnterGoesToTheView)
{
    DialogShell shell;
    ScriptedPair pair;
    DeltaNodesDlg dialog(nullptr, &pair);
    dialog.show();
    PressKey(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    PressKey(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(shell.Count("FocusActiveView"), 1);
}

#pragma once

#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;

// The main menu and the toolbar as the system defines them: one action per
// command id (object name = the id), shared by the menu item and the toolbar
// button of the same command. What a command does is the frame's business.
class MainCommands
{
public:
    // The string resource of a command: "status prompt\ntooltip"; the tooltip
    // is also the button's label.
    struct Prompt
    {
        std::string statusTip;
        std::string toolTip;
    };
    static Prompt PromptOf(int commandId);

    // Fills the menu bar with its pop-ups and makes the actions, kept in
    // `actions` by id. Returns the second pop-up ("Вид"), the views' context menu.
    static QMenu* BuildMenu(QMenuBar& menuBar, std::map<int, QAction*>& actions);
    // The toolbar's buttons, left to right, with their separators; the actions
    // are those of the menu.
    static void BuildToolbar(QToolBar& toolbar, const std::map<int, QAction*>& actions);

    // Ids of the recent-file commands: 57616 .. 57635, four of them in use.
    static constexpr int kFirstRecentFile = 57616;
    static constexpr int kLastRecentFile = 57635;
};

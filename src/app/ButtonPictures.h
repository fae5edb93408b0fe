#pragma once

#include <vector>

class QIcon;

// The program's pictures, all drawn by us and built into the program: the
// panels' buttons by their bitmap or icon number (SVG under res/, the two
// turning pictures as XPM), the toolbar's buttons by their command id
// (res/toolbar/) and the program's icon (res/128.svg). An empty icon for a
// number that has none.
QIcon ButtonPicture(int number);
QIcon ToolbarPicture(int commandId);
QIcon ProgramIcon();

// The numbers ButtonPicture draws and the commands ToolbarPicture draws, in
// ascending order.
std::vector<int> ButtonPictureNumbers();
std::vector<int> ToolbarPictureCommands();

#pragma once

// Which of the frame's three views a call is about.
enum class ShellView
{
    None,
    Left,  // Bmp1View, the left photograph
    Right, // Bmp2View, the right photograph
    Plan,  // PlanView
};

#pragma once

// The line-construction panel as the line tools reach it: while it is open,
// the tools enable and disable its offset and radius controls and mode radios
// after each step, the parallel previews show their offset in it and the
// fillet its radius. The panel (a
// dialog of the application) implements this and registers itself while it
// is open; with none registered the tools' calls do nothing.
enum class LinePanelControl
{
    OffsetField,
    OffsetOk,
    ParallelRadio,      // "Параллельная линия или кривая"
    PerpendicularRadio, // "Перпендикулярная линия"
    StretchRadio,       // "Растянуть линию"
    RadiusField,        // the fillet radius
    RadiusOk,
};

class LinePanel
{
public:
    virtual ~LinePanel() = default;

    virtual void EnableControl(LinePanelControl control, bool enabled) = 0;
    // The signed offset of the parallel under the mouse, as it reads with
    // three decimals; the panel stores it and shows it in its offset field.
    virtual void ShowOffset(double offset) = 0;
    // The fillet radius the cursor gives, or the one a click took, as it
    // reads with three decimals; the panel shows it in its radius field.
    virtual void ShowRadius(double radius) = 0;

    // The open panel, or null.
    static LinePanel* Open();
    // The panel registers itself when it opens and null when it closes.
    static void Register(LinePanel* panel);
};

// The calls of the tools: nothing while the panel is closed.
void EnableLinePanel(LinePanelControl control, bool enabled);
void ShowOffsetInPanel(double offset);
void ShowRadiusInPanel(double radius);

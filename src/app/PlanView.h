#pragma once

#include "app/DrawingView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ManagPlan;
class Shape;
class ShapeList;

// The plan view: shows the plan of the document that the document makes
// current, plan 1 at start. The seven plans (the summary plan at index 0, the
// plans of measuring objects 1 to 6 at indexes 1 to 6) are the document's; the
// view reaches them and keeps none of its own. A left click is handed by
// toolMode to the shown plan's edit mode; a finished figure records an undo
// step and the same tool starts again at once. While the view is active and
// focused it frames itself and shows the mouse's world coordinates right of
// the plan tool strip.
class PlanView : public DrawingView
{
    Q_OBJECT
public:
    static constexpr int kPlanCount = 7;
    // The steady clock of the placement guard, in milliseconds; a test gives its own.
    using Clock = std::function<std::int64_t()>;

    PlanView(CPraxaDoc& document, QWidget* parent = nullptr);
    ~PlanView() override;

    // The process-wide view, null while none exists.
    static PlanView* Instance();

    // ---- the plan shown ----
    // The document's choice of the plan shown (SetCurrentPlan): the plan at that
    // index (0 .. 6) becomes current and the view redraws; another is refused.
    void SelectPlan(int index);
    void SetCurrentPlan(int index) { SelectPlan(index); }
    int CurrentPlanIndex() const;
    ManagPlan* CurrentPlan() const;
    bool IsSummaryPlan() const;
    ShapeList* CurrentNodes() const;
    ShapeList* CurrentFigures() const;

    // Fits the transform to the plan shown, right of the plan tool strip, and
    // redraws; an empty plan leaves the transform as it was.
    void FitToPlan();
    // The measuring triangle on plans 1 to 6; the triangle of the plan shown
    // re-placed from the current sides.
    void EnsureOrientirs();
    void ResetOrientir();

    // ---- services on the plan shown ----
    // The plan's undo and redo (a tool running is closed first), then redraw.
    void Undo();
    void Redo();
    void ShowCoordinates(bool withCoordinates);
    // Ends the tool of the plan shown when it is creating a shape; redraw.
    void CancelTool();
    // The colour of the line (toolMode 1), filled area (11) or spline (27)
    // being created; nothing in other tools.
    void SetNewShapeColor(int red, int green, int blue);
    // The area colour of the line panel: only a filled area being created
    // (toolMode 11) takes it, never the line being drawn.
    void SetNewAreaColor(int red, int green, int blue);
    // toolMode 19 and a crater started on the plan shown.
    void StartCrater();
    // A text label started on the plan shown; the answer of its dialog.
    bool StartText();
    // "Закончить сплайн": the spline being created (toolMode 27) is finished,
    // numbered, recorded as an undo step and the next one started; redraw.
    void FinishSpline();
    // A picture fragment or a car to place with the next click (toolMode 10):
    // it becomes the shape the plan shown creates, and the view takes the
    // focus. Anything else is dropped.
    void StartFragmentPlacement(std::unique_ptr<Shape> shape);
    // "Экспорт в DXF": the file asked for, then the plan shown written to
    // it as a DXF drawing, as the view shows it (on the summary plan the
    // merged lists); a cancelled choice writes nothing.
    void ExportDxf();
    // The plan shown written to the path; false, with the message shown,
    // when the file could not be written.
    bool ExportDxf(const std::string& path);
    // A point typed into the line dialog: only while a line is being created
    // (toolMode 1); a line that it completes is finished as a clicked one is,
    // with its undo step, and followed by a new one.
    void AddLinePointAt(PointD pointWorld);
    // A figure that a panel's typed value completed: finished as a clicked
    // one is (its undo step, the same tool again); redraw in any case.
    void RestartIfComplete();
    // The shapes of the plan shown are deleted (the main window closes).
    void ShutDown();

    // Set at start-up: the first paint fits the plan first.
    bool bFitOnFirstPaint = false;
    // The plan has been fitted once; from then on every resize refits it.
    bool bFitDone = false;
    bool bPrintMode = false;
    // The placement guard (toolMode 10): a fragment or car is placed only by a
    // click a second or more after the view gained the focus.
    std::int64_t focusTime = 0; // milliseconds of `clock`
    bool bNeedFocusTime = true;
    bool bPlacementArmed = true;
    Clock clock;
    // World coordinates of the mouse, shown in the readout.
    double cursorX = 0.0;
    double cursorY = 0.0;

    // The document's seven plans, index 0 the summary plan (a ManagPlanSum).
    std::array<std::unique_ptr<ManagPlan>, kPlanCount>& plans;

    // The readout text " X x\n Y y" with the project's decimals.
    std::string ReadoutText() const;

protected:
    void PaintSurface(Graphics& g) override;
    void OnLeftClick() override;
    void OnMouseMoved(PointD pointDevice) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Every event addressed to the view passes the placement guard first.
    bool event(QEvent* event) override;

private:
    // Width of the plan tool strip's window, which covers the view's left edge.
    int StripWidth() const;
    void HandClickOn();
    // The finished figure's undo step and the same tool started anew.
    void Restart(int tool);
    // The dialog of a new text label: OK starts placing it, Cancel ends the tool.
    bool EditTextWithDialog(Shape* text);
};

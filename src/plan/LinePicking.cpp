/*
 * Searches the current figures in list order and stops at the first line that answers. The Find
 * functions run each candidate's own pick test, while the GetPicked ones only read the mark such a
 * test left, so a Find call has to come first. Without a current figure list they return null.
 */
#include "plan/LinePicking.h"

#include "model/DocumentService.h"
#include "model/ShapeList.h"
#include "model/ShellService.h"
#include "plan/Sline.h"
#include "plan/Spline.h"

Sline* FindSlineAt(Graphics& g, ViewPort& vp)
{
    if (ShapeList* figures = Document().CurrentFigures())
        for (Shape* s : *figures)
            if (auto* line = dynamic_cast<Sline*>(s); line && line->PickAt(g, vp))
                return line;
    return nullptr;
}

Spline* FindSplineAt(Graphics& g, ViewPort& vp)
{
    if (ShapeList* figures = Document().CurrentFigures())
        for (Shape* s : *figures)
            if (auto* spline = dynamic_cast<Spline*>(s); spline && spline->PickAt(g, vp))
                return spline;
    return nullptr;
}

Shape* FindLineAt(Graphics& g, ViewPort& vp)
{
    if (ShapeList* figures = Document().CurrentFigures())
        for (Shape* s : *figures)
        {
            // The width is checked before PickAt runs, so a band is neither marked nor drawn by
            // this search; FindSlineAt, in contrast, takes bands as well.
            if (auto* line = dynamic_cast<Sline*>(s); line && line->wdt == -1.0 && line->PickAt(g, vp))
                return line;
            if (auto* spline = dynamic_cast<Spline*>(s); spline && spline->PickAt(g, vp))
                return spline;
        }
    return nullptr;
}

Sline* GetPickedSline()
{
    if (ShapeList* figures = Document().CurrentFigures())
        for (Shape* s : *figures)
            if (auto* line = dynamic_cast<Sline*>(s); line && line->GetPicked())
                return line;
    return nullptr;
}

Shape* GetPickedLine()
{
    if (ShapeList* figures = Document().CurrentFigures())
        for (Shape* s : *figures)
        {
            // Filters as FindLineAt does, so a band that FindSlineAt marked is not returned here.
            if (auto* line = dynamic_cast<Sline*>(s); line && line->wdt == -1.0 && line->GetPicked())
                return line;
            if (auto* spline = dynamic_cast<Spline*>(s); spline && spline->GetPicked())
                return spline;
        }
    return nullptr;
}

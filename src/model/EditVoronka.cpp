/*
 * Filters hover and clicks by IsCrater, so other shapes in the list get neither event from this
 * mode.
 */
#include "model/EditVoronka.h"

#include "model/Shape.h"
#include "model/ShapeList.h"

void EditVoronka::Hover(Graphics& g, ViewPort& vp)
{
    for (Shape* s : *list)
        if (s->IsCrater())
            s->HitTest(g, vp);
}

void EditVoronka::OnClick(ViewPort& vp)
{
    for (Shape* s : *list)
        if (s->IsCrater())
            s->OnEditClick(vp);
}

/*
 * Passes hover and clicks to each shape in the list without stopping at a hit, so several shapes
 * may react to one event; finishing also reaches the managers of both photograph views.
 */
#include "model/EditShape.h"

#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/Shape.h"
#include "model/ShapeList.h"

void EditShape::Hover(Graphics& g, ViewPort& vp)
{
    for (Shape* s : *list)
        s->HitTest(g, vp);
}

void EditShape::OnClick(ViewPort& vp)
{
    for (Shape* s : *list)
        s->OnEditClick(vp);
}

void EditShape::Finish()
{
    for (Shape* s : *list)
        s->CancelEdit();
    for (ShellView v : {ShellView::Left, ShellView::Right})
        if (Manag* m = Document().ViewManag(v))
            m->ShowResiduals(false);
}

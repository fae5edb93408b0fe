/*
 * Decides which shape the cursor picks and what a delete request removes. Hover runs hit tests in
 * passes of falling priority and leaves its choice in the shapes' hovered flags; DeleteSelected
 * later reads those flags, so a hover has to come first. Nodes are not simply erased: a pair or
 * mono node is taken out of the photographs' managers and its plan node goes with it, which works
 * on whatever the photograph views show at that moment. DeleteSelected therefore switches the
 * photographs before it deletes a pair.
 */
#include "model/EditShapePlan.h"

#include "model/BmpRect.h"
#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/ShapeList.h"
#include "model/ShellService.h"
#include "model/TsNode.h"

#include <memory>

namespace
{

// With any other tool value only the first pass of Hover runs, and DeleteSelected leaves the node
// list alone.
constexpr int kToolMove = 15;
constexpr int kToolDelete = 16;

template <class T>
bool Is(const Shape* s)
{
    return dynamic_cast<const T*>(s) != nullptr;
}

bool IsPhotoView(ShellView v) { return v == ShellView::Left || v == ShellView::Right; }

// Deletes the stereo pair of number n from the two photographs shown and the
// plan node derived from it.
void DeletePair(int n)
{
    ShellService& shell = Shell();
    DocumentService& document = Document();
    Manag* left = document.ViewManag(ShellView::Left);
    Manag* right = document.ViewManag(ShellView::Right);
    // The photographs hand the taken-out nodes over; they are freed once the
    // plan node derived from them is gone.
    std::unique_ptr<MapNode> leftNode, rightNode;
    // Each side is asked for number n with the other side's main list as partner, because the same
    // number can also occur in pairs with other photographs. Nothing is taken out unless both
    // views show a manager.
    if (left && right)
    {
        leftNode.reset(left->DeleteMapNode(&right->MainList(), n));
        rightNode.reset(right->DeleteMapNode(&left->MainList(), n));
    }
    if (leftNode && rightNode)
        document.DeleteStereoNode(*leftNode);
    shell.RedrawAllViews();
}

// Deletes the mono node of that number from the manager a photograph view
// shows, and its plan node.
void DeleteMono(ShellView view, int number)
{
    ShellService& shell = Shell();
    DocumentService& document = Document();
    if (Manag* m = document.ViewManag(view))
    {
        // A null result means no mono node has this number, and the plan is left alone. Otherwise
        // the node lives to the end of this statement, long enough for DeleteMonoNode to find the
        // plan node by it.
        if (std::unique_ptr<MapNode> node{m->DeleteMapNodeMono(number)})
            document.DeleteMonoNode(*node);
    }
    shell.RedrawView(view);
}

} // namespace

void EditShapePlan::Hover(Graphics& g, ViewPort& vp)
{
    DocumentService& document = Document();
    if (!document.EditAllowed())
        return;
    const int mode = document.ToolMode();
    const bool deleting = mode == kToolDelete;
    const bool moving = mode == kToolMove;

    if (deleting && nodes)
    {
        for (Shape* s : *nodes)
        {
            if (Is<Orientir>(s) || Is<TsNode>(s))
                continue;
            // A node under the cursor ends the hover, so it wins over any figure lying at the same
            // place.
            if (s->HitTest(g, vp))
                return;
        }
    }

    // Within one pass the list order decides. The filter runs before HitTest, so a rejected shape
    // is not hit-tested in that pass.
    auto firstHit = [&](auto accept) -> Shape*
    {
        for (Shape* s : *list)
            if (accept(s) && s->HitTest(g, vp))
                return s;
        return nullptr;
    };

    // Lines, dimensions, texts and cars win over craters and arcs, which win
    // over pictures.
    Shape* picked =
        firstHit([](Shape* s)
                 { return !Is<Orientir>(s) && !Is<TsNode>(s) && !s->IsCrater() && !Is<BmpRect>(s) && !s->IsArc(); });
    if (!picked && deleting)
        picked = firstHit([](Shape* s) { return s->IsCrater() || s->IsArc(); });
    if (!picked && moving)
        picked = firstHit([](Shape* s) { return s->IsArc(); });
    if (!picked && (deleting || moving))
        picked = firstHit([](Shape* s) { return Is<BmpRect>(s); });
    if (!picked && deleting)
        picked = firstHit([](Shape* s) { return s->IsFilledArea(); });

    // The passes stop at the first hit and may have tested other shapes before, so the flags are
    // set afresh: true for the picked shape, false for the rest of the list.
    if (picked)
        for (Shape* s : *list)
            s->hovered = s == picked;
}

void EditShapePlan::OnClick(ViewPort& vp)
{
    for (Shape* s : *list)
    {
        if (Is<Orientir>(s) || Is<MapNode>(s) || s->IsCrater())
            continue;
        s->OnEditClick(vp);
    }
}

bool EditShapePlan::DeleteSelected()
{
    ShellService& shell = Shell();
    DocumentService& document = Document();
    if (document.ToolMode() == kToolDelete && nodes)
    {
        for (Shape* s : *nodes)
        {
            auto* node = dynamic_cast<MapNode*>(s);
            if (!node || !s->hovered || Is<TsNode>(s))
                continue;
            if (auto* mono = dynamic_cast<MapNodeMono*>(node))
            {
                PhotoSet* set = PhotoSet::Instance();
                // The mono node's photograph has to be on show first, since DeleteMono works on
                // the manager of the view that ShowPhoto returns.
                const ShellView view = set ? set->ShowPhoto(mono->managNumber) : ShellView::None;
                if (IsPhotoView(view))
                {
                    DeleteMono(view, mono->number);
                    return true;
                }
            }
            // DeletePair reads the managers from the two photograph views, so the node's own pair
            // is brought up before it.
            if (PhotoSet* set = PhotoSet::Instance())
                set->ShowPhotoPair(node->page1, node->page2);
            DeletePair(node->number);
            // Returning at once keeps the loop from going on over a node list that the deletion
            // may have changed.
            return true;
        }
    }

    for (auto it = list->begin(); it != list->end(); ++it)
    {
        Shape* s = *it;
        if (Is<Orientir>(s) || !s->hovered)
            continue;
        const ShellView active = shell.ActiveView();
        if (auto* mono = dynamic_cast<MapNodeMono*>(s))
        {
            if (IsPhotoView(active))
            {
                DeleteMono(active, mono->number);
                return true;
            }
            continue;
        }
        if (auto* node = dynamic_cast<MapNode*>(s))
        {
            if (IsPhotoView(active))
            {
                // The active photograph's number is paired with the node's partner; -1 stands in
                // when the view shows no manager.
                Manag* shown = document.ViewManag(active);
                if (PhotoSet* set = PhotoSet::Instance())
                    set->ShowPhotoPair(shown ? shown->photoNumber : -1, node->partnerPhoto);
                DeletePair(node->number);
                return true;
            }
            if (active == ShellView::Plan)
            {
                list->EraseNode(it);
                return true;
            }
            continue;
        }
        // Taken out, not deleted: the crater wizard and the summary plan's
        // copies may still refer to it.
        list->EraseNode(it);
        return true;
    }
    return false;
}

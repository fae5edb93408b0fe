#pragma once

// Shared by the node and measuring-triangle tests: a shell that also answers
// the node selection, the plan node and the dialogs the nodes call; a project
// record of their own for each test; and a small canvas to paint on and probe.
#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "model/MapNode.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"

#include <QImage>

#include <functional>
#include <optional>
#include <vector>

class NodeShell : public RecordingShell
{
public:
    std::vector<SelectedNode> selectionRecords; // {number, partner photo, own photo, marker}
    std::function<MapNode*(const MapNode&)> planNodeOf;
    bool deltaNodesOpen = false;

    std::optional<SelectedNode> FindNodeSelection(int number) const override
    {
        for (const SelectedNode& record : selectionRecords)
            if (record.number == number)
                return record;
        return std::nullopt;
    }
    void AddNodeSelection(int number, int partnerPhoto, int ownPhoto) override
    {
        RecordingShell::AddNodeSelection(number, partnerPhoto, ownPhoto);
        if (!ctrlHeld)
            selectionRecords.clear();
        selectionRecords.push_back(SelectedNode{number, partnerPhoto, ownPhoto, -2});
    }
    MapNode* FindPlanNode(const MapNode& node) const override { return planNodeOf ? planNodeOf(node) : nullptr; }
    void OnTrianglePlaced() override { calls.push_back("OnTrianglePlaced"); }
    bool DeltaNodesDlgOpen() const override { return deltaNodesOpen; }
    void ToggleDeltaNodesDlg() override
    {
        deltaNodesOpen = !deltaNodesOpen;
        calls.push_back("ToggleDeltaNodesDlg");
    }
    void RefreshDeltaNodesDlg() override { calls.push_back("RefreshDeltaNodesDlg"); }
};

// A view of 200 x 200 device pixels whose world origin is its bottom-left
// corner at one world unit per pixel, painted on black.
struct Canvas
{
    Canvas() : image(200, 200, QImage::Format_ARGB32)
    {
        image.fill(0xFF000000u);
        view.InitMatrix();
        view.Resize(200, 200);
    }

    // World (x, y) lands on device (x, 200 - y) until the view is zoomed.
    void MouseAtDevice(double x, double y) { view.SetMousePoint(PointD(x, y)); }

    template <class PaintCalls>
    void Paint(PaintCalls paint)
    {
        Graphics g(&image);
        paint(g);
    }

    // Pixels of exactly this ARGB colour in the device rectangle [x0, x1] x [y0, y1].
    int Count(unsigned argb, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += image.pixel(x, y) == argb ? 1 : 0;
        return n;
    }
    // The largest green component in the rectangle (text is smoothed).
    int MaxGreen(int x0, int y0, int x1, int y1) const
    {
        int best = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                best = std::max(best, int((image.pixel(x, y) >> 8) & 0xFFu));
        return best;
    }

    QImage image;
    ViewPort view;
};

#pragma once

// A selected node: number, the two photo numbers of a stereo node and the
// photo number of a mono node; -2 in a field means none. The document keeps
// the one selected and the ordered list of them (NodeSelection).
struct SelectedNode
{
    int number = -2;
    int page1 = -2;
    int page2 = -2;
    int page3 = -2;

    bool operator==(const SelectedNode&) const = default;
};

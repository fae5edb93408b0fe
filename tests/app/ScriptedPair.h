#pragma once

// A displayed pair for the dialogs' tests: residuals set by the test, or
// following the candidate poses chosen when a table of them is given; counts
// the refits. And a shell that records the tool dialogs' calls.
#include "common/RecordingShell.h"
#include "photogrammetry/DisplayedPair.h"
#include "photogrammetry/VerticalSearch.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class ScriptedPair : public DisplayedPair
{
public:
    CameraModel* camera = nullptr;
    std::vector<double> residuals;
    int pairCount = -1; // -1: as many as residuals
    bool withTriangles = true;
    int refits = 0;
    int counts[2] = {2, 2};
    int chosen[2] = {0, 0};
    std::map<std::pair<int, int>, std::vector<double>> byChoice;

    CameraModel* Camera() override { return camera; }
    void RecomputeWithRefit() override
    {
        ++refits;
        if (!byChoice.empty())
            residuals = byChoice[{chosen[0], chosen[1]}];
    }
    std::vector<double> Residuals() override { return residuals; }
    int PairCount() override { return pairCount >= 0 ? pairCount : static_cast<int>(residuals.size()); }
    std::unique_ptr<VerticalPair> SearchPair() override
    {
        if (!withTriangles)
            return nullptr;
        return std::make_unique<Pair>(*this);
    }

private:
    class Pair : public VerticalPair
    {
    public:
        explicit Pair(ScriptedPair& owner) : owner(owner) {}
        int CandidateCount(Side side) override { return owner.counts[side]; }
        void SetChosen(Side side, int index) override { owner.chosen[side] = index; }
        void RecomputeWithRefit() override { owner.RecomputeWithRefit(); }
        std::vector<double> Residuals() override { return owner.residuals; }

    private:
        ScriptedPair& owner;
    };
};

class DialogShell : public RecordingShell
{
public:
    void FocusActiveView() override { calls.push_back("FocusActiveView"); }
    void ShowHelpTopic(const std::string& topic) override { calls.push_back("Help " + topic); }
    void DefaultLayout() override { calls.push_back("DefaultLayout"); }
};

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// A key pressed on a widget, as the keyboard delivers it.
inline void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

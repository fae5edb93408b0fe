#pragma once

#include "photogrammetry/NodeErrorReport.h"
#include "settings/ProjectSettings.h"

#include <string>
#include <vector>

// The two photographs of the vertical-object search (the left and the right
// view's photographs when it starts) and what the search does to them. The
// real pair works on their resection records and the camera model; a test
// gives its own.
class VerticalPair
{
public:
    enum Side
    {
        Left = 0,
        Right = 1,
    };

    virtual ~VerticalPair() = default;
    // The number of candidate poses of a photograph (read anew at each step:
    // every refit rebuilds them).
    virtual int CandidateCount(Side side) = 0;
    virtual void SetChosen(Side side, int candidateIndex) = 0;
    // CameraModel::Recompute with refit.
    virtual void RecomputeWithRefit() = 0;
    // The stereo residuals (m) of these two photographs' shared nodes.
    virtual std::vector<double> Residuals() = 0;
};

// Tries every pair of candidate poses, ranks the pairs by the summed absolute
// residual (smallest first; equal sums keep the order in which they were
// tried) and applies the first. The residuals are those of the two photographs
// searched: a refit may reorder the photographs and show another pair, whose
// residuals would rank the wrong poses.
std::vector<VertVariant> SearchVerticalVariants(VerticalPair& pair);

// Chooses a variant's candidates on both photographs and refits.
void ApplyVerticalVariant(VerticalPair& pair, const VertVariant& variant);

class DisplayedPair;
class Manag;

// The search pair of two photo managers: their resection records' candidate
// poses and chosen index, the given refit, and the residuals of exactly these
// two photographs (left first) whatever the views show after a refit.
class ManagVerticalPair : public VerticalPair
{
public:
    ManagVerticalPair(Manag& left, Manag& right, DisplayedPair& engine);
    int CandidateCount(Side side) override;
    void SetChosen(Side side, int candidateIndex) override;
    void RecomputeWithRefit() override;
    std::vector<double> Residuals() override;

private:
    Manag* photos[2];
    DisplayedPair& engine;
};

// The vertical-object property page without its widgets: the residual list
// of the displayed pair, the switch of the vertical case, the search and the
// choice among its variants, on the project's bVert, ivtoch and variant list.
class VerticalObjectCase
{
public:
    explicit VerticalObjectCase(DisplayedPair& engine);

    // The residual rows and "Сумм.погрешность ..." of the displayed pair.
    void RefreshResiduals();
    // The check box was set or cleared. False when the pair shares no node:
    // the vertical case is then switched off (the box is to be cleared) and
    // the user told.
    bool SwitchVertical(bool on);
    // Ranks every candidate pair of the displayed photographs and applies the
    // best; ivtoch := 0. Nothing unless both hold a measuring object.
    bool SearchVariants();
    // Applies variant k of the stored ranking; ivtoch := k. Nothing for a k
    // outside the ranking or unless both photographs hold a measuring object.
    bool ChooseVariant(int k);
    // The combo box's entries: each variant's sum with three decimals.
    std::vector<std::string> VariantTexts() const;

    const std::vector<ResidualRow>& Rows() const { return rows; }
    const std::string& SumText() const { return sumText; }

private:
    DisplayedPair& engine;
    std::vector<ResidualRow> rows;
    std::string sumText;
};

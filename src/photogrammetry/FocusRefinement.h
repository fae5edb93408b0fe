#pragma once

#include "photogrammetry/NodeErrorReport.h"

#include <optional>
#include <string>
#include <vector>

// The figures of the focus refinement: the slider over the focal length in
// micrometres, the texts, and the statistic that tells how well the stereo
// nodes of the displayed pair agree at the focal length in use.

// Slider range and position in micrometres: the focal length truncated, plus or
// minus one per cent of it (truncated): 0.006 m gives 5940 to 6060 at 6000.
struct FocusSliderRange
{
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};
FocusSliderRange FocusSliderRangeFor(double focalMetres);

// "Фокус: 6.000 mm".
std::string FocusText(double focalMetres);

// The population standard deviation (mm) of the group of smaller residuals
// after k-means splits the absolute residuals (mm) into two groups. Nothing
// with fewer than two residuals: k-means cannot make two groups of one value
// (cv::kmeans throws), and nodes can be removed while the dialog is open.
std::optional<double> FocusStatisticMm(const std::vector<double>& residualsMetres);
// "Сред.квадр 0.816 mm"; the bare prefix when there is no statistic.
std::string FocusStatText(std::optional<double> statisticMm);

// The message of "Сохранить фокус для этого проекта": the focal length in mm
// rounded to two decimals ("%.2lf" read back), in the default stream format:
// 0.0061 m gives "... 6.1 mm".
std::string FocusSavedMessage(double focalMetres);

class DisplayedPair;

// The focus refinement dialog without its widgets: the camera's focal length
// follows the slider (micrometres), every release refits and refreshes the
// residual list (millimetres) and the statistic.
class FocusRefinement
{
public:
    explicit FocusRefinement(DisplayedPair& engine);

    // The dialog opens: the focal length in use becomes the one to return to.
    void Open();
    // The slider moved (dragged or by the keyboard): the focal length follows,
    // nothing is recomputed.
    void MoveSlider(int positionMicrometres);
    // A mouse drag ended there: the focal length is set and everything refitted.
    void ReleaseSlider(int positionMicrometres);
    // "Фокус по умолчанию": back to the opening focal length; the project's
    // own focal length is given up.
    void DefaultFocus();
    // "Сохранить фокус для этого проекта": the focal length in use becomes the
    // project's own; the user is told.
    void SaveFocus();
    // The residual rows and the statistic text.
    void RefreshStatistics();

    const FocusSliderRange& Range() const { return range; }
    const std::string& FocusLabel() const { return focusText; }
    const std::string& StatLabel() const { return statText; }
    const std::vector<ResidualRow>& Rows() const { return rows; }

private:
    void UpdateRange();

    DisplayedPair& engine;
    FocusSliderRange range;
    std::string focusText;
    std::string statText;
    std::vector<ResidualRow> rows;
};

/*
 * Turns slider positions into the camera's focal length and the displayed pair's residuals into
 * rows and one figure of spread. A drag only sets the focal length and its label; releasing the
 * slider or returning to the default also refits and then reads the residuals again. Open has to
 * come first, because it stores the focal length that DefaultFocus restores. The camera is asked
 * for anew in each step, and a step that needs it does nothing while it is null.
 */
#include "photogrammetry/FocusRefinement.h"

#include "model/XmlDoc.h"
#include "photogrammetry/CameraModel.h"
#include "photogrammetry/DisplayedPair.h"
#include "photomath/ComputeMean.h"
#include "platform/UserService.h"
#include "platform/NumberText.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Both casts cut toward zero, and the one per cent is taken from the uncut value: 0.0061239 m is
// 6123.9 micrometres, so the position is 6123, the margin 61 and the range 6062 to 6184.
FocusSliderRange FocusSliderRangeFor(double focalMetres)
{
    const double micrometres = focalMetres * 1000000.0;
    const int position = static_cast<int>(micrometres);
    const int onePercent = static_cast<int>(micrometres * 0.01);
    return {position - onePercent, position + onePercent, position};
}

std::string FocusText(double focalMetres) { return "Фокус: " + FormatNumber(focalMetres * 1000.0, 3) + " mm"; }

namespace
{
// The k-means++ initialisation draws from OpenCV's shared generator. It is
// seeded for the call so the same residuals always give the same figure, and
// given back afterwards so nothing else sees a change.
class SeededKmeansGenerator
{
public:
    // The initialiser copies the state before the body overwrites it; the destructor puts that
    // copy back.
    SeededKmeansGenerator() : saved(cv::theRNG().state) { cv::theRNG().state = 0x12345678u; }
    ~SeededKmeansGenerator() { cv::theRNG().state = saved; }
    SeededKmeansGenerator(const SeededKmeansGenerator&) = delete;
    SeededKmeansGenerator& operator=(const SeededKmeansGenerator&) = delete;

private:
    std::uint64_t saved;
};
}

std::optional<double> FocusStatisticMm(const std::vector<double>& residualsMetres)
{
    if (residualsMetres.size() < 2)
        return std::nullopt;

    std::vector<double> absoluteMm;
    absoluteMm.reserve(residualsMetres.size());
    for (double e : residualsMetres)
        absoluteMm.push_back(std::fabs(e * 1000.0));
    // k-means++ draws its first centres by row, so sorting makes the figure independent of the
    // order in which the residuals were collected.
    std::sort(absoluteMm.begin(), absoluteMm.end());

    cv::Mat data(static_cast<int>(absoluteMm.size()), 1, CV_32F);
    for (int j = 0; j < data.rows; ++j)
        data.at<float>(j, 0) = static_cast<float>(absoluteMm[static_cast<std::size_t>(j)]);
    cv::Mat labels;
    cv::Mat centres;
    try
    {
        // Declared inside the try block so that, when k-means throws, the generator is restored
        // before the handler returns.
        SeededKmeansGenerator seeded;
        // At most 10 iterations, ending sooner once the centres move by no more than 1 mm, the
        // unit of the rows; the best of 3 starts is kept.
        cv::kmeans(data, 2, labels, cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 10, 1.0), 3,
                   cv::KMEANS_PP_CENTERS, centres);
    }
    catch (const cv::Exception&)
    {
        // A residual that is not a finite number (or beyond float) makes
        // k-means give up with an exception, which would otherwise leave the
        // dialog's slot into the event loop: no statistic then.
        return std::nullopt;
    }

    std::vector<double> groups[2];
    for (int j = 0; j < labels.rows; ++j)
    {
        const int label = labels.at<int>(j, 0);
        // Row j of the labels belongs to entry j of the sorted list, so the groups take the double
        // values and not the float copies given to k-means.
        if (label == 0 || label == 1)
            groups[label].push_back(absoluteMm[static_cast<std::size_t>(j)]);
    }
    const double m0 = ComputeMean(groups[0]);
    const double m1 = ComputeMean(groups[1]);
    // Comparisons with NaN are false, so an undefined mean has to be tested for by itself.
    int chosen = (m1 < m0 || std::isnan(m0) || std::isnan(m1)) ? 1 : 0;
    // An empty group has no mean; the rule above would then pick it when it is
    // group 1 and show "nan". The values all lie in the other group.
    if (groups[chosen].empty())
        chosen = 1 - chosen;

    const std::vector<double>& group = groups[chosen];
    const double mean = ComputeMean(group);
    double squares = 0.0;
    for (double x : group)
        squares += (x - mean) * (x - mean);
    // Divided by the group's size, not by one less: a group of 1 and 3 mm has mean 2 and squares 1
    // + 1, which gives 1 mm. A group of one value gives 0.
    return std::sqrt(squares / static_cast<double>(group.size()));
}

std::string FocusStatText(std::optional<double> statisticMm)
{
    if (!statisticMm)
        return "Сред.квадр";
    return "Сред.квадр " + FormatNumber(*statisticMm, 3) + " mm";
}

std::string FocusSavedMessage(double focalMetres)
{
    const double millimetres = NumberText::ParseDouble(NumberText::FormatFixed(focalMetres * 1000.0, 2));
    return "Фокус для данного файла изменен на " + ToString(millimetres) + " mm";
}

FocusRefinement::FocusRefinement(DisplayedPair& engine) : engine(engine) {}

void FocusRefinement::Open()
{
    // Overwritten at each opening, so the way back leads to the focal length found then.
    if (CameraModel* camera = engine.Camera())
        camera->defaultFocal = camera->focal;
    UpdateRange();
    RefreshStatistics();
}

void FocusRefinement::UpdateRange()
{
    CameraModel* camera = engine.Camera();
    if (!camera)
        return;
    // Called on opening and on return to the default, not while the slider moves: the range stays
    // centred on the focal length it was built from, and its position does not follow a drag.
    range = FocusSliderRangeFor(camera->focal);
    focusText = FocusText(camera->focal);
}

void FocusRefinement::MoveSlider(int positionMicrometres)
{
    CameraModel* camera = engine.Camera();
    if (!camera)
        return;
    // The floating divisor keeps the fraction: 6100 gives 0.0061 m, where an integer division
    // would give 0.
    camera->SetFocal(positionMicrometres / 1000000.0, false);
    focusText = FocusText(camera->focal);
}

void FocusRefinement::ReleaseSlider(int positionMicrometres)
{
    CameraModel* camera = engine.Camera();
    if (!camera)
        return;
    camera->SetFocal(positionMicrometres / 1000000.0, false);
    focusText = FocusText(camera->focal);
    // The refit has to precede the statistics, which would otherwise describe the nodes as
    // computed with the previous focal length.
    engine.RecomputeWithRefit();
    RefreshStatistics();
}

void FocusRefinement::DefaultFocus()
{
    CameraModel* camera = engine.Camera();
    if (!camera)
        return;
    // Clears the flag that SaveFocus sets; fmod keeps its last value.
    camera->bfmod = false;
    camera->SetFocal(camera->defaultFocal, false);
    UpdateRange();
    engine.RecomputeWithRefit();
    RefreshStatistics();
}

void FocusRefinement::SaveFocus()
{
    CameraModel* camera = engine.Camera();
    if (!camera)
        return;
    // The focal length itself does not change here, so neither a refit nor new statistics are
    // needed.
    camera->bfmod = true;
    camera->fmod = camera->focal;
    ShowMessage(FocusSavedMessage(camera->focal));
}

void FocusRefinement::RefreshStatistics()
{
    const std::vector<double> residuals = engine.Residuals();
    // The rows are scaled to millimetres here, while FocusStatisticMm converts by itself and must
    // get the list in metres.
    rows = ResidualRows(residuals, 1000.0);
    statText = FocusStatText(FocusStatisticMm(residuals));
}

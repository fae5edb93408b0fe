/*
 * Finds which combination of candidate poses of two photographs fits their shared nodes best, by
 * trying each one with a full refit. The search itself sees only the VerticalPair interface;
 * ManagVerticalPair carries its choices to the resection records and the engine.
 * VerticalObjectCase runs it for the property page and keeps the ranking and the current choice in
 * the project settings, where a later choice finds them.
 */
#include "photogrammetry/VerticalSearch.h"

#include "model/Manag.h"
#include "model/ShellService.h"
#include "model/XmlDoc.h"
#include "photogrammetry/DisplayedPair.h"
#include "platform/UserService.h"

#include <algorithm>
#include <cmath>

// Works by changing the pair itself, so the poses in force differ from step to step. With 2 left
// and 3 right candidates that stay constant in number, it makes 6 trial refits and one more to
// apply the winner.
std::vector<VertVariant> SearchVerticalVariants(VerticalPair& pair)
{
    std::vector<VertVariant> variants;
    for (int i = 0; i < pair.CandidateCount(VerticalPair::Left); ++i)
    {
        for (int j = 0; j < pair.CandidateCount(VerticalPair::Right); ++j)
        {
            // Both indexes are set before the refit, which is what turns them into poses and
            // residuals.
            pair.SetChosen(VerticalPair::Left, i);
            pair.SetChosen(VerticalPair::Right, j);
            pair.RecomputeWithRefit();
            double sum = 0.0;
            // Absolute values keep opposite errors from cancelling: 0.02 and -0.02 count as 0.04,
            // not 0.
            for (double e : pair.Residuals())
                sum += std::fabs(e);
            variants.push_back({i, j, sum});
        }
    }
    std::stable_sort(variants.begin(), variants.end(),
                     [](const VertVariant& a, const VertVariant& b) { return a.nodeErrorSum < b.nodeErrorSum; });
    // The loops end with the last combination chosen, so the best one has to be applied again.
    // With no candidates on one side the list is empty and nothing is applied.
    if (!variants.empty())
        ApplyVerticalVariant(pair, variants.front());
    return variants;
}

void ApplyVerticalVariant(VerticalPair& pair, const VertVariant& variant)
{
    pair.SetChosen(VerticalPair::Left, variant.leftCandidate);
    pair.SetChosen(VerticalPair::Right, variant.rightCandidate);
    pair.RecomputeWithRefit();
}

ManagVerticalPair::ManagVerticalPair(Manag& left, Manag& right, DisplayedPair& engine)
    : photos{&left, &right}, engine(engine)
{
}

int ManagVerticalPair::CandidateCount(Side side)
{
    return static_cast<int>(photos[side]->orientation.candidatePoses.size());
}

void ManagVerticalPair::SetChosen(Side side, int candidateIndex)
{
    // Only records the index; RecomputeWithRefit must follow for it to take effect.
    photos[side]->orientation.chosenIndex = candidateIndex;
}

void ManagVerticalPair::RecomputeWithRefit() { engine.RecomputeWithRefit(); }

std::vector<double> ManagVerticalPair::Residuals() { return CollectPairResiduals(photos[Left], photos[Right]); }

VerticalObjectCase::VerticalObjectCase(DisplayedPair& engine) : engine(engine) {}

void VerticalObjectCase::RefreshResiduals()
{
    // The rows and the sum come from one reading, so they agree with each other.
    const std::vector<double> residuals = engine.Residuals();
    rows = ResidualRows(residuals);
    sumText = VerticalSumText(SumOfAbsolute(residuals));
}

// Switching either way refits and resets the layout, but the search runs only when switching on.
bool VerticalObjectCase::SwitchVertical(bool on)
{
    ProjectSettings& project = Project();
    ShellService& shell = Shell();
    if (engine.PairCount() < 1)
    {
        project.bVert = false;
        ShowMessage("Для расчета вертикального случая установите на снимках не менее 1 узловой точки.");
        return false;
    }
    project.bVert = on;
    // With bVert set every resection keeps its candidate poses.
    engine.RecomputeWithRefit();
    shell.DefaultLayout();
    if (project.bVert)
    {
        // The search refits once per candidate pair: no repaint in between.
        shell.SetRedrawGate(false);
        SearchVariants();
        shell.SetRedrawGate(true);
        RefreshResiduals();
        ShowMessage("Расчет окончен, выбран вариант с наименьшей погрешностью,\n"
                    "если он не верен, можно выбрать другой из выпадающего списка");
    }
    return true;
}

bool VerticalObjectCase::SearchVariants()
{
    // Without a pair the stored ranking and ivtoch are left as they were.
    std::unique_ptr<VerticalPair> pair = engine.SearchPair();
    if (!pair)
        return false;
    ProjectSettings& project = Project();
    project.vertVariants = SearchVerticalVariants(*pair);
    // The ranking is sorted and its first entry already applied, so index 0 names the variant in
    // force.
    project.ivtoch = 0;
    return true;
}

bool VerticalObjectCase::ChooseVariant(int k)
{
    ProjectSettings& project = Project();
    // With 6 variants, k from 0 to 5 passes; an empty ranking rejects every k.
    if (k < 0 || static_cast<std::size_t>(k) >= project.vertVariants.size())
        return false;
    std::unique_ptr<VerticalPair> pair = engine.SearchPair();
    if (!pair)
        return false;
    // A variant stores candidate indexes, not poses, so choosing one needs a new refit, and the
    // residuals are read only after it.
    ApplyVerticalVariant(*pair, project.vertVariants[static_cast<std::size_t>(k)]);
    project.ivtoch = static_cast<std::uint64_t>(k);
    RefreshResiduals();
    return true;
}

// The texts keep the order of the ranking, so an entry's position is the k that ChooseVariant
// takes.
std::vector<std::string> VerticalObjectCase::VariantTexts() const
{
    std::vector<std::string> texts;
    for (const VertVariant& v : Project().vertVariants)
        texts.push_back(FormatNumber(v.nodeErrorSum, 3));
    return texts;
}

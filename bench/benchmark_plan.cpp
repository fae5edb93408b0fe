// The plan's heavy paths: the epipolar guide line of one stereo click on a
// 6000 x 4000 photograph (with the full stereo computation per trial mark and
// with the invariant work done once), the recomputation of the plan nodes of
// several photographs with the refit of their triangles, and the "Plan"
// stream's save and load.
#include "PlanBenchSupport.h"
#include "../tests/common/PictureFiles.h"
#include "common/Registered.h"
#include "model/DimLine.h"
#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "photogrammetry/MeasuredPoints.h"
#include "photomath/RayIntersection.h"
#include "photomath/StereoPlacementGap.h"
#include "photomath/StereoPlacementTrace.h"
#include "settings/ProjectSettings.h"
#include "StereoPairFixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <random>

namespace
{
struct Click
{
    StereoPairFixture pair;
    Point3D markLeft;

    // The body runs after the pair is built, so the scene and the left shot are ready when the
    // mark of one scene point is projected into markLeft.
    Click() { pair.scene.Mark(pair.left.shot, MakePoint(1.5, 2.5, 0.8), markLeft); }
};

void BM_GuideLineFullComputation(benchmark::State& state)
{
    Click click;
    long gaps = 0;
    // The trace calls this for each trial mark on the right photograph, and each call repeats the
    // whole stereo computation. The counter runs over all passes, so it is divided by the
    // iterations to give the calls of one click.
    const EpipolarGap gap = [&](double x, double y)
    {
        ++gaps;
        Point3D trial = MakePoint(x, y, 0.0), result;
        double error = 0.0, base = 0.0;
        // A trial that yields no stereo point returns NaN, which cannot be mistaken for a measured
        // error, whereas the initial 0.0 would look like a perfect match.
        return ComputeStereoPoint(result, click.pair.left.orientation, click.pair.right.orientation, click.markLeft,
                                  trial, click.pair.left.pose, click.pair.right.pose, error, base)
            ? error
            : std::numeric_limits<double>::quiet_NaN();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(TraceEpipolarColumns(gap, 6000.0, 4000.0));
    state.counters["gaps_per_click"] = double(gaps) / double(state.iterations());
}
BENCHMARK(BM_GuideLineFullComputation)->Unit(benchmark::kMillisecond);

void BM_GuideLineInvariantsOnce(benchmark::State& state)
{
    Click click;
    for (auto _ : state)
    {
        // Built inside the loop on purpose: the invariant work belongs to the cost of each click,
        // and making it once outside would flatter the comparison with the full computation.
        const StereoPlacementGap gap(&click.pair.camera, click.pair.left.orientation, click.pair.right.orientation,
                                     click.pair.left.pose, click.pair.right.pose, click.markLeft, true);
        // std::cref hands over a reference, so wrapping the functor does not copy the prepared
        // invariants.
        benchmark::DoNotOptimize(TraceEpipolarColumns(std::cref(gap), 6000.0, 4000.0));
    }
}
BENCHMARK(BM_GuideLineInvariantsOnce)->Unit(benchmark::kMillisecond);

// The document's forwarding of the photographs' plan operations, to one plan.
class PlanShell : public DocumentService
{
public:
    // Registers itself as the document while it lives, so photographs can reach the plan without
    // being given it. The destructor withdraws the registration, and the plan must outlive the
    // shell.
    explicit PlanShell(ManagPlan& p) : plan(p) { RegisterDocument(this); }
    ~PlanShell() override { RegisterDocument(nullptr); }
    ManagPlan* CurrentPlan() const override { return &plan; }
    void MoveStereoNode(Manag&, MapNode& a, MapNode& b, const Point3D& p) override { plan.MoveStereoNode(&a, &b, p); }
    void UpdateCameraStation(Manag& m) override { plan.UpdateCameraStation(m); }
    bool HasNodeFrom(Manag&, MapNode& node) const override { return plan.HasNodeFrom(&node); }
    void AddStereoNode(Manag&, const Point3D& p, int number, int page1, int page2, MapNode& a, MapNode& b) override
    {
        plan.AddStereoNode(p, number, page1, page2, &a, &b);
    }
    ManagPlan& plan;
};

// `photoCount` stations around the scene, each photograph with `nodesPerPhoto`
// stereo nodes: half paired with the next photograph, half with the previous.
struct Survey
{
    // Builds in a fixed order: camera, photographs, poses, paired nodes, and last the plan nodes,
    // which need all the earlier steps.
    Survey(int photoCount, int nodesPerPhoto) : scene(StereoPairFixture::Lens(-0.08), 3.0, 4.0, 5.0)
    {
        scene.Camera().ApplyTo(camera);
        const std::string file = "/tmp/vistrab-bench-plan.png";
        // One tiny picture serves all the photographs, because the marks are computed from the
        // scene and not read from pixels. The file is needed only while photographs are being
        // added.
        testpictures::WriteFile(file, testpictures::Encode(testpictures::Quadrants(8, 8), "PNG"));
        while (int(photos.Count()) < photoCount)
            photos.AddPhoto(file);
        std::remove(file.c_str());
        for (int i = 0; i < photoCount; ++i)
        {
            Manag& m = *photos.At(std::size_t(i));
            Station s;
            // The stations are spread evenly round the scene: with 5 photographs they stand at 0,
            // 72, 144, 216 and 288. The 360.0 keeps the division out of integers.
            s.shot = SyntheticShot::Around(scene.Centroid(), 9.0, 35.0, 360.0 * i / photoCount);
            scene.TriangleMarks(s.shot, s.a, s.b, s.c);
            m.photoNumber = i + 1;
            m.MainList().Add(new Orientir);
            // Stored before the call to Refit, which reads the station back by its index.
            stations.push_back(s);
            Refit(i);
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<double> across(-1.0, 4.0), up(0.0, 1.5);
        for (int i = 0; i < photoCount; ++i)
        {
            // Each photograph pairs with the next and the last wraps to the first. With 150 nodes
            // per photograph a pair shares 75, so each photograph gets 75 from either neighbour.
            // Numbers restart at 1 for each pair, and the partner's list tells equal numbers
            // apart.
            const int j = (i + 1) % photoCount;
            int number = 1;
            // The cap on tries ends the search when few points are visible from both stations, so
            // a pair may hold fewer nodes than asked. A number is used up only when both marks
            // succeed, which leaves no gaps.
            for (int tries = 0; number <= nodesPerPhoto / 2 && tries < 100 * nodesPerPhoto; ++tries)
            {
                const Point3D p = MakePoint(across(random), across(random), up(random));
                Point3D mi, mj;
                if (!scene.Mark(stations[i].shot, p, mi) || !scene.Mark(stations[std::size_t(j)].shot, p, mj))
                    continue;
                Place(*photos.At(std::size_t(i)), *photos.At(std::size_t(j)), number, mi);
                Place(*photos.At(std::size_t(j)), *photos.At(std::size_t(i)), number, mj);
                ++number;
            }
        }
        // Runs only after all poses are fitted and both nodes of each pair are placed, since a
        // plan point comes from two photographs.
        for (int i = 0; i < photoCount; ++i)
            photos.At(std::size_t(i))->AddMissingPlanNodes();
    }
    ~Survey()
    {
        // The plan is emptied first, while the photographs' nodes still exist and the shell is
        // still registered.
        plan.Clear();
        for (std::size_t i = 0; i < photos.Count(); ++i)
            photos.At(i)->DeleteAllShapes();
    }

    void Refit(int i)
    {
        Manag& m = *photos.At(std::size_t(i));
        const Station& s = stations[std::size_t(i)];
        // The sides 3, 4, 5 repeat those given to the scene, and 6000 by 4000 is the frame size,
        // not that of the tiny picture. Other sides here would fit a triangle that the marks do
        // not show.
        const TriangleFitResult fit =
            FitTriangle(m.orientation, camera, s.a, s.b, s.c, 6000.0, 4000.0, 3.0, 4.0, 5.0, Project().bVert);
        m.currentPose = fit.pose;
    }

    static void Place(Manag& on, Manag& partner, int number, const Point3D& mark)
    {
        // The list of the photograph takes the node, and DeleteAllShapes frees it in the
        // destructor.
        auto* node = new MapNode;
        node->SetNumberOnPhoto(number, &partner.MainList(), on.photoNumber);
        node->position = PointD(mark.x, mark.y);
        on.MainList().Add(node);
    }

    // Keeps the triangle's marks beside the shot, so a refit can be repeated without projecting
    // the scene again.
    struct Station
    {
        SyntheticShot shot;
        Point3D a, b, c;
    };
    Registered<CameraModel> camera;
    SyntheticScene scene;
    Registered<PhotoSet> photos;
    ManagPlan plan{1};
    // Declared after the plan it refers to, so it is built later and destroyed earlier.
    PlanShell shell{plan};
    std::vector<Station> stations;
};

void BM_RecomputePlanNodesWithRefit(benchmark::State& state)
{
    Survey survey(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
    {
        // All photographs are refitted before any node is recomputed; a single loop would combine
        // a new pose with a partner's old one. Both loops are timed.
        for (int i = 0; i < int(state.range(0)); ++i)
            survey.Refit(i);
        for (int i = 0; i < int(state.range(0)); ++i)
            survey.photos.At(std::size_t(i))->RecomputePlanNodes();
    }
    state.counters["plan_nodes"] = double(survey.plan.NodeList().size());
}
BENCHMARK(BM_RecomputePlanNodesWithRefit)->Args({5, 150})->Args({10, 300})->Unit(benchmark::kMillisecond);

// A plan with `figures` dimension lines between 200 stereo nodes.
struct FiguredPlan
{
    explicit FiguredPlan(int figures)
    {
        for (int n = 1; n <= 200; ++n)
            plan.AddStereoNode(Point3D{n * 0.1, n * 0.05, 0.0}, n, 1, 2, nullptr, nullptr);
        std::vector<MapNode*> nodes;
        // The cast relies on the node list holding nothing but the nodes added just above.
        for (Shape* s : plan.NodeList())
            nodes.push_back(static_cast<MapNode*>(s));
        for (int i = 0; i < figures; ++i)
        {
            auto* line = new DimLine;
            line->linkedBeginNode = nodes[std::size_t(i) % nodes.size()];
            // The two indices differ by 6i + 3, which is odd and so never a multiple of 200: no
            // line joins a node to itself. For i = 100 they are 100 and 703 % 200 = 103.
            line->linkedEndNode = nodes[std::size_t(i * 7 + 3) % nodes.size()];
            line->onPlan = true;
            line->legDist = 0.3;
            line->legZn = 1.0;
            // Called once both links and the leg values are set, as the length depends on the
            // joined nodes.
            line->UpdatePlanLength();
            plan.FigureList().PushBack(line);
        }
    }
    ~FiguredPlan() { plan.Clear(); }

    std::string Save() { return planbench::SavePlanStream(plan); }
    ManagPlan plan{1};
};

void BM_PlanStreamSave(benchmark::State& state)
{
    FiguredPlan figured(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = figured.Save().size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PlanStreamSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlanStreamLoad(benchmark::State& state)
{
    FiguredPlan figured(int(state.range(0)));
    // The text is saved before timing starts, so only the load is measured; LoadPlanStream takes
    // the state and runs the loop.
    const std::string text = figured.Save();
    ManagPlan target(1);
    // The target gets the same 200 nodes, by number and position, that the saved lines join.
    for (int n = 1; n <= 200; ++n)
        target.AddStereoNode(Point3D{n * 0.1, n * 0.05, 0.0}, n, 1, 2, nullptr, nullptr);
    planbench::LoadPlanStream(state, target, text);
    target.Clear();
}
BENCHMARK(BM_PlanStreamLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) { return planbench::RunPlanBenchmarks(argc, argv); }

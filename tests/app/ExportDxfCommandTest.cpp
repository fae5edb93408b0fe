// "Экспорт в DXF" from the menu: the file asked for as the scripted user
// sees the dialog, the plan written as the plan view shows it, and a file
// that cannot be written.
#include "StartedFrame.h"

#include "app/PlanView.h"
#include "common/FileSizeLimit.h"
#include "model/ManagPlan.h"
#include "model/ManagPlanSum.h"
#include "plan/ExportDxf.h"
#include "plan/Sline.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Starts the program in an environment named after the running test and keeps short references to
// its parts. Output goes under the environment's root, where the tests look for files.
class ExportDxfCommandTest : public ::testing::Test
{
protected:
    ExportDxfCommandTest()
        : started(std::string("export_dxf_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          frame(*started.frame), doc(*started.document), view(*PlanView::Instance()), root(started.environment.root)
    {
    }

    // Appends a finished two-point line to the plan. The figure is allocated here and handed to
    // the figure list; the helper keeps no pointer to it.
    static void AddLine(ManagPlan& plan, PointD from, PointD to)
    {
        auto* line = new Sline;
        line->onPlan = true;
        line->GetPointVector() = {DimPoint(from), DimPoint(to)};
        line->complete = true;
        plan.FigureList().PushBack(line);
    }

    // How many LINE entities the drawing holds.
    static long Lines(const std::string& bytes)
    {
        long count = 0;
        // The line breaks belong to the marker, so POLYLINE is not counted. The search resumes one
        // byte after a hit, which lets two neighbouring markers share a line break.
        for (size_t at = bytes.find("\r\nLINE\r\n"); at != std::string::npos; at = bytes.find("\r\nLINE\r\n", at + 1))
            ++count;
        return count;
    }

    // Must stay the first member: the references and the root below are initialised from it, and
    // members are built in order of declaration.
    StartedFrame started;
    CMainFrame& frame;
    CPraxaDoc& doc;
    PlanView& view;
    fs::path root;
};
} // namespace

TEST_F(ExportDxfCommandTest, TheFileIsAskedForInTheProjectsFolderAndCancelWritesNothing)
{
    ASSERT_TRUE(started.started);
    ASSERT_TRUE(frame.CommandAction(32788)->isEnabled());
    const fs::path projects = root / "проекты";
    fs::create_directories(projects);
    struct Row
    {
        std::string projectPath;
        std::string folder;
    };
    // A project without a path proposes the documents folder, a saved one the folder of its own
    // file; both carry a trailing slash.
    const Row rows[] = {
        {"", (root / "documents").string() + "/"},
        {(projects / "авария.tri").string(), projects.string() + "/"},
    };
    for (const Row& row : rows)
    {
        // Records are cleared per row, otherwise the second pass would find two dialogs and
        // front() would be the first row's.
        started.user.ClearRecords();
        doc.project.projectPath = row.projectPath;
        started.user.ScriptCancel();
        frame.OnCommand(32788);
        ASSERT_EQ(started.user.Dialogs().size(), 1u) << row.projectPath;
        const ScriptedUserService::Dialog& asked = started.user.Dialogs().front();
        EXPECT_EQ(asked.kind, ScriptedUserService::DialogKind::Save);
        EXPECT_EQ(asked.request.title, "Экспорт в DXF");
        EXPECT_EQ(asked.request.filter, "*.dxf");
        EXPECT_EQ(asked.request.defaultExtension, "dxf");
        EXPECT_EQ(asked.request.initialFolder, row.folder);
        EXPECT_TRUE(started.user.Texts().empty());
    }
    EXPECT_TRUE(fs::is_empty(root / "documents"));
    EXPECT_TRUE(fs::is_empty(projects));
}

TEST_F(ExportDxfCommandTest, ThePlanIsWrittenAsTheViewShowsIt)
{
    ASSERT_TRUE(started.started);
    ManagPlan& first = *doc.plans[1];
    // Plan 0 is the summary plan and plan 1 the first ordinary one, so the cast holds for index 0
    // alone.
    auto& summary = static_cast<ManagPlanSum&>(*doc.plans[0]);
    AddLine(first, PointD(1, 1), PointD(4, 2));
    AddLine(summary, PointD(-3, 0), PointD(-1, 5));
    // The first plan's copy on the summary plan, left where it came.
    summary.AddPlan(&first, PointD(0, 0));
    summary.SetPivot(PointD(0, 0));
    summary.EndRotate(PointD(1, 0));
    const fs::path file = root / "documents" / "план.dxf";

    doc.SelectPlan(0);
    started.user.ScriptFile(file.string());
    frame.OnCommand(32788);
    const std::string merged = TextFile::ReadBytes(file.string());
    // The expected bytes come from the exporter run on the nodes and figures the view holds at
    // this moment. The two lines are the summary's own and the copy of plan 1's.
    EXPECT_EQ(merged, DxfDrawing(*view.CurrentNodes(), *view.CurrentFigures(), doc.project.dxfText));
    EXPECT_EQ(Lines(merged), 2);

    // Plan 1 alone; the file is replaced.
    doc.SelectPlan(1);
    started.user.ScriptFile(file.string());
    frame.OnCommand(32788);
    const std::string own = TextFile::ReadBytes(file.string());
    // Here the expectation is built from plan 1's own lists. A count of 1 also shows that nothing
    // of the earlier two-line file is left.
    EXPECT_EQ(own, DxfDrawing(first.NodeList(), first.FigureList(), doc.project.dxfText));
    EXPECT_EQ(Lines(own), 1);
    EXPECT_TRUE(started.user.Texts().empty());
}

TEST_F(ExportDxfCommandTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    ASSERT_TRUE(started.started);
    AddLine(*doc.plans[1], PointD(1, 1), PointD(4, 2));
    const fs::path file = root / "documents" / "plan.dxf";
    // Old content under the same name makes a partial overwrite visible: the bytes are compared
    // after the failed export, once the size limit's scope has ended.
    TextFile::WriteAtomic(file.string(), "the old drawing");
    started.user.ScriptFile(file.string());
    {
        // The disk fills up midway.
        FileSizeLimit limit(100);
        frame.OnCommand(32788);
    }
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Не удалось записать файл " + file.string()});
    EXPECT_EQ(TextFile::ReadBytes(file.string()), "the old drawing");
    const auto entries = std::distance(fs::directory_iterator(root / "documents"), fs::directory_iterator());
    EXPECT_EQ(entries, 1) << "no temporary file is left";
}

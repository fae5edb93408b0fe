#pragma once

#include "app/ToolDialog.h"
#include "crater/CraterWizardService.h"

#include <array>
#include <string>

class CMainFrame;
class QPushButton;
class QTabBar;
class Voronka;
class Vor2Page1;
class Vor2Page2;
class Vor2Page3;

// "Расчет воронки" (dialog 157), the crater wizard: three pages walked with
// "<<Назад" and "Далее>>" - the crater placed or picked on the plan with its
// radius and depth, the soil layers, the charge depth and the weight of the
// charge - over the crater it works on (not owned). A tool dialog: the frame
// holds it while it is open and destroys it in CloseTools; while open it is
// the crater wizard the craters talk to. The controls carry their resource
// ids as object names.
class VoronkaDlg : public ToolDialog, public CraterWizardService
{
    Q_OBJECT
public:
    explicit VoronkaDlg(CMainFrame& frame);
    ~VoronkaDlg() override;

    // The three pages on the tab control (whose captionless items do not
    // navigate), the first shown.
    bool OnInitDialog();
    void OnBack();
    // On the second page the layers are checked and the charge calculated
    // before the third shows.
    void OnNext();
    // F1: the wizard's help topic.
    void OnHelp();
    // The closing step of CloseTools: no crater talks to the wizard any more.
    void CloseDialog();

    // ---- CraterWizardService ----
    void SetPrompt(const std::string& text) override;
    void OnCraterCreated() override;
    // The crater worked on from now: the caption names it, the first page
    // shows its radius and depth, and a calculated crater brings back its
    // layers and charge depth and is calculated again; one never calculated
    // clears the result of the crater before.
    void SetCrater(const std::array<Point3D, 5>& points, Voronka* crater) override;

    // The crater worked on, once it is known to be a figure of one of the
    // seven plans still: undo, redo and node deletion free figures while the
    // wizard stays open. A crater no longer there is forgotten (null).
    Voronka* HeldCrater();

    // The first page's buttons: a crater started on the plan shown, or the
    // plan shown picking craters.
    void StartCraterOnPlan();
    void StartCraterPick();

    Vor2Page1& Page1() const { return *page1_; }
    Vor2Page2& Page2() const { return *page2_; }
    Vor2Page3& Page3() const { return *page3_; }
    QTabBar* PageTabs() const { return tabs_; }

    int currentPage = 1;
    Voronka* crater = nullptr; // not owned; see HeldCrater
    double calcDepth = 0.0;    // H from the nodes, m
    double calcRadius = 0.0;   // R from the nodes, m
    int shownCraterNumber = 0; // the number the caption shows and the report heads with

protected:
    bool OnToolKey(QKeyEvent& event) override;

private:
    void ShowPage(int page, bool shown);

    CMainFrame& frame_;
    QTabBar* tabs_ = nullptr;    // 10168
    Vor2Page1* page1_ = nullptr; // on the tab control, owned through it
    Vor2Page2* page2_ = nullptr;
    Vor2Page3* page3_ = nullptr;
    QPushButton* back_ = nullptr; // 10169
    QPushButton* next_ = nullptr; // 10116
};

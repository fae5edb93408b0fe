#pragma once

#include "crater/ChargeCalculation.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class UpDown;
class VoronkaDlg;
class VoronkaPage1;
class Voronka;

// The crater wizard's second page (template 160): the soil layers, one tab and
// one layer page each, from the top of the crater down. The up-down adds a
// layer (upper arrow) or removes the last (lower arrow), one to ten; the first
// layer takes whatever depth of the crater the others leave. The page owns the
// layer pages. The controls carry their resource ids as object names.
class Vor2Page2 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMostLayers = 10;

    Vor2Page2(VoronkaDlg& wizard, QWidget* parent);
    ~Vor2Page2() override;

    // A step of the up-down: a positive delta (the lower arrow) removes the
    // last layer while there are two or more; a negative one adds a layer,
    // refused at ten with "Максимальное количество слоев - 10".
    void OnLayerSpin(int delta);
    // The user chose a layer tab: its page shown, the first layer fitted.
    void OnLayerTabChange();
    // The page shown (the accepted radius and depth taken from the first page,
    // the first layer's height no longer typed) or hidden; the first layer is
    // fitted either way. The wizard calls it as it switches its pages.
    void OnShowWindow(bool shown);
    // The first layer's height is the accepted depth less the others'; when
    // they reach the depth, "Суммарный размер слоев превышает высоту
    // воронки." and the first stays as it is.
    void FitFirstLayer();
    // "Далее>>": true (refused) with two or more layers of which one is 0 high.
    bool CheckLayers();
    // A calculated crater's layers as the tabs, in order. A crater stored
    // without any (a file may say calculated and hold none) gets one fresh
    // layer, so that the calculation has its one layer at least.
    void LoadLayers(const Voronka& crater);
    // "?": the help topic of the crater's pages.
    void OnHelp();

    // Every layer page's values as the calculation and the report read them,
    // in tab order.
    std::vector<ChargeLayer> GetLayers();
    int LayerTabCount() const { return int(pages_.size()); }
    VoronkaPage1* LayerPage(int index) const { return pages_[std::size_t(index)]; }
    QTabBar* LayerTabs() const { return tabs_; }

    // The members into the controls.
    void ShowValues();

    int layerCount = 1;

private:
    void AddLayerTab();
    void AddFilledLayerTab(double height, double specificCharge, int soilIndex, bool frozen);
    void RemoveLastLayerTab();
    void RemoveAllLayerTabs();
    // The tab selected and its page shown, announcing nothing.
    void SelectTab(int index);

    VoronkaDlg& wizard_;
    QLineEdit* count_ = nullptr;  // 10142, read-only
    UpDown* spin_ = nullptr;      // 10173
    QPushButton* help_ = nullptr; // 1008
    QTabBar* tabs_ = nullptr;     // 10177
    QWidget* tabArea_ = nullptr;  // the tab control's face, where the layer pages lie
    std::vector<VoronkaPage1*> pages_;
    int shownTab_ = -1;
};

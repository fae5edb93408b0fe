#pragma once

#include "crater/ChargeCalculation.h"
#include "crater/CraterTables.h"

#include <QWidget>

#include <optional>
#include <string>

class ListCombo;
class NumberField;
class QCheckBox;
class QLabel;

// One soil layer of the crater wizard (template 158), the page of one tab of
// the layers page: its height, its soil kind with the kind's range of specific
// charge, the accepted specific charge K and whether the soil is frozen. The
// controls carry their resource ids as object names.
class VoronkaPage1 : public QWidget
{
    Q_OBJECT
public:
    explicit VoronkaPage1(QWidget* parent = nullptr);

    // The 17 soil kinds listed in table order, the first chosen, its range
    // shown and the middle of the range offered as K.
    bool OnInitDialog();
    // The page's values, then the layer as the calculation reads it: K times
    // 1.5 when frozen, and the soil kind chosen (with none chosen, the kind it
    // was given, which a file may hold outside the table).
    ChargeLayer GetLayer();
    // A stored layer back on the page: the kind chosen (none for an index
    // outside the table, whose range text is then empty), K kept as given, the
    // frozen box's enabling left as it is.
    void SetLayer(double height, double specificCharge, int soilIndex, bool frozen);
    // The user chose a kind: its range and middle K; frozen soil only for the
    // kinds that can freeze.
    void OnSoilChange();
    // The range of the kind chosen; none while no kind is chosen.
    std::optional<SoilRange> GetSoilRange() const;

    // The data exchange: the controls into the members (false when a number
    // field holds no number: its prompt shown, the members from it on as they
    // were), and the members into the controls.
    bool TakeValues();
    void ShowValues();

    NumberField* HeightField() const { return height_; }

    double layerHeight = 0.0;    // m
    double specificCharge = 0.0; // K, kg/m^3, without the frozen factor
    bool frozen = false;
    std::string rangeText;

private:
    int SoilIndex() const;
    void OfferRangeOf(int soilIndex);

    int givenSoilIndex_ = 0;
    NumberField* height_ = nullptr; // 10141
    ListCombo* soil_ = nullptr;     // 10154
    QLabel* range_ = nullptr;       // 10158
    NumberField* charge_ = nullptr; // 10163
    QCheckBox* frozen_ = nullptr;   // 10147
};

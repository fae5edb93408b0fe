/*
 * Turns a slider position into a charge depth, has the charge calculated from the values of all
 * three pages and keeps the results for display and for the report. The depth passes through a
 * hidden edit: ShowValues writes chargeDepth into it and Calculate reads it back. Whoever changes
 * chargeDepth must therefore call ShowValues before Calculate, or the old depth returns. The
 * calculation in turn places the slider, with its signals blocked so that it does not start itself
 * again.
 */
#include "app/Vor2Page3.h"

#include "app/CraterSketch.h"
#include "app/DialogUnits.h"
#include "app/Vor2Page1.h"
#include "app/Vor2Page2.h"
#include "app/VoronkaDlg.h"
#include "app/VoronkaReportDlg.h"
#include "crater/ChargeCalculation.h"
#include "crater/CraterReport.h"
#include "model/PhotoSet.h"
#include "platform/NumberField.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* Label(QWidget* parent, const char* id, QRect at)
{
    auto* label = new QLabel(parent);
    label->setObjectName(id);
    label->setGeometry(at);
    return label;
}

QPushButton* Button(QWidget* parent, const char* id, const char* text, QRect at)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(id);
    button->setAutoDefault(false);
    button->setGeometry(at);
    return button;
}
} // namespace

Vor2Page3::Vor2Page3(VoronkaDlg& wizard, QWidget* parent) : QWidget(parent), wizard_(wizard)
{
    setObjectName("161");
    resize(DialogRect(0, 0, 204, 172).size());

    depthLabel_ = Label(this, "10189", DialogRect(29, 4, 124, 8));
    sketch_ = Label(this, "10424", DialogRect(24, 16, 133, 114));
    sketch_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sketch_->setPixmap(CraterSketch());
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName("10172");
    slider_->setGeometry(DialogRect(164, 30, 20, 92));
    slider_->setRange(0, 100);
    slider_->setTickPosition(QSlider::NoTicks);
    // Position 0 (h = 0, the rim) at the top, as the sketch beside it.
    slider_->setInvertedAppearance(true);
    // Turns the keys and the wheel round together with the picture, so that moving up on the
    // screen still means a smaller depth.
    slider_->setInvertedControls(true);
    depth_ = new NumberField(this);
    depth_->setObjectName("10174");
    depth_->setGeometry(DialogRect(160, 0, 32, 14));
    // Never shown, but still in use as the store that TakeValues reads the depth from.
    depth_->hide();
    result_ = Label(this, "10176", DialogRect(28, 132, 172, 16));
    calculate_ = Button(this, "1006", "Расчет", DialogRect(148, 150, 50, 14));
    calculate_->hide();
    report_ = Button(this, "10178", "Отчет", DialogRect(73, 150, 50, 14));

    // The calculation places the slider with its signals blocked: only the
    // user's moves come here, as only they sent scroll messages.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) { OnVScroll(position); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { OnSliderReleased(); });
    connect(calculate_, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(report_, &QPushButton::clicked, this, [this] { OnReport(); });
    ShowValues();
}

// The slider counts in percent of the accepted depth: at 2.4 m, position 25 gives 0.6 m. The same
// position means another depth once the accepted depth changes.
double Vor2Page3::DepthAt(int position) const { return double(position) / 100.0 * wizard_.Page1().acceptedDepth; }

void Vor2Page3::SetChargeDepth(double h)
{
    chargeDepth = h;
    ShowValues();
    Calculate();
}

// The label is set here as well because Calculate replaces it only when the calculation ran;
// without a crater the text with the slider's depth stays.
void Vor2Page3::OnVScroll(int position)
{
    chargeDepth = DepthAt(position);
    depthLabel = "Глубина заложения заряда: " + NumberText::FormatFixed(chargeDepth, 3) + " м.";
    ShowValues();
    Calculate();
}

void Vor2Page3::OnSliderReleased()
{
    TakeValues();
    // Set after TakeValues, so the slider's final position wins over what the edit held.
    chargeDepth = DepthAt(slider_->value());
    ShowValues();
    Calculate();
}

void Vor2Page3::Calculate()
{
    Voronka* crater = wizard_.HeldCrater();
    // Without a crater the earlier results stay in the members and on the page.
    if (!crater)
        return;
    TakeValues();
    const Vor2Page1& page1 = wizard_.Page1();
    // The order is radius, depth, charge depth and layers, the first two being the accepted values
    // and not the computed ones.
    const ChargeInputs inputs{page1.acceptedRadius, page1.acceptedDepth, chargeDepth, wizard_.Page2().GetLayers()};
    const ChargeResult result = CalculateCharge(inputs, crater);
    // A calculation that did not run changes no result, label or slider position here.
    if (!result.ran)
        return;
    {
        // Unblocked, the new position would call OnVScroll, which derives the depth anew from
        // whole percents. At an accepted depth of 3 m, position 41 stands for 1.23 m, so a charge
        // depth of 1.234 m would be lost.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(result.sliderPosition);
    }
    depthLabel = result.depthLabel;
    chargeWeight = result.weight;
    volume = result.volume;
    perimeter = result.perimeter;
    resultText = result.resultText;
    ShowValues();
}

// Takes the values of the uncalculated state from the calculation module, so the page has no
// second definition of them. The charge depth and its label are left alone.
void Vor2Page3::ClearResult()
{
    const ChargeResult none = UncalculatedCharge();
    chargeWeight = none.weight;
    volume = none.volume;
    perimeter = none.perimeter;
    resultText = none.resultText;
    ShowValues();
}

// Writes what the members hold from the last calculation and starts none itself. Computed and
// accepted dimensions both go in, the former from the wizard and the latter from the first page.
void Vor2Page3::OnReport()
{
    CraterReportData data;
    data.craterNumber = wizard_.shownCraterNumber;
    if (const PhotoSet* photos = PhotoSet::Instance())
        data.photoDescription = photos->DescribePhotos();
    data.calcRadius = wizard_.calcRadius;
    data.acceptedRadius = wizard_.Page1().acceptedRadius;
    data.calcDepth = wizard_.calcDepth;
    data.acceptedDepth = wizard_.Page1().acceptedDepth;
    data.layers = wizard_.Page2().GetLayers();
    data.chargeWeight = chargeWeight;
    data.chargeDepth = chargeDepth;
    data.volume = volume;
    data.perimeter = perimeter;
    const std::optional<std::string> path = WriteCraterReport(data);
    // No file was written, so there is nothing to open or show.
    if (!path)
        return;
    OpenFileInDesktop(*path);
    VoronkaReportDlg report(window());
    report.ShowReport(*path);
}

bool Vor2Page3::TakeValues() { return depth_->TakeValue(chargeDepth); }

// Does not move the slider; only Calculate places it.
void Vor2Page3::ShowValues()
{
    depthLabel_->setText(QString::fromStdString(depthLabel));
    depth_->SetValue(chargeDepth);
    result_->setText(QString::fromStdString(resultText));
}

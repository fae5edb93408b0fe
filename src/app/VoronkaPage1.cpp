/*
 * Edits one soil layer. The values live both in the controls and in the members: TakeValues copies
 * controls to members, ShowValues copies them back, and OnSoilChange and SetLayer end with
 * ShowValues. A kind chosen by hand brings a newly offered specific charge, while SetLayer keeps
 * the one it is given. The members hold that charge without the frozen factor, which GetLayer
 * applies on the way out.
 */
#include "app/VoronkaPage1.h"

#include "app/DialogUnits.h"
#include "platform/ListCombo.h"
#include "platform/NumberField.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

void HorizontalLine(QWidget* parent, QRect at)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(at);
}
} // namespace

VoronkaPage1::VoronkaPage1(QWidget* parent) : QWidget(parent)
{
    setObjectName("158");
    resize(DialogRect(0, 0, 200, 128).size());

    (new QLabel(Text("Высота слоя, м"), this))->setGeometry(DialogRect(16, 6, 52, 8));
    height_ = new NumberField(this);
    height_->setObjectName("10141");
    height_->setGeometry(DialogRect(116, 4, 64, 14));
    HorizontalLine(this, DialogRect(0, 24, 196, 1));
    (new QLabel(Text("Удельный расход взрывчатого вещества, кг/м^3"), this))->setGeometry(DialogRect(11, 28, 172, 8));
    soil_ = new ListCombo(this);
    soil_->setObjectName("10154");
    soil_->setGeometry(DialogRect(4, 40, 188, 14));
    range_ = new QLabel(this);
    range_->setObjectName("10158");
    range_->setWordWrap(true);
    range_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    range_->setGeometry(DialogRect(4, 56, 188, 28));
    (new QLabel(Text("Принятое значение, кг/м^3"), this))->setGeometry(DialogRect(12, 92, 95, 8));
    charge_ = new NumberField(this);
    charge_->setObjectName("10163");
    charge_->setGeometry(DialogRect(132, 90, 40, 14));
    HorizontalLine(this, DialogRect(0, 108, 195, 1));
    frozen_ = new QCheckBox(Text("Мерзлый грунт"), this);
    frozen_->setObjectName("10147");
    frozen_->setGeometry(DialogRect(16, 116, 67, 10));

    // Qt emits activated only for a choice by the user, so setCurrentIndex in SetLayer does not
    // come through here and replace the stored K with the offered one.
    connect(soil_, &QComboBox::activated, this, [this] { OnSoilChange(); });
    OnInitDialog();
}

bool VoronkaPage1::OnInitDialog()
{
    std::vector<std::string> names;
    for (int index = 0; index < kSoilKindCount; ++index)
        names.push_back(SoilName(index));
    soil_->SetItems(names);
    soil_->ChooseFirst();
    OfferRangeOf(0);
    ShowValues();
    return true;
}

int VoronkaPage1::SoilIndex() const { return soil_->currentIndex(); }

std::optional<SoilRange> VoronkaPage1::GetSoilRange() const { return ::GetSoilRange(SoilIndex()); }

// The range is read from the list's current item, not from the argument, so the list must already
// stand on soilIndex. Without a range the specific charge stays as it was.
void VoronkaPage1::OfferRangeOf(int soilIndex)
{
    givenSoilIndex_ = soilIndex;
    rangeText = SoilRangeText(soilIndex);
    if (const std::optional<SoilRange> range = GetSoilRange())
        specificCharge = OfferedSpecificCharge(*range);
}

// A K of 1.2 on frozen soil leaves here as 1.8, while specificCharge stays 1.2, so repeated calls
// do not multiply it again.
ChargeLayer VoronkaPage1::GetLayer()
{
    TakeValues();
    const int chosen = SoilIndex();
    return ChargeLayer{layerHeight, frozen ? specificCharge * kFrozenFactor : specificCharge,
                       chosen >= 0 ? chosen : givenSoilIndex_, frozen};
}

void VoronkaPage1::SetLayer(double height, double charge, int soilIndex, bool isFrozen)
{
    layerHeight = height;
    specificCharge = charge;
    frozen = isFrozen;
    // Kept raw so that GetLayer can return it: an index of 40 leaves the list empty, yet comes
    // back as 40 until the user chooses a kind.
    givenSoilIndex_ = soilIndex;
    // A kind outside the table (a file may hold any number) is no kind of
    // the list: nothing chosen, no range, and the K that came with it.
    soil_->setCurrentIndex(soilIndex >= 0 && soilIndex < kSoilKindCount ? soilIndex : -1);
    rangeText = SoilRangeText(soilIndex);
    ShowValues();
}

void VoronkaPage1::OnSoilChange()
{
    // Taken first, or ShowValues below would overwrite a height typed but not yet read.
    TakeValues();
    const int chosen = SoilIndex();
    OfferRangeOf(chosen);
    // The flag is cleared besides disabling the box; a box left checked would still multiply K in
    // GetLayer.
    if (!FrozenAllowed(chosen))
        frozen = false;
    frozen_->setEnabled(FrozenAllowed(chosen));
    ShowValues();
}

bool VoronkaPage1::TakeValues()
{
    // The order matters: a failed height stops the test before the charge is read, so only one
    // field prompts at a time.
    if (!height_->TakeValue(layerHeight) || !charge_->TakeValue(specificCharge))
        return false;
    frozen = frozen_->isChecked();
    return true;
}

void VoronkaPage1::ShowValues()
{
    height_->SetValue(layerHeight);
    range_->setText(QString::fromStdString(rangeText));
    charge_->SetValue(specificCharge);
    frozen_->setChecked(frozen);
}

/*
 * Builds the dialog's controls and moves values between them and the public members. The caller
 * fills the members and runs OnInitDialog, which the constructor does not call, so the controls
 * hold no values until then. A colour choice or an arrow step changes the members at once, while
 * typed text reaches them only on a step or on OK. Cancel puts nothing back, so the members are
 * meant to be used only after the dialog is accepted.
 */
#include "app/ParamDlg1.h"

#include "app/LineStyleControls.h"
#include "platform/ColorButton.h"
#include "platform/NumberField.h"
#include "platform/UpDown.h"
#include "platform/UserService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace
{
constexpr double kWidthStep = 0.02;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

ParamDlg1::ParamDlg1(QWidget* parent) : QDialog(parent)
{
    setObjectName("170");
    setWindowTitle(Text("Параметры"));
    setModal(true);

    colour_ = new ColorButton(this);
    colour_->setObjectName("10406");
    layer_ = new QLineEdit(this);
    layer_->setObjectName("10373");
    // The validator has no range, so negative layers can be typed; it also lets an empty field or
    // a lone "-" stand, which is why TakeLayer checks the text again.
    layer_->setValidator(new QIntValidator(layer_));
    layer_->setMaximumWidth(80);
    layerSpin_ = new UpDown(this);
    layerSpin_->setObjectName("10429");
    lineTypeLabel_ = new QLabel(Text("Тип линии"), this);
    lineTypeLabel_->setObjectName("10229");
    lineType_ = new QComboBox(this);
    lineType_->setObjectName("10225");
    widthLabel_ = new QLabel(Text("Толщина,пикс."), this);
    widthLabel_->setObjectName("10230");
    width_ = new NumberField(this);
    width_->setObjectName("10228");
    width_->setMaximumWidth(80);
    widthSpin_ = new UpDown(this);
    widthSpin_->setObjectName("10212");
    ok_ = new QPushButton(Text("OK"), this);
    ok_->setObjectName("1");
    ok_->setDefault(true);
    cancel_ = new QPushButton(Text("Отмена"), this);
    cancel_->setObjectName("2");
    // Push buttons in a QDialog are auto-default; with this off, Enter goes to OK even while
    // Cancel has the focus.
    cancel_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text("Цвет"), this), 0, 0);
    grid->addWidget(colour_, 0, 1);
    grid->addWidget(new QLabel(Text("Слой"), this), 1, 0);
    grid->addWidget(layer_, 1, 1);
    grid->addWidget(layerSpin_, 1, 2, Qt::AlignLeft);
    grid->addWidget(lineTypeLabel_, 2, 0);
    grid->addWidget(lineType_, 2, 1, 1, 2);
    grid->addWidget(widthLabel_, 3, 0);
    grid->addWidget(width_, 3, 1);
    grid->addWidget(widthSpin_, 3, 2, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(colour_, &ColorButton::colorChosen, this, [this](Color c) { OnColour(c); });
    connect(widthSpin_, &UpDown::deltaPos, this, [this](int delta) { OnWidthSpin(delta); });
    connect(layerSpin_, &UpDown::deltaPos, this, [this](int delta) { OnLayerSpin(delta); });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool ParamDlg1::OnInitDialog()
{
    for (QWidget* control : {static_cast<QWidget*>(lineType_), static_cast<QWidget*>(width_),
                             static_cast<QWidget*>(lineTypeLabel_), static_cast<QWidget*>(widthLabel_)})
        control->setEnabled(lineMode);
    // The width's arrows go with its field.
    widthSpin_->setEnabled(lineMode);
    // Clearing first keeps a second call from doubling the entries. Outside line mode the combo
    // stays empty and its current index is -1.
    lineType_->clear();
    if (lineMode)
    {
        lineType_->addItems({Text("сплошная"), Text("осевая"), Text("прерывистая")});
        // A negative index would leave the combo without a selection; it is raised to 0, the first
        // entry.
        lineType_->setCurrentIndex(std::max(0, LineStyleControls::IndexOfDashType(dashTypeIn)));
    }
    // Preset here because OnOK overwrites it only when the combo yields a dash type of 0 or more.
    dashTypeOut = dashTypeIn;
    colour_->SetColor(Color::FromRgb(r, g, b));
    FillForm();
    return true;
}

void ParamDlg1::FillForm()
{
    width_->SetValue(width);
    layer_->setText(QString::number(layer));
}

// An empty field, "1.5" or a number too large for int fails the conversion: layer keeps its value
// and the field is selected for retyping.
bool ParamDlg1::TakeLayer()
{
    bool isNumber = false;
    const int typed = layer_->text().trimmed().toInt(&isNumber);
    if (!isNumber)
    {
        ShowMessage(kIntegerPrompt, kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
        layer_->setFocus(Qt::OtherFocusReason);
        layer_->selectAll();
        return false;
    }
    layer = typed;
    return true;
}

// The layer is taken first and a failure stops there, so one prompt appears at a time. With layer
// 3 typed and a width that is no number, layer is already 3 when the dialog stays open.
bool ParamDlg1::ReadForm()
{
    // Outside line mode the width field is disabled and not taken.
    return TakeLayer() && (!lineMode || width_->TakeValue(width));
}

void ParamDlg1::OnOK()
{
    if (!ReadForm())
        return;
    if (const int dashType = LineStyleControls::DashTypeAt(lineType_->currentIndex()); dashType >= 0)
        dashTypeOut = dashType;
    accept();
}

// Only the sign of delta counts, not its size.
void ParamDlg1::OnWidthSpin(int delta)
{
    // A width typed into the field is the one stepped.
    if (!width_->TakeValue(width))
        return;
    if (delta > 0)
    {
        // Tested before subtracting so the width cannot turn negative: 0.05 steps to 0.03, then
        // 0.01, and stays there because 0.01 is below the step.
        if (width >= kWidthStep)
            width -= kWidthStep;
    }
    else if (delta < 0)
    {
        width += kWidthStep;
    }
    // Only the width changed: the layer field keeps what is typed in it.
    width_->SetValue(width);
}

// Steps from the typed layer, not the last stored one. There is no lower limit: 0 steps down to
// -1.
void ParamDlg1::OnLayerSpin(int delta)
{
    if (!TakeLayer())
        return;
    if (delta > 0)
        --layer;
    else if (delta < 0)
        ++layer;
    layer_->setText(QString::number(layer));
}

void ParamDlg1::OnColour(Color color) { LineStyleControls::StoreColour(color, r, g, b); }

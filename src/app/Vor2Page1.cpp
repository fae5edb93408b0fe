/*
 * Offers two ways to get a crater from the plan, creating or picking, and edits the two dimensions
 * accepted for it. The public members are the page's state: the wizard's other pages read the
 * accepted values from here, and ShowValues copies the members into the controls. TakeValues goes
 * the other way and has to run before the members can reflect what was typed.
 */
#include "app/Vor2Page1.h"

#include "app/DialogUnits.h"
#include "app/VoronkaDlg.h"
#include "platform/NumberField.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QPushButton* Button(QWidget* parent, const char* id, const char* text, QRect at)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(id);
    // Keeps a surrounding dialog from taking this button as its default and clicking it when Enter
    // is pressed in an edit.
    button->setAutoDefault(false);
    button->setGeometry(at);
    return button;
}

NumberField* Edit(QWidget* parent, const char* id, QRect at)
{
    auto* edit = new NumberField(parent);
    edit->setObjectName(id);
    edit->setGeometry(at);
    return edit;
}
} // namespace

Vor2Page1::Vor2Page1(VoronkaDlg& wizard, QWidget* parent) : QWidget(parent), wizard_(wizard)
{
    setObjectName("159");
    resize(DialogRect(0, 0, 204, 172).size());

    prompt_ = new QLabel(this);
    prompt_->setObjectName("10170");
    prompt_->setWordWrap(true);
    prompt_->setGeometry(DialogRect(4, 4, 192, 16));
    create_ = Button(this, "1005", "Создать воронку", DialogRect(4, 28, 64, 16));
    pick_ = Button(this, "10171", "Выбрать на Плане", DialogRect(124, 28, 72, 16));

    (new QGroupBox(Text("Радиус воронки"), this))->setGeometry(DialogRect(4, 56, 192, 48));
    radiusText_ = new QLabel(this);
    radiusText_->setObjectName("10184");
    radiusText_->setGeometry(DialogRect(16, 68, 164, 8));
    (new QLabel(Text("Принятое значение, м"), this))->setGeometry(DialogRect(16, 85, 96, 8));
    radius_ = Edit(this, "10143", DialogRect(120, 84, 44, 14));

    (new QGroupBox(Text("Глубина воронки"), this))->setGeometry(DialogRect(4, 112, 192, 52));
    depthText_ = new QLabel(this);
    depthText_->setObjectName("10186");
    depthText_->setGeometry(DialogRect(16, 124, 172, 8));
    (new QLabel(Text("Принятое значение, м"), this))->setGeometry(DialogRect(16, 142, 72, 8));
    depth_ = Edit(this, "10182", DialogRect(120, 140, 48, 14));

    connect(create_, &QPushButton::clicked, this, [this] { OnCreateCrater(); });
    connect(pick_, &QPushButton::clicked, this, [this] { OnPickCrater(); });
    ShowValues();
}

// Both buttons stay disabled until ResetButtons is called, so neither a second crater nor a pick
// can be started from this page in the meantime.
void Vor2Page1::OnCreateCrater()
{
    wizard_.StartCraterOnPlan();
    create_->setEnabled(false);
    pick_->setEnabled(false);
    prompt = "Укажите 1 верхнюю точку воронки";
    ShowValues();
}

// Unlike creating, picking leaves both buttons enabled, so the user can still switch to creating a
// crater.
void Vor2Page1::OnPickCrater()
{
    wizard_.StartCraterPick();
    prompt = "Укажите воронку на Плане";
    ShowValues();
}

void Vor2Page1::ResetButtons()
{
    create_->setEnabled(true);
    pick_->setEnabled(true);
    prompt.clear();
    ShowValues();
}

// The radius goes first and a failure there stops the exchange, so the depth edit is then not even
// read. If the radius is good and the depth is not, the new radius is already stored when false is
// returned.
bool Vor2Page1::TakeValues() { return radius_->TakeValue(acceptedRadius) && depth_->TakeValue(acceptedDepth); }

// Overwrites both edits with the accepted values, so typed text that TakeValues has not yet stored
// is replaced.
void Vor2Page1::ShowValues()
{
    prompt_->setText(QString::fromStdString(prompt));
    radius_->SetValue(acceptedRadius);
    radiusText_->setText(QString::fromStdString(radiusText));
    depth_->SetValue(acceptedDepth);
    depthText_->setText(QString::fromStdString(depthText));
}

/*
 * Carries a node's values through a form: SetNode fills the members, OnInitDialog shows them, OnOK
 * reads them back and Values returns them. FillForm and ReadForm move only the caption and the two
 * options; the description is loaded once at the start and read once on OK. Giving the description
 * the focus ticks its display option. The members can change before OK, so Values is meaningful
 * only after the dialog was accepted.
 */
#include "app/MapNodeInfoDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

MapNodeInfoDlg::MapNodeInfoDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("236");
    setWindowTitle(Text("Параметры узла"));
    setModal(true);

    caption_ = new QLabel(this);
    caption_->setObjectName("10387");
    number_ = new QCheckBox(Text("Номер"), this);
    number_->setObjectName("10391");
    showInfo_ = new QCheckBox(Text("Описание"), this);
    showInfo_->setObjectName("10379");
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("10390");
    // The description's face: one that holds Cyrillic, 256 twips high.
    QFont face(Text("Arial Unicode MS"));
    // A twip is a twentieth of a point, so 256 / 20 gives 12.8 points; the fractional setter keeps
    // the .8.
    face.setPointSizeF(256.0 / 20.0);
    text_->setFont(face);
    // The focus event goes to the edit and not to the dialog, so it has to be watched through a
    // filter.
    text_->installEventFilter(this);
    ok_ = new QPushButton(Text("OK"), this);
    ok_->setObjectName("1");
    // Enter in the description starts a new line; it does not end the dialog.
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(Text("Отмена"), this);
    cancel_->setObjectName("2");
    cancel_->setAutoDefault(false);

    auto* options = new QHBoxLayout;
    options->addWidget(number_);
    options->addWidget(showInfo_);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(caption_);
    column->addLayout(options);
    column->addWidget(text_);
    column->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void MapNodeInfoDlg::SetNode(const NodeDialogValues& node)
{
    captionText = node.caption;
    description = node.description;
    showNumber = node.showNumber ? 1 : 0;
    showDescription = node.showDescription ? 1 : 0;
}

// SetNode must have run before this. The text is set here and not in FillForm, because FillForm
// runs again on each focus and would overwrite what the user has typed.
bool MapNodeInfoDlg::OnInitDialog()
{
    text_->setPlainText(QString::fromStdString(description));
    FillForm();
    return true;
}

void MapNodeInfoDlg::FillForm()
{
    caption_->setText(QString::fromStdString(captionText));
    number_->setChecked(showNumber != 0);
    showInfo_->setChecked(showDescription != 0);
}

void MapNodeInfoDlg::ReadForm()
{
    showNumber = number_->isChecked() ? 1 : 0;
    showDescription = showInfo_->isChecked() ? 1 : 0;
}

bool MapNodeInfoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_ && event->type() == QEvent::FocusIn)
        OnDescriptionFocus();
    // The event is passed on, so the edit still receives its focus.
    return QDialog::eventFilter(watched, event);
}

// The form is read first so that a changed "Номер" box survives; FillForm alone would restore its
// old state.
void MapNodeInfoDlg::OnDescriptionFocus()
{
    ReadForm();
    showDescription = 1;
    FillForm();
}

void MapNodeInfoDlg::OnOK()
{
    ReadForm();
    description = text_->toPlainText().toStdString();
    // Tested after ReadForm, which would otherwise set the option again from the ticked box. Only
    // a text of no characters counts as empty; a single space keeps the option.
    if (description.empty())
        showDescription = 0;
    accept();
}

NodeDialogValues MapNodeInfoDlg::Values() const
{
    NodeDialogValues values;
    values.caption = captionText;
    values.description = description;
    values.showNumber = showNumber != 0;
    values.showDescription = showDescription != 0;
    return values;
}

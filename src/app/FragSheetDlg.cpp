/*
 * Builds the form that turns a loaded picture into a fragment and passes the user's sizes on to
 * the page that does the work. Loading goes straight to the page; saving first checks that its
 * sheet holds something, then reads the fields into the members and checks them, and only then
 * calls the page. The check box decides whether the width field takes part at all.
 */
#include "app/FragSheetDlg.h"

#include "app/FragPage1Dlg.h"
#include "plan/ManagS.h"
#include "platform/ImageButton.h"
#include "platform/NumberField.h"
#include "platform/UserService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

FragSheetDlg::FragSheetDlg(QWidget* parent) : ToolDialog(parent)
{
    setObjectName("144");
    setWindowTitle(QString::fromUtf8("Создание фрагмента"));
    resize(520, 460);

    tab_ = new QTabWidget(this);
    tab_->setObjectName("1088");
    page_ = new FragPage1Dlg(tab_);
    tab_->addTab(page_, QString());
    // One page and no caption: the tab control is only its frame.
    tab_->tabBar()->hide();
    auto* lengthLabel = new QLabel(QString::fromUtf8("Длина, мм"), this);
    length_ = new NumberField(this);
    length_->setObjectName("1109");
    lengthLabel->setBuddy(length_);
    loadPicture_ =
        new ImageButton(QString::fromUtf8("Загрузить рисунок"), QString::fromUtf8("Загрузить рисунок"), this);
    loadPicture_->setObjectName("1032");
    save_ = new ImageButton(QString::fromUtf8("Сохранить"), QString::fromUtf8("Сохранить"), this);
    save_->setObjectName("1110");
    defaultWidth_ = new QCheckBox(QString::fromUtf8("Ширина по умолчанию"), this);
    defaultWidth_->setObjectName("10245");
    width_ = new NumberField(this);
    width_->setObjectName("10271");

    auto* fields = new QGridLayout;
    fields->addWidget(loadPicture_, 0, 0);
    fields->addWidget(lengthLabel, 0, 1);
    fields->addWidget(length_, 0, 2);
    fields->addWidget(save_, 1, 0);
    fields->addWidget(defaultWidth_, 1, 1);
    fields->addWidget(width_, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab_, 1);
    layout->addLayout(fields);
    layout->activate();

    connect(loadPicture_, &QPushButton::clicked, this, [this] { OnLoadPicture(); });
    connect(save_, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(defaultWidth_, &QCheckBox::clicked, this, [this] { OnDefaultWidth(); });

    length_->SetValue(length);
    // setChecked does not emit clicked, so OnDefaultWidth does not run here and the width field
    // has to be disabled separately.
    defaultWidth_->setChecked(bDefaultWidth);
    width_->SetValue(width);
    width_->setEnabled(false);
}

FragSheetDlg::~FragSheetDlg() = default;

bool FragSheetDlg::ReadFields()
{
    if (!length_->TakeValue(length))
        return false;
    bDefaultWidth = defaultWidth_->isChecked();
    // With the box ticked the width field is not parsed, so whatever text it holds cannot block a
    // save.
    return bDefaultWidth || width_->TakeValue(width);
}

void FragSheetDlg::OnLoadPicture() { page_->LoadPicture(); }

void FragSheetDlg::OnSave()
{
    if (page_->Sheet().MainList().empty())
    {
        ShowMessage("Выберите файл рисунка");
        return;
    }
    if (!ReadFields())
        return;
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(length > 0.0))
    {
        ShowMessage("Укажите длину фрагмента");
        return;
    }
    if (!bDefaultWidth && !(width > 0.0))
    {
        ShowMessage("Укажите ширину фрагмента");
        return;
    }
    // A width of 0.0 stands for the default width; a typed one has passed the check above and is
    // positive.
    page_->SaveFragment(length, bDefaultWidth ? 0.0 : width);
}

void FragSheetDlg::OnDefaultWidth()
{
    ReadFields();
    // ReadFields returns before reaching the box when the length holds no number, so the box is
    // read again here.
    bDefaultWidth = defaultWidth_->isChecked();
    width_->setEnabled(!bDefaultWidth);
    if (bDefaultWidth)
        width = 0.0;
}

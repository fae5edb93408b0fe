/*
 * Shows the residuals of the displayed pair, switches the vertical case on and off, and lets the
 * user choose a variant. VerticalObjectCase does the calculation; the page copies its rows, sum
 * and variant texts into the widgets. Switching on fills the variants and then the residuals,
 * while choosing another variant refreshes the residuals alone. OnDropDown has to run before
 * OnSelChange, which compares the new choice with the index remembered there.
 */
#include "app/ObjPage1b.h"

#include "app/ResidualList.h"
#include "model/ShellService.h"
#include "photogrammetry/DisplayedPhotoPair.h"
#include "settings/ProjectSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace
{
// A drop-down list that tells when its list opens (the combo box's drop-down notification).
class DropDownCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Called before the list appears, while the current index is still the old one; it may be left
    // empty.
    std::function<void()> onDropDown;
    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};
}

ObjPage1b::ObjPage1b(QWidget* parent, DisplayedPair* pair) : QWidget(parent)
{
    // Only a pair made here belongs to the page, and ownEngine's place before page in the class
    // keeps it alive until page is destroyed.
    if (!pair)
    {
        ownEngine = std::make_unique<DisplayedPhotoPair>();
        pair = ownEngine.get();
    }
    page = std::make_unique<VerticalObjectCase>(*pair);
    setObjectName("199");
    // 168 x 168 dialog units of "MS Shell Dlg" 8.
    resize(252, 273);

    verticalBox_ = new QCheckBox(QString::fromUtf8("Мерный объект установлен вертикально"), this);
    verticalBox_->setObjectName("10243");
    list_ = new QTreeWidget(this);
    list_->setObjectName("10348");
    sum_ = new QLabel(QString::fromUtf8("Static"), this);
    sum_->setObjectName("10398");
    auto* precision = new QLabel(QString::fromUtf8("Точность расчета"), this);
    auto* combo = new DropDownCombo(this);
    combo->setObjectName("10399");
    combo->onDropDown = [this] { OnDropDown(); };
    variants_ = combo;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(verticalBox_);
    layout->addWidget(list_, 1);
    layout->addWidget(sum_);
    layout->addWidget(precision);
    layout->addWidget(variants_);
    layout->activate();

    connect(verticalBox_, &QCheckBox::clicked, this, [this] { OnVerticalClicked(); });
    // activated is sent for the user's choices only, so refilling the list in ShowVariants does
    // not start OnSelChange.
    connect(variants_, &QComboBox::activated, this, [this] { OnSelChange(); });
    OnInitDialog();
}

ObjPage1b::~ObjPage1b() = default;

bool ObjPage1b::OnInitDialog()
{
    vertical = Project().bVert ? 1 : 0;
    verticalBox_->setChecked(vertical != 0);
    SetUpResidualList(list_, QString::fromUtf8("delt"));
    RefreshResiduals();
    if (vertical)
        ShowVariants();
    return true;
}

void ObjPage1b::ShowVariants()
{
    variants_->clear();
    for (const std::string& text : page->VariantTexts())
        variants_->addItem(QString::fromStdString(text));
    // ivtoch comes from the project file: an entry it names may not be there.
    const std::uint64_t chosen = Project().ivtoch;
    // With four entries, 3 selects the last and 4 gives -1, no selection. The comparison is made
    // in 64 bits before the cast, so a huge number cannot wrap into a valid index.
    variants_->setCurrentIndex(chosen < static_cast<std::uint64_t>(variants_->count()) ? static_cast<int>(chosen) : -1);
}

void ObjPage1b::RefreshResiduals()
{
    page->RefreshResiduals();
    FillResidualList(list_, page->Rows());
    sumText = page->SumText();
    sum_->setText(QString::fromStdString(sumText));
}

void ObjPage1b::OnVerticalClicked()
{
    vertical = verticalBox_->isChecked() ? 1 : 0;
    // When the switch is refused, the tick is taken back. setChecked sends no clicked signal, so
    // this handler is not entered again.
    if (!page->SwitchVertical(vertical != 0))
    {
        vertical = 0;
        verticalBox_->setChecked(false);
        return;
    }
    if (Project().bVert)
    {
        ShowVariants();
        // The search applied its best pair: the list shows that pair's residuals.
        RefreshResiduals();
    }
}

void ObjPage1b::SearchVariants()
{
    // The combo box keeps its present entries when the search returns false.
    if (page->SearchVariants())
        ShowVariants();
}

void ObjPage1b::OnDropDown() { droppedSelection = variants_->currentIndex(); }

void ObjPage1b::OnSelChange()
{
    // Picking the entry that was current when the list opened does nothing: opened on 2, a pick of
    // 2 returns here, while a pick of 0 goes on to ChooseVariant.
    const int k = variants_->currentIndex();
    if (k == droppedSelection)
        return;
    if (page->ChooseVariant(k))
        RefreshResiduals();
}

void ObjPage1b::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1)
    {
        event->accept();
        Shell().ShowHelpTopic("::/svva.htm");
        return;
    }
    // Other keys go to the base class, which ignores those it does not use so that they reach the
    // parent widget.
    QWidget::keyPressEvent(event);
}

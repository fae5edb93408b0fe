/*
 * Shows a car template in a preview, lets its sizes be changed and hands a copy to the plan view
 * for placing. A change in one of the lists reads the fields, records the index in the project and
 * ends in LoadCar, which replaces the sizes and the preview with those of the template. OnApply
 * goes the other way, from the fields through the members to the car in the preview and on to the
 * project's record. That record is what OnInitDialog restores the next time the dialog opens.
 */
#include "app/CarSetDlg.h"

#include "app/CMainFrame.h"
#include "app/CPraxaApp.h"
#include "app/FragShowDlg.h"
#include "app/PlanView.h"
#include "plan/CarFrag.h"
#include "plan/ManagS.h"
#include "platform/DataFolders.h"
#include "platform/ListCombo.h"
#include "platform/NumberField.h"
#include "platform/UserService.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace
{
// These texts, like those of the bodies, are also folder names: LoadCar builds the template path
// from them. The order matters as well, since a class's index selects its row in kBodies and is
// kept in the project.
const std::vector<std::string> kClasses = {"легковые", "грузовые"};
const std::vector<std::string> kBodies[] = {{"седан", "универсал", "хэтчбек", "джип"}, {"2-х осн.борт"}};
const std::vector<std::string> kViews = {"сверху", "сбоку"};

constexpr const char* kTopWidthCaption = "Ширина по зеркалам, мм";
constexpr const char* kSideHeightCaption = "Высота, мм";
constexpr const char* kNoTemplates = "Не обнаружены шаблоны автомобилей. Переустановите программу.";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The choices are kept in the project record for the session only; an index
// outside its list is the first entry.
int Bounded(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count ? index : 0; }

NumberField* SizeField(QWidget* parent, const char* id)
{
    auto* field = new NumberField(parent);
    field->setObjectName(id);
    field->setMaximumWidth(90);
    return field;
}

QPushButton* Button(QWidget* parent, const char* id, const char* text)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(id);
    // In a QDialog an auto-default button can be pressed by Enter; switched off, Enter in a size
    // field does not set off one of these commands.
    button->setAutoDefault(false);
    return button;
}

ListCombo* List(QWidget* parent, const char* id)
{
    auto* list = new ListCombo(parent);
    list->setObjectName(id);
    return list;
}

std::string CommonDataFolder()
{
    // The application object answers from its cache; without one the free function of the same
    // name is asked.
    CPraxaApp* app = CPraxaApp::Instance();
    return app ? app->GetCommonDataFolder() : GetCommonDataFolder();
}
} // namespace

CarSetDlg::CarSetDlg(CMainFrame& frame) : ToolDialog(&frame), frame_(frame)
{
    setObjectName("215");
    setWindowTitle(Text("Автомобили"));
    move(frame.geometry().topLeft() + QPoint(60, 120));

    tab_ = new QTabWidget(this);
    tab_->setObjectName("10318");
    preview = new FragShowDlg(tab_, false);
    preview->setMinimumSize(420, 260);
    tab_->addTab(preview, QString());
    // There is a single page, so the tab bar would offer nothing to choose.
    tab_->tabBar()->hide();

    classList_ = List(this, "10310");
    bodyList_ = List(this, "10309");
    viewList_ = List(this, "10308");
    length_ = SizeField(this, "10314");
    width_ = SizeField(this, "10311");
    base_ = SizeField(this, "10312");
    overhang_ = SizeField(this, "10313");
    widthCaption_ = new QLabel(Text(kTopWidthCaption), this);
    widthCaption_->setObjectName("10319");
    apply_ = Button(this, "10315", "Применить");
    fit_ = Button(this, "10316", "Под разм.окна");
    place_ = Button(this, "10307", "Установить фрагмент");
    cancel_ = Button(this, "10317", "Отмена");

    auto* grid = new QGridLayout(this);
    // Three lists, four sizes and four buttons take rows 0 to 10, and `row` ends at 11, the row
    // that gets the stretch. The span of 12 covers them all; another row would need a larger span.
    grid->addWidget(tab_, 0, 0, 12, 1);
    int row = 0;
    grid->addWidget(new QLabel(Text("Класс"), this), row, 1);
    grid->addWidget(classList_, row++, 2);
    grid->addWidget(new QLabel(Text("Кузов"), this), row, 1);
    grid->addWidget(bodyList_, row++, 2);
    grid->addWidget(new QLabel(Text("Вид"), this), row, 1);
    grid->addWidget(viewList_, row++, 2);
    grid->addWidget(new QLabel(Text("Длина, мм"), this), row, 1);
    grid->addWidget(length_, row++, 2);
    grid->addWidget(widthCaption_, row, 1);
    grid->addWidget(width_, row++, 2);
    grid->addWidget(new QLabel(Text("База, мм"), this), row, 1);
    grid->addWidget(base_, row++, 2);
    grid->addWidget(new QLabel(Text("Бампер-\nперед.ось, мм"), this), row, 1);
    grid->addWidget(overhang_, row++, 2);
    grid->addWidget(apply_, row++, 1, 1, 2);
    grid->addWidget(fit_, row++, 1, 1, 2);
    grid->addWidget(place_, row++, 1, 1, 2);
    grid->addWidget(cancel_, row++, 1, 1, 2);
    grid->setRowStretch(row, 1);

    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(fit_, &QPushButton::clicked, this, [this] { OnFitPreview(); });
    connect(place_, &QPushButton::clicked, this, [this] { OnPlaceCar(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancelPlacing(); });
    // Only typing counts: the dialog's own filling of the field is not the
    // user's width.
    connect(width_, &QLineEdit::textEdited, this, [this] { widthEdited = true; });
    // QComboBox emits activated only for a choice by the user, so filling the lists in code does
    // not start these handlers.
    connect(viewList_, &QComboBox::activated, this, [this] { OnViewChanged(); });
    connect(bodyList_, &QComboBox::activated, this, [this] { OnBodyChanged(); });
    connect(classList_, &QComboBox::activated, this, [this] { OnClassChanged(); });

    OnInitDialog();
}

CarSetDlg::~CarSetDlg() = default;

bool CarSetDlg::OnInitDialog()
{
    ProjectData& project = frame_.projectData;
    classList_->SetItems(kClasses);
    // The corrected index is written back, so the project never keeps one its list lacks.
    project.iCarList3 = Bounded(project.iCarList3, kClasses.size());
    classList_->setCurrentIndex(project.iCarList3);
    classText = classList_->Text();
    // Has to follow the choice of the class, whose index decides which bodies are listed.
    FillBodies();
    viewList_->SetItems(kViews);
    project.iCarList1 = Bounded(project.iCarList1, kViews.size());
    viewList_->setCurrentIndex(project.iCarList1);

    // The template comes first even when sizes are stored: OnApply below needs a car in the
    // preview to resize.
    LoadCar();
    if (project.bCarSizesSet)
    {
        // The positions are those in which OnApply stores the sizes; the two places must change
        // together.
        length = project.carSizes[0];
        width = project.carSizes[1];
        topWidth = project.carSizes[2];
        sideHeight = project.carSizes[3];
        base = project.carSizes[4];
        overhang = project.carSizes[5];
        // OnApply reads the sizes back from the fields, so they must be shown first; otherwise the
        // template's sizes would be applied and stored.
        ShowFields();
        OnApply();
    }
    return true;
}

void CarSetDlg::FillBodies()
{
    ProjectData& project = frame_.projectData;
    const std::vector<std::string>& bodies = kBodies[Bounded(classList_->currentIndex(), std::size(kBodies))];
    bodyList_->SetItems(bodies);
    // The lorry class has one body: a saloon's, wagon's or jeep's index
    // chosen before means its first.
    project.iCarList2 = Bounded(project.iCarList2, bodies.size());
    bodyList_->setCurrentIndex(project.iCarList2);
    bodyText = bodyList_->Text();
}

int CarSetDlg::ViewIndex() const { return Bounded(viewList_->currentIndex(), kViews.size()); }

void CarSetDlg::LoadCar()
{
    // LoadTemplates is given views counted from 1: list index 0, the top view, becomes 1 and the
    // side view 2.
    const int view = ViewIndex() + 1;
    widthCaption_->setText(Text(view == 1 ? kTopWidthCaption : kSideHeightCaption));
    // For the first class and body the path ends in "шаблоны/легковые/седан/". Both texts must be
    // up to date before this method runs.
    const std::string folder = CommonDataFolder() + "шаблоны/" + classText + "/" + bodyText + "/";
    auto car = std::make_unique<CarFrag>();
    // On failure the new object is discarded, the preview keeps the car it had, and ShowFields
    // puts the unchanged members back into the fields.
    if (car->LoadTemplates(folder, view))
    {
        // The sizes are copied out before the move, after which `car` is null.
        length = car->dlina;
        width = car->shirina;
        base = car->baza;
        overhang = car->kapot;
        preview->ShowCar(std::move(car));
    }
    else
    {
        ShowMessage(kNoTemplates);
    }
    ShowFields();
}

void CarSetDlg::ShowFields()
{
    length_->SetValue(length);
    width_->SetValue(width);
    base_->SetValue(base);
    overhang_->SetValue(overhang);
}

// When false comes back, the fields ahead of the failing one have already been stored in their
// members.
bool CarSetDlg::ReadFields()
{
    // The first field that holds no number is prompted for, and the rest wait.
    return length_->TakeValue(length) && width_->TakeValue(width) && base_->TakeValue(base)
        && overhang_->TakeValue(overhang);
}

void CarSetDlg::OnApply()
{
    if (!ReadFields())
        return;
    ManagS& sheet = preview->Sheet();
    // There is no car while no template has been loaded; then nothing is stored in the project
    // either.
    CarFrag* car = sheet.FindCarFrag();
    if (!car)
        return;
    // A refusal shows "Некорректные размеры." and leaves the car as it was;
    // what was typed is kept all the same, for the next opening.
    car->SetDimensions(length, width, base, overhang);
    // The sheet's display list is rebuilt from the resized car before the repaint is requested.
    sheet.RebuildDisplayList();
    preview->update();
    ProjectData& project = frame_.projectData;
    project.bCarSizesSet = true;
    project.carSizes = {length, width, topWidth, sideHeight, base, overhang};
}

void CarSetDlg::OnFitPreview() { preview->FitToWindow(); }

void CarSetDlg::OnPlaceCar()
{
    // A copy is placed, so the preview keeps its own car and can supply further ones. Without a
    // plan view the unique_ptr frees the copy.
    std::unique_ptr<Shape> car(preview->CloneCarWithAnchor());
    if (car && frame_.planView)
        frame_.planView->StartFragmentPlacement(std::move(car));
}

void CarSetDlg::OnCancelPlacing()
{
    if (frame_.planView)
        frame_.planView->CancelTool();
}

void CarSetDlg::OnViewChanged()
{
    // A field that holds no number keeps its member: the template's natural
    // size replaces the fields in any case.
    ReadFields();
    const int index = ViewIndex();
    frame_.projectData.iCarList1 = index;
    // Holds only if the load that follows fails; a loaded template overwrites it with its own
    // width.
    if (!widthEdited)
        width = index == 0 ? topWidth : sideHeight;
    LoadCar();
}

void CarSetDlg::OnBodyChanged()
{
    ReadFields();
    frame_.projectData.iCarList2 = Bounded(bodyList_->currentIndex(), bodyList_->count());
    // Set before OnViewChanged, because LoadCar looks for the template under this text.
    bodyText = bodyList_->Text();
    OnViewChanged();
}

void CarSetDlg::OnClassChanged()
{
    ReadFields();
    frame_.projectData.iCarList3 = Bounded(classList_->currentIndex(), kClasses.size());
    classText = classList_->Text();
    // Needs the new class index and may reset the body index, as the new class can have fewer
    // bodies. It also renews bodyText, so the path LoadCar builds matches both lists.
    FillBodies();
    OnViewChanged();
}

bool CarSetDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The widget test comes first because it is what makes the cast below valid.
    if (event->type() == QEvent::Wheel && watched->isWidgetType())
    {
        auto* widget = static_cast<QWidget*>(watched);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The vertical part alone decides. 120 without key or button zooms in, 120 with Ctrl held
        // or -120 zooms out, and 0, a purely horizontal turn, is passed on to the base class.
        const int delta = wheel->angleDelta().y();
        if ((widget == this || isAncestorOf(widget)) && delta != 0)
        {
            // As the preview of the fragment library takes it: a plain
            // forward turn zooms in, any other vertical turn (backwards, or
            // with a key or a button held) zooms out. The lists under the
            // cursor do not scroll.
            preview->OnWheel(delta > 0 && wheel->modifiers() == Qt::NoModifier && wheel->buttons() == Qt::NoButton);
            return true;
        }
    }
    return ToolDialog::eventFilter(watched, event);
}

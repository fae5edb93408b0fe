/*
 * Lets the user narrow the camera database down through three dependent lists and stores the
 * choice in the project. Choosing in one list refills the lists after it, each time from the
 * values TakeValues has just copied out of the controls. OK copies them once more, refuses an
 * incomplete choice, writes the names to the project and then asks the database to load that
 * camera. Without a database the lists stay empty, so OK cannot get past its check.
 */
#include "app/UnknownCamDlg.h"

#include "app/CMainFrame.h"
#include "photogrammetry/CameraModel.h"
#include "platform/UserService.h"
#include "project/CameraDatabase.h"
#include "settings/ProjectSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Clears before filling, so a refill never mixes old and new entries. The combo box selects the
// first item added to an empty list by itself, which is why the callers set the current index
// afterwards.
void Fill(QComboBox* list, const std::vector<std::string>& items)
{
    list->clear();
    for (const std::string& item : items)
        list->addItem(QString::fromStdString(item));
}
}

UnknownCamDlg::UnknownCamDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("261");
    setWindowTitle("Выбор новой камеры");
    setModal(true);

    auto* group = new QGroupBox("Выберите камеру", this);
    auto* form = new QFormLayout(group);
    makeList_ = new QComboBox(group);
    makeList_->setObjectName("10484");
    modelList_ = new QComboBox(group);
    modelList_->setObjectName("10485");
    numberList_ = new QComboBox(group);
    numberList_->setObjectName("10486");
    form->addRow("Марка", makeList_);
    form->addRow("Модель", modelList_);
    form->addRow("Номер", numberList_);

    viewDatabase_ = new QPushButton("Просмотр базы камер", this);
    viewDatabase_->setObjectName("10482");
    // In a dialog a focused auto-default button takes Enter over from the default one. Switching
    // that off here keeps Enter on OK.
    viewDatabase_->setAutoDefault(false);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("10487");
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(viewDatabase_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // A choice by the user, not the filling of a list, moves the cascade on.
    connect(makeList_, &QComboBox::activated, this, [this] { OnSelchangeMake(); });
    connect(modelList_, &QComboBox::activated, this, [this] { OnSelchangeModel(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(viewDatabase_, &QPushButton::clicked, this, [] { OnViewCameraDatabase(); });

    // Runs last, because it works on the lists and buttons created above.
    OnInitDialog();
}

void UnknownCamDlg::OnInitDialog()
{
    viewDatabase_->setToolTip("Открыть базу с калибровочными параметрами камер");
    ok_->setToolTip("Применить параметры новой камеры");
    // Model and number stay locked until a make is chosen; OnSelchangeMake unlocks them.
    modelList_->setEnabled(false);
    numberList_->setEnabled(false);
    makeList_->clear();
    modelList_->clear();
    numberList_->clear();
    if (const CameraDatabase* database = Project().cameraDatabase.get())
    {
        Fill(makeList_, database->ListMakes());
        Fill(modelList_, database->ListModels(browseMake));
    }
    // The values are shown: nothing is chosen yet.
    makeList_->setCurrentIndex(-1);
    // With index -1 the current text is empty, so OnOK can tell that no choice was made. Left at
    // the first item, an untouched list would pass as a choice.
    modelList_->setCurrentIndex(-1);
}

void UnknownCamDlg::TakeValues()
{
    browseMake = makeList_->currentText().toStdString();
    browseModel = modelList_->currentText().toStdString();
    browseNumber = numberList_->currentText().toStdString();
}

// Selecting the first model from code does not emit activated, so OnSelchangeModel does not run
// and the numbers have to be filled here as well. With models A and B, the list shows A and the
// numbers are those of A. Choosing the same make again also emits activated and puts model and
// number back to their first entries.
void UnknownCamDlg::OnSelchangeMake()
{
    TakeValues();
    const CameraDatabase* database = Project().cameraDatabase.get();
    if (!database)
        return;
    const std::vector<std::string> models = database->ListModels(browseMake);
    Fill(modelList_, models);
    // The members are not updated after this selection; they catch up at the next TakeValues, at
    // the latest in OnOK.
    modelList_->setCurrentIndex(models.empty() ? -1 : 0);
    if (!models.empty())
    {
        const std::vector<std::string> numbers = database->ListNumbers(browseMake, models.front());
        Fill(numberList_, numbers);
        numberList_->setCurrentIndex(numbers.empty() ? -1 : 0);
    }
    modelList_->setEnabled(true);
    numberList_->setEnabled(true);
}

void UnknownCamDlg::OnSelchangeModel()
{
    TakeValues();
    const CameraDatabase* database = Project().cameraDatabase.get();
    if (!database)
        return;
    const std::vector<std::string> numbers = database->ListNumbers(browseMake, browseModel);
    Fill(numberList_, numbers);
    numberList_->setCurrentIndex(numbers.empty() ? -1 : 0);
}

void UnknownCamDlg::OnOK()
{
    // Needed even after a cascade, since the entries selected by code have not yet been copied
    // into the members.
    TakeValues();
    if (browseMake.empty() || browseModel.empty() || browseNumber.empty())
    {
        ShowMessage(kAskCamera);
        // The dialog stays open and the project untouched, so the user can complete the choice.
        return;
    }
    ProjectSettings& project = Project();
    // The names are written before the load is tried, so the project names the chosen camera
    // whether or not the load succeeds.
    project.marka = browseMake;
    project.model = browseModel;
    project.nomer = browseNumber;
    bool hasMain = false;
    const CameraDatabase* database = project.cameraDatabase.get();
    if (database && database->LoadCamera(browseMake, browseModel, browseNumber, hasMain, false))
    {
        // Recomputed only after a successful load, and the document is marked as modified only
        // then.
        if (CameraModel* camera = CameraModel::Instance())
            camera->Recompute(true);
        if (CMainFrame* frame = CMainFrame::Instance())
            frame->bModified = true;
    }
    // OK also when the camera could not be loaded: the camera model keeps its
    // previous calibration.
    accept();
}

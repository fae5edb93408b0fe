#include "app/ImproveCalibDlg.h"

#include "photogrammetry/CameraModel.h"
#include "platform/ImageButton.h"
#include "platform/ListCombo.h"
#include "platform/UserService.h"
#include "project/CameraDatabase.h"
#include "settings/ProjectSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

// Sees a slider's mouse press and release before the slider does: the steps
// taken while the mouse holds a slider (a drag, or the page steps a held click
// on the groove repeats) are one change, refitted once at the release.
class ImproveCalibDlg::MouseWatch : public QObject
{
public:
    explicit MouseWatch(ImproveCalibDlg& dialog) : dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* slider = static_cast<QSlider*>(watched);
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            dialog_.heldSlider_ = slider;
        else if (event->type() == QEvent::MouseButtonRelease
                 && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            dialog_.OnMouseReleased(slider);
        return false;
    }

private:
    ImproveCalibDlg& dialog_;
};

namespace
{
template <class Control>
Control* Named(Control* control, const std::string& id)
{
    control->setObjectName(QString::fromStdString(id));
    return control;
}
} // namespace

ImproveCalibDlg::ImproveCalibDlg(QWidget* parent)
    : ToolDialog(parent), browseMake_(Named(new ListCombo(this), "10460")),
      browseModel_(Named(new ListCombo(this), "10461")), browseNumber_(Named(new ListCombo(this), "10462")),
      combos_(*browseMake_, *browseModel_, *browseNumber_), mouseWatch_(std::make_unique<MouseWatch>(*this))
{
    setObjectName("259");
    setWindowTitle("Уточнение калибровки камеры");

    auto* lists = new QFormLayout;
    lists->addRow("Марка", browseMake_);
    lists->addRow("Модель", browseModel_);
    lists->addRow("Номер", browseNumber_);

    auto* sliders = new QFormLayout;
    for (int i = 0; i < kRefineSliderCount; ++i)
    {
        QSlider* slider = Named(new QSlider(Qt::Horizontal, this), std::to_string(10463 + i));
        slider->setTickPosition(QSlider::TicksBelow);
        slider->installEventFilter(mouseWatch_.get());
        QLabel* label = Named(new QLabel(this), std::to_string(10471 + i));
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("F=00.000 mm"));
        sliders->addRow(label, slider);
        sliders_[i] = slider;
        labels_[i] = label;
        // The user's moves only: placing a thumb from code (SetSliders) sends
        // no action, so it writes nothing into the camera.
        connect(slider, &QAbstractSlider::actionTriggered, this, [this, i] { OnSliderAction(i); });
        connect(slider, &QAbstractSlider::sliderReleased, this, [this] { FinishChange(); });
        connect(slider, &QAbstractSlider::valueChanged, this,
                [this]
                {
                    if (!refitWhenValueSet_)
                        return;
                    refitWhenValueSet_ = false;
                    FinishChange();
                });
    }
    info_ = Named(new QLabel(this), "10483");

    save_ = Named(new ImageButton("Сохранить изменения", QString(), this), "10480");
    reset_ = Named(new ImageButton("Сбросить", QString(), this), "10479");
    database_ = Named(new ImageButton("База", QString(), this), "10482");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(reset_);
    buttons->addStretch(1);
    buttons->addWidget(database_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(sliders);
    layout->addWidget(info_);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());

    connect(browseMake_, &QComboBox::activated, this, [this] { OnSelchangeMake(); });
    connect(browseModel_, &QComboBox::activated, this, [this] { OnSelchangeModel(); });
    connect(browseNumber_, &QComboBox::activated, this, [this] { OnSelchangeNumber(); });
    connect(save_, &QPushButton::clicked, this, [this] { OnSaveChanges(); });
    connect(reset_, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(database_, &QPushButton::clicked, this, [] { OnViewCameraDatabase(); });

    OnInitDialog();
}

ImproveCalibDlg::~ImproveCalibDlg()
{
    // The watch goes before the sliders it watches.
    for (QSlider* slider : sliders_)
        slider->removeEventFilter(mouseWatch_.get());
}

void ImproveCalibDlg::OnInitDialog()
{
    save_->setToolTip("Сохранить изменения в базе");
    reset_->setToolTip("Вернуть начальные параметры калибровки");
    database_->setToolTip("Открыть базу калибровок");
    // While this dialog has been opened the focal length is the entry's and
    // the slider's, not the project's own.
    if (CameraModel* camera = CameraModel::Instance())
        camera->bfmod = false;
    FillCameraCombos();
    SetCameraLoaded(false);
    LoadSelectedCamera();
}

void ImproveCalibDlg::FillCameraCombos()
{
    const ProjectSettings& project = Project();
    combos_.ShowCamera(project.cameraDatabase.get(), project.marka, project.model, project.nomer);
    TakeValues();
}

void ImproveCalibDlg::TakeValues()
{
    browseMake = combos_.Make();
    browseModel = combos_.Model();
    browseNumber = combos_.Number();
}

void ImproveCalibDlg::OnSelchangeMake()
{
    combos_.OnMakeChosen(Project().cameraDatabase.get());
    if (browseModel_->count() > 0)
        ApplySelectedCamera();
}

void ImproveCalibDlg::OnSelchangeModel()
{
    combos_.OnModelChosen(Project().cameraDatabase.get());
    ApplySelectedCamera();
}

void ImproveCalibDlg::OnSelchangeNumber() { ApplySelectedCamera(); }

void ImproveCalibDlg::LoadSelectedCamera()
{
    TakeValues();
    const CameraDatabase* database = Project().cameraDatabase.get();
    CameraModel* camera = CameraModel::Instance();
    if (!database || !camera)
        return;
    if (!LoadRefinedCamera(*database, browseMake, browseModel, browseNumber, *camera))
    {
        SetCameraLoaded(false);
        return;
    }
    SetSliders();
    SetCameraLoaded(true);
}

void ImproveCalibDlg::ApplySelectedCamera()
{
    TakeValues();
    const CameraDatabase* database = Project().cameraDatabase.get();
    CameraModel* camera = CameraModel::Instance();
    if (!database || !camera)
        return;
    switch (::ApplySelectedCamera(*database, Project(), browseMake, browseModel, browseNumber, *camera))
    {
    case CameraChoiceOutcome::Loaded:
        SetSliders();
        SetCameraLoaded(true);
        break;
    case CameraChoiceOutcome::NotFound:
        // The camera in use stays; so do the sliders, and the lists name it again.
        FillCameraCombos();
        break;
    case CameraChoiceOutcome::Incomplete:
        // The user is between choices (a model without numbers): the lists
        // stay for the next choice, but they name no camera to tune or save.
        SetCameraLoaded(false);
        break;
    }
}

void ImproveCalibDlg::SetSliders()
{
    const CameraModel* camera = CameraModel::Instance();
    if (!camera)
        return;
    const auto settings = RefineSliderSettings(*camera);
    for (int i = 0; i < kRefineSliderCount; ++i)
    {
        QSlider* slider = sliders_[i];
        slider->setRange(settings[i].minimum, settings[i].maximum);
        slider->setValue(settings[i].position);
        // A track bar's default page: a fifth of its range.
        slider->setPageStep(std::max(1, (settings[i].maximum - settings[i].minimum) / 5));
        slider->setTickInterval(slider->pageStep());
        labels[i] = settings[i].label;
        labels_[i]->setText(QString::fromStdString(labels[i]));
    }
    refitPending_ = false;
    refitWhenValueSet_ = false;
}

void ImproveCalibDlg::OnHScroll(RefineSlider slider, int position)
{
    CameraModel* camera = CameraModel::Instance();
    if (!camera || !cameraLoaded_)
        return;
    const int index = static_cast<int>(slider);
    labels[index] = MoveRefineSlider(slider, position, *camera);
    labels_[index]->setText(QString::fromStdString(labels[index]));
}

void ImproveCalibDlg::OnSliderReleased()
{
    if (CameraModel* camera = CameraModel::Instance())
        camera->Recompute(true);
}

void ImproveCalibDlg::OnReset() { LoadSelectedCamera(); }

void ImproveCalibDlg::OnSaveChanges()
{
    TakeValues();
    CameraDatabase* database = Project().cameraDatabase.get();
    const CameraModel* camera = CameraModel::Instance();
    if (!database || !camera || !cameraLoaded_)
        return;
    SaveRefinedCamera(*database, browseMake, browseModel, browseNumber, *camera);
}

void ImproveCalibDlg::SetCameraLoaded(bool loaded)
{
    cameraLoaded_ = loaded;
    for (QSlider* slider : sliders_)
        slider->setEnabled(loaded);
    save_->setEnabled(loaded);
    reset_->setEnabled(loaded);
    if (!loaded)
    {
        heldSlider_ = nullptr;
        refitPending_ = false;
        refitWhenValueSet_ = false;
    }
}

void ImproveCalibDlg::OnSliderAction(int index)
{
    QSlider* slider = sliders_[index];
    const int position = slider->sliderPosition();
    // value() still holds the old place: a key at the end of the range moves nothing.
    if (position == slider->value() || !cameraLoaded_)
        return;
    OnHScroll(static_cast<RefineSlider>(index), position);
    refitPending_ = true;
    // A key or wheel step has no release: it is a finished change of its own.
    if (!slider->isSliderDown() && heldSlider_ != slider)
        refitWhenValueSet_ = true;
}

void ImproveCalibDlg::FinishChange()
{
    if (!refitPending_)
        return;
    refitPending_ = false;
    OnSliderReleased();
}

void ImproveCalibDlg::OnMouseReleased(QSlider* slider)
{
    if (heldSlider_ != slider)
        return;
    heldSlider_ = nullptr;
    // A drag ends when the slider lets its thumb go (sliderReleased), after
    // this; a click on the groove has no thumb to let go.
    if (!slider->isSliderDown())
        FinishChange();
}

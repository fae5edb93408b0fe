/*
 * Moves a new camera's values between the input fields, `values` and the camera database.
 * TakeFieldValues brings the fields into `values`, an import or AddNewCamera then works on
 * `values`, and ShowValues writes them back to the fields. The browsing lists are a separate path:
 * they are filled from the project's database through combos_, and a choice in them does not touch
 * `values`. The constructor builds the controls first and calls OnInitDialog last, because that
 * fills them.
 */
#include "app/CalibKvaDlg.h"

#include "model/ShellService.h"
#include "platform/ImageButton.h"
#include "platform/ListCombo.h"
#include "platform/NumberField.h"
#include "platform/NumberText.h"
#include "platform/UserService.h"
#include "project/AddNewCamera.h"
#include "project/CalibrationImport.h"
#include "project/CameraDatabase.h"
#include "settings/ProjectSettings.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace
{
// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <class Control>
Control* Named(Control* control, const char* id)
{
    control->setObjectName(id);
    return control;
}

// The make, model and number are lines of the database file: a line break
// typed or pasted into one becomes a space at once, so the field shows what
// will be stored.
void KeepSingleLine(QLineEdit* field)
{
    // The setText below emits textChanged again; that second call finds no line break and returns,
    // which ends the recursion. It therefore relies on SingleLineText leaving neither of the two
    // characters in the text.
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field](const QString& text)
                     {
                         if (!text.contains('\n') && !text.contains('\r'))
                             return;
                         // Read before setText, which moves the cursor to the end. It is limited
                         // to the new length afterwards, as the cleaned line may be shorter than
                         // the old text.
                         const int cursor = field->cursorPosition();
                         const QString line = QString::fromStdString(SingleLineText(text.toStdString()));
                         field->setText(line);
                         field->setCursorPosition(std::min(cursor, static_cast<int>(line.size())));
                     });
}

// A picture size is a whole number of pixels: a fraction or a number beyond
// an int is refused with the number prompt, as text that is no number is.
bool TakeWholeNumber(NumberField& field, int& member, bool prompt)
{
    double value = 0.0;
    // With the prompt, TakeValue does the reading and the complaining; without it the text is
    // parsed directly, so that no message appears. In both cases the member is still untouched
    // when this fails.
    if (prompt ? !field.TakeValue(value) : !NumberText::ParseField(field.text().toStdString(), value))
        return false;
    // The range is tested on the double, before the cast, because converting a value that does not
    // fit an int is undefined. 1920 passes; 1920.5 differs from its truncation 1920 and is
    // refused, and a NaN fails the first comparison.
    if (value == std::trunc(value) && value >= std::numeric_limits<int>::min()
        && value <= std::numeric_limits<int>::max())
    {
        member = static_cast<int>(value);
        return true;
    }
    // The text did parse as a number here, so TakeValue had nothing to object to and the message
    // has to be raised in this place.
    if (prompt)
    {
        ShowMessage(NumberField::kPrompt, kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
        field.setFocus(Qt::OtherFocusReason);
        field.selectAll();
    }
    return false;
}

bool TakeNumber(NumberField& field, double& member, bool prompt)
{
    if (prompt)
        return field.TakeValue(member);
    // Parsed into a local first, so a field that holds no number leaves the member as it was.
    double value = 0.0;
    if (!NumberText::ParseField(field.text().toStdString(), value))
        return false;
    member = value;
    return true;
}

// A null `before` means write unconditionally; otherwise the field is written only when the value
// has changed, which keeps the user's own typing in the others.
void ShowText(QLineEdit* field, const std::string& value, const std::string* before)
{
    if (!before || *before != value)
        field->setText(QString::fromStdString(value));
}

template <class Number>
void ShowNumber(NumberField* field, Number value, const Number* before)
{
    // An exact comparison is enough for doubles too: `before` is a copy of the same members, so a
    // value nobody assigned compares equal.
    if (!before || *before != value)
        field->SetValue(value);
}
} // namespace

// combos_ keeps references to the three browsing lists, so these must be created before it.
// Members are initialised in the order of their declaration, not of this list, so the lists must
// stay declared ahead of combos_ in the class.
CalibKvaDlg::CalibKvaDlg(QWidget* parent)
    : ToolDialog(parent), browseMake_(Named(new ListCombo(this), "10434")),
      browseModel_(Named(new ListCombo(this), "10435")), browseNumber_(Named(new ListCombo(this), "10436")),
      combos_(*browseMake_, *browseModel_, *browseNumber_)
{
    setObjectName("255");
    setWindowTitle("Новая камера");

    make_ = Named(new QLineEdit(this), "10437");
    model_ = Named(new QLineEdit(this), "10438");
    number_ = Named(new QLineEdit(this), "10439");
    for (QLineEdit* field : {make_, model_, number_})
        KeepSingleLine(field);
    const auto numberField = [this](const char* id) { return Named(new NumberField(this), id); };
    width_ = numberField("10448");
    height_ = numberField("10449");
    fMm_ = numberField("10481");
    fx_ = numberField("10440");
    cx_ = numberField("10441");
    cy_ = numberField("10442");
    k1_ = numberField("10443");
    k2_ = numberField("10444");
    k3_ = numberField("10445");
    p1_ = numberField("10446");
    p2_ = numberField("10447");
    viewDatabase_ = Named(new ImageButton("Просмотр базы камер", QString(), this), "10450");
    importTxt_ = Named(new ImageButton("TXT", QString(), this), "10451");
    importXml_ = Named(new ImageButton("XML", QString(), this), "10482");
    addCamera_ = Named(new ImageButton("Добавить камеру в базу", QString(), this), "10433");

    auto* browse = new QGroupBox("Цифровые камеры в базе", this);
    auto* browseForm = new QFormLayout(browse);
    browseForm->addRow("Марка", browseMake_);
    browseForm->addRow("Модель", browseModel_);
    browseForm->addRow("Номер", browseNumber_);
    browseForm->addRow(viewDatabase_);

    auto* camera = new QGroupBox("Новая камера", this);
    auto* cameraForm = new QFormLayout(camera);
    cameraForm->addRow("Марка", make_);
    cameraForm->addRow("Модель", model_);
    cameraForm->addRow("Номер", number_);

    auto* picture = new QGroupBox("Параметры снимка", this);
    auto* pictureForm = new QFormLayout(picture);
    pictureForm->addRow("Ширина", width_);
    pictureForm->addRow("Высота", height_);

    auto* lens = new QGroupBox("Параметры объектива", this);
    auto* lensForm = new QFormLayout(lens);
    lensForm->addRow("F, mm", fMm_);
    lensForm->addRow("F, pixel", fx_);
    lensForm->addRow("Cx", cx_);
    lensForm->addRow("Cy", cy_);

    auto* distortion = new QGroupBox("Коэфф. дисторсии", this);
    auto* distortionForm = new QFormLayout(distortion);
    distortionForm->addRow("K1", k1_);
    distortionForm->addRow("K2", k2_);
    distortionForm->addRow("K3", k3_);
    distortionForm->addRow("P1", p1_);
    distortionForm->addRow("P2", p2_);

    auto* import = new QGroupBox("Загрузить калибровку из 3DF Zephyr", this);
    auto* importRow = new QHBoxLayout(import);
    importRow->addWidget(importTxt_);
    importRow->addWidget(importXml_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(browse, 0, 0);
    grid->addWidget(camera, 1, 0);
    grid->addWidget(picture, 2, 0);
    grid->addWidget(lens, 0, 1);
    // Spans rows 1 and 2, beside both the camera group and the picture group.
    grid->addWidget(distortion, 1, 1, 2, 1);
    grid->addWidget(import, 3, 0);
    grid->addWidget(addCamera_, 3, 1);

    // A choice by the user moves the cascade on, not the filling of a list.
    connect(browseMake_, &QComboBox::activated, this, [this] { OnSelchangeMake(); });
    connect(browseModel_, &QComboBox::activated, this, [this] { OnSelchangeModel(); });
    connect(viewDatabase_, &QPushButton::clicked, this, [] { OnViewCameraDatabase(); });
    connect(importTxt_, &QPushButton::clicked, this, [this] { OnImportTxt(); });
    connect(importXml_, &QPushButton::clicked, this, [this] { OnImportXml(); });
    connect(addCamera_, &QPushButton::clicked, this, [this] { OnAddCamera(); });

    OnInitDialog();
}

CalibKvaDlg::~CalibKvaDlg() = default;

void CalibKvaDlg::OnInitDialog()
{
    FillCameraCombos();
    viewDatabase_->setToolTip("Открыть базу с калибровочными параметрами камер");
    importTxt_->setToolTip("Загрузить файл калибровки TXT\n из программы 3DF Zephyr Free");
    importXml_->setToolTip("Загрузить файл калибровки XML\n из программы 3DF Zephyr Free");
    addCamera_->setToolTip("Добавить калибровку камеры в базу");
    ShowValues();
}

void CalibKvaDlg::FillCameraCombos()
{
    // Each step of the cascade only as far as the project names a camera;
    // where the fields name one, the lists show it instead.
    const ProjectSettings& project = Project();
    std::string make, model, number;
    // The nesting stops at the first text the project lacks: with a make but no model only the
    // make is passed on, and without a make all three stay empty, whatever the fields hold. Within
    // a step a text in `values` wins over the project's.
    if (!project.marka.empty())
    {
        make = values.make.empty() ? project.marka : values.make;
        if (!project.model.empty())
        {
            model = values.model.empty() ? project.model : values.model;
            if (!project.nomer.empty())
                number = values.number.empty() ? project.nomer : values.number;
        }
    }
    combos_.ShowCamera(project.cameraDatabase.get(), make, model, number);
}

void CalibKvaDlg::OnSelchangeMake() { combos_.OnMakeChosen(Project().cameraDatabase.get()); }

void CalibKvaDlg::OnSelchangeModel() { combos_.OnModelChosen(Project().cameraDatabase.get()); }

// Shared by both import buttons, which differ only in the function passed in. When that function
// answers false, the fields are not rewritten.
void CalibKvaDlg::Import(bool (*import)(NewCameraValues&))
{
    // What is typed but not yet taken counts as the fields' values: an import
    // that does not fill a field (the XML export has no number) leaves it.
    TakeFieldValues(false);
    // The copy is taken after the fields were read, so it matches what they show. If number "7"
    // was typed and the import sets only fx, number is equal on both sides and its field is left
    // alone, while fx is rewritten.
    const NewCameraValues before = values;
    if (import(values))
        ShowValues(&before);
}

void CalibKvaDlg::OnImportTxt() { Import(ImportTxtCalibration); }

void CalibKvaDlg::OnImportXml() { Import(ImportXmlCalibration); }

void CalibKvaDlg::OnAddCamera()
{
    // A field that fails the exchange ends the command before the database is touched.
    if (!TakeFieldValues(true))
        return;
    CameraDatabase* database = Project().cameraDatabase.get();
    if (!database)
        return;
    // The two callbacks let AddNewCamera refresh the browsing lists and the fields without knowing
    // this dialog.
    AddNewCamera(
        values, *database, [this] { FillCameraCombos(); }, [this] { ShowValues(); });
}

void CalibKvaDlg::OnCloseToolDialog()
{
    // The dialog is marked closed and hidden before the frame is asked to close its tools.
    // CloseTools destroys the dialog, so that call must stay last and no member may be used after
    // it.
    closed = true;
    hide();
    Shell().CloseTools(false);
}

bool CalibKvaDlg::TakeFieldValues(bool prompt)
{
    // The three texts cannot fail, so they are taken in either mode, even when a number further
    // down is refused.
    values.make = SingleLineText(make_->text().toStdString());
    values.model = SingleLineText(model_->text().toStdString());
    values.number = SingleLineText(number_->text().toStdString());
    struct Field
    {
        NumberField* field;
        double* member;
    };
    // The table's order is the order in which the fields are checked, and so decides which one is
    // prompted for first.
    const Field lens[] = {{fMm_, &values.fMm}, {fx_, &values.fx}, {cx_, &values.cx},
                          {cy_, &values.cy},   {k1_, &values.k1}, {k2_, &values.k2},
                          {k3_, &values.k3},   {p1_, &values.p1}, {p2_, &values.p2}};
    // With the prompt the first field that fails ends the exchange, so the
    // prompt shows once; without it every field that holds a number is taken.
    bool taken = true;
    // Captures by reference, so it sees each new result: with the prompt it turns false after the
    // first failure, without it it stays true throughout.
    const auto goOn = [&] { return taken || !prompt; };
    // `taken` stands after the call so that the call is made even when an earlier field failed,
    // while that failure is still remembered. Without the prompt, width "abc" and height "1080"
    // store the height and yet answer false.
    if (goOn())
        taken = TakeWholeNumber(*width_, values.width, prompt) && taken;
    if (goOn())
        taken = TakeWholeNumber(*height_, values.height, prompt) && taken;
    for (const Field& f : lens)
        if (goOn())
            taken = TakeNumber(*f.field, *f.member, prompt) && taken;
    return taken;
}

// With `before` null each conditional passes a null pointer on, and every field is written.
void CalibKvaDlg::ShowValues(const NewCameraValues* before)
{
    ShowText(make_, values.make, before ? &before->make : nullptr);
    ShowText(model_, values.model, before ? &before->model : nullptr);
    ShowText(number_, values.number, before ? &before->number : nullptr);
    ShowNumber(width_, values.width, before ? &before->width : nullptr);
    ShowNumber(height_, values.height, before ? &before->height : nullptr);
    ShowNumber(fMm_, values.fMm, before ? &before->fMm : nullptr);
    ShowNumber(fx_, values.fx, before ? &before->fx : nullptr);
    ShowNumber(cx_, values.cx, before ? &before->cx : nullptr);
    ShowNumber(cy_, values.cy, before ? &before->cy : nullptr);
    ShowNumber(k1_, values.k1, before ? &before->k1 : nullptr);
    ShowNumber(k2_, values.k2, before ? &before->k2 : nullptr);
    ShowNumber(k3_, values.k3, before ? &before->k3 : nullptr);
    ShowNumber(p1_, values.p1, before ? &before->p1 : nullptr);
    ShowNumber(p2_, values.p2, before ? &before->p2 : nullptr);
}

/*
 * Runs the dialog that loads, lists, turns and removes photographs and picks the camera by make,
 * model and number. Photograph actions change the document at once, while a chosen camera is only
 * marked as changed and its calibration is loaded when CloseDialog calls ApplyCamera. The strings
 * make, model and number mirror the three combos: LoadControls copies them out and TakeValues
 * copies them back. A table row is tied to its photograph only by the file path, so row actions go
 * through PositionOfRow to find the place in the photo set.
 */
#include "app/BmpPathDlg.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/ButtonPictures.h"
#include "app/CMainFrame.h"
#include "app/CameraCombos.h"
#include "app/DialogUnits.h"
#include "app/LoadProcDlg.h"
#include "app/SidesFile.h"
#include "document/CPraxaDoc.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "platform/DataFolders.h"
#include "platform/ImageButton.h"
#include "platform/ListCombo.h"
#include "platform/NumberText.h"
#include "platform/ReportList.h"
#include "platform/UserService.h"
#include "project/CameraDatabase.h"
#include "project/LoadCameraWhole.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace
{
// Lets the camera's size appear in the size message as an integer, like the photograph's own.
std::string Decimal(double value) { return NumberText::FormatInteger(NumberText::TruncateToInt64(value)); }

// The parent owns the button, as usual in Qt. Picture 248 serves both counter-clockwise buttons
// and 249 both clockwise ones.
ImageButton* TurnButton(const char* id, int bitmap, const char* toolTip, QWidget* parent)
{
    auto* button = new ImageButton("90", QString::fromUtf8(toolTip), parent);
    button->setObjectName(id);
    button->SetPicture(ButtonPicture(bitmap));
    return button;
}
} // namespace

BmpPathDlg::BmpPathDlg(CMainFrame& frame) : ToolDialog(&frame, KeyFilter::EnterAndEscape), frame_(frame)
{
    setObjectName("130");
    setWindowTitle(QString::fromUtf8("Загрузка снимков"));
    PlaceAsTemplate(*this, 100, 360, 337, 261, kShellDlg8);

    auto* camera = new QGroupBox(QString::fromUtf8("Цифровая камера"), this);
    make_ = new ListCombo(camera);
    make_->setObjectName("1072");
    model_ = new ListCombo(camera);
    model_->setObjectName("1073");
    number_ = new ListCombo(camera);
    number_->setObjectName("1074");
    auto* cameraForm = new QFormLayout(camera);
    cameraForm->addRow(QString::fromUtf8("Марка :"), make_);
    cameraForm->addRow(QString::fromUtf8("Модель :"), model_);
    cameraForm->addRow(QString::fromUtf8("Номер :"), number_);
    // The helper works on these three combos, so they have to exist before it is made.
    combos_ = std::make_unique<CameraCombos>(*make_, *model_, *number_);

    load_ = new ImageButton(QString::fromUtf8("Загрузить снимки"), QString::fromUtf8("Загрузить снимки"), this);
    load_->setObjectName("10416");
    delete_ = new ImageButton(QString::fromUtf8("Удалить снимок"), QString(), this);
    delete_->setObjectName("10233");
    // Deleting needs a selected row, so the button stays disabled until OnListClick sees one.
    delete_->setEnabled(false);
    list_ = new ReportList(this);
    list_->setObjectName("10234");

    turnLeftCcw_ = TurnButton("10412", 248, "Развернуть левый снимок на 90гр. против часовой стрелки", this);
    turnLeftCw_ = TurnButton("10413", 249, "Развернуть левый снимок на 90гр. по часовой стрелке", this);
    turnRightCcw_ = TurnButton("10414", 248, "Развернуть правый снимок на 90гр. против часовой стрелки", this);
    turnRightCw_ = TurnButton("10415", 249, "Развернуть правый снимок на 90гр. по часовой стрелке", this);
    auto* turns = new QGridLayout;
    turns->addWidget(new QLabel(QString::fromUtf8("Лев.снимок"), this), 0, 0, 1, 2, Qt::AlignCenter);
    turns->addWidget(new QLabel(QString::fromUtf8("Прав.снимок"), this), 0, 2, 1, 2, Qt::AlignCenter);
    turns->addWidget(turnLeftCcw_, 1, 0);
    turns->addWidget(turnLeftCw_, 1, 1);
    turns->addWidget(turnRightCcw_, 1, 2);
    turns->addWidget(turnRightCw_, 1, 3);

    auto* top = new QHBoxLayout;
    top->addWidget(camera, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(load_);
    side->addLayout(turns);
    side->addStretch(1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(delete_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    // Works out the geometry now instead of waiting for the dialog to be shown.
    layout->activate();

    // The user's choices only: filling a list from code moves nothing on.
    connect(make_, &QComboBox::activated, this, [this] { OnMakeChosen(); });
    connect(model_, &QComboBox::activated, this, [this] { OnModelChosen(); });
    connect(number_, &QComboBox::activated, this, [this] { OnNumberChosen(); });
    connect(load_, &QPushButton::clicked, this, [this] { OnLoadPhotos(); });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDeletePhoto(); });
    connect(list_, &ReportList::listClicked, this, [this] { OnListClick(); });
    connect(turnLeftCcw_, &QPushButton::clicked, this, [this] { OnTurn(ShellView::Left, false); });
    connect(turnLeftCw_, &QPushButton::clicked, this, [this] { OnTurn(ShellView::Left, true); });
    connect(turnRightCcw_, &QPushButton::clicked, this, [this] { OnTurn(ShellView::Right, false); });
    connect(turnRightCw_, &QPushButton::clicked, this, [this] { OnTurn(ShellView::Right, true); });

    // This comes last because it fills the combos and the list created above.
    OnInitDialog();
}

// Defined here, where CameraCombos is a complete type, as deleting it through its smart pointer
// requires.
BmpPathDlg::~BmpPathDlg() = default;

bool BmpPathDlg::OnInitDialog()
{
    // Lets the next CloseDialog take the values from the combos again.
    closed = false;
    FillCameraCombos();
    FillPhotoList();
    // The measuring-object dialog starts from the sides of the last object
    // used; a user who has none yet is given the usual 1.7 m.
    const std::string sides = SidesFile::Path();
    // The defaults are written only when there is no file yet, so sides the user has already
    // stored are kept. An empty path skips the step.
    if (!sides.empty() && !FileExists(sides))
    {
        const double standard[3] = {1.7, 1.7, 1.7};
        SidesFile::Write(sides, standard);
    }
    // Has to follow FillCameraCombos, which sets the three strings copied into the combos here.
    LoadControls();
    return true;
}

void BmpPathDlg::FillCameraCombos()
{
    const ProjectData& project = frame_.projectData;
    combos_->ShowCamera(project.cameraDatabase.get(), project.marka, project.model, project.nomer);
    // The three names are taken as a chain that stops at the first empty one. A project with a
    // make but no model replaces make and leaves model and number as they were.
    if (project.marka.empty())
        return;
    make = project.marka;
    if (project.model.empty())
        return;
    model = project.model;
    if (!project.nomer.empty())
        number = project.nomer;
}

void BmpPathDlg::LoadControls()
{
    make_->SetText(make);
    model_->SetText(model);
    number_->SetText(number);
}

void BmpPathDlg::TakeValues()
{
    make = make_->Text();
    model = model_->Text();
    number = number_->Text();
}

void BmpPathDlg::OnMakeChosen()
{
    frame_.document.camera.bfmod = false;
    // The strings are read before the combos react, so model and number are the texts shown up to
    // now. ApplyCamera reads all three again before using them.
    TakeValues();
    combos_->OnMakeChosen(frame_.projectData.cameraDatabase.get());
    cameraChanged = true;
}

void BmpPathDlg::OnModelChosen()
{
    frame_.document.camera.bfmod = false;
    TakeValues();
    combos_->OnModelChosen(frame_.projectData.cameraDatabase.get());
    cameraChanged = true;
}

void BmpPathDlg::OnNumberChosen()
{
    // The number is not copied here, since ApplyCamera reads the combos itself when the dialog
    // closes.
    frame_.document.camera.bfmod = false;
    cameraChanged = true;
}

void BmpPathDlg::FillPhotoList()
{
    // The table is rebuilt from nothing each time, so the row numbers run from 1 without gaps
    // after a deletion as well.
    list_->DeleteAllRows();
    // The column shares add up to 1.
    list_->SetColumns({{QString::fromUtf8("№"), 0.06},
                       {QString::fromUtf8("Файл снимка"), 0.66},
                       {QString::fromUtf8("Ориентир"), 0.14},
                       {QString::fromUtf8("Сит.точки"), 0.14}});
    const PhotoSet& photos = frame_.document.photos;
    // The marks come for every entry of the set, emptied slots included; a
    // row takes those of its own photograph.
    const std::vector<std::string> orientirMarks = photos.GetOrientirMarks();
    const std::vector<std::string> nodeMarks = photos.GetNodeMarks();
    for (std::size_t position = 0; position < photos.Count(); ++position)
    {
        Manag* photo = photos.At(position);
        // Emptied slots get no row, so a row index can be lower than the position in the set: with
        // slot 0 empty, the photograph at position 1 lands in row 0 and is numbered 1.
        if (!photo->Photo().HasImage())
            continue;
        const int row = list_->AddRow(NumberText::FormatInteger(list_->RowCount() + 1));
        list_->SetText(row, 1, photo->Photo().filePath);
        // The marks are indexed by position, not by row, and a list of marks shorter than the set
        // gives an empty cell.
        list_->SetText(row, 2, position < orientirMarks.size() ? orientirMarks[position] : std::string());
        list_->SetText(row, 3, position < nodeMarks.size() ? nodeMarks[position] : std::string());
    }
}

void BmpPathDlg::OnLoadPhotos()
{
    FileDialogRequest request;
    request.title = "Выберите снимок";
    request.filter = "JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG||";
    // The dialog opens where the last photograph came from.
    request.initialFolder = frame_.projectData.lastPhotoPath;
    const std::vector<std::string> paths = AskOpenFiles(request);
    // An empty list, as after a cancelled dialog, ends here before a progress window is made.
    if (paths.empty())
        return;

    // The window is destroyed when this function returns, whichever files loaded.
    auto progress = std::make_unique<LoadProcDlg>(&frame_);
    progress->Bar()->setRange(0, static_cast<int>(paths.size()));
    progress->Bar()->setValue(0);
    progress->show();
    progress->PlaceOver(frame_);
    // The loop below keeps this thread busy until the last file, so messages are pumped here and
    // after each file to let the bar repaint.
    Shell().PumpMessage();

    PhotoSet& photos = frame_.document.photos;
    int n = 0;
    for (const std::string& path : paths)
    {
        ++n;
        // Remembered before the outcome is known, so a file that is already loaded or fails to
        // load also sets the next starting folder.
        frame_.projectData.lastPhotoPath = path;
        if (photos.IsLoaded(path))
        {
            ShowMessage(kAlreadyLoaded + path);
        }
        else
        {
            // Both sides are looked up again for each file, because the file before may have
            // filled one. With both views empty and three good files, the first goes left, the
            // second right and the third only into the set. If the first fails, the left side is
            // still empty and the second file is tried there.
            Manag* left = frame_.ViewManag(ShellView::Left);
            Manag* right = frame_.ViewManag(ShellView::Right);
            bool loaded = false;
            if (left && !left->Photo().HasImage())
            {
                loaded = frame_.bmp1View->LoadPhoto(path);
                if (loaded)
                    frame_.bmp1View->FitToPhoto();
            }
            else if (right && !right->Photo().HasImage())
            {
                loaded = frame_.bmp2View->LoadPhoto(path);
                if (loaded)
                    frame_.bmp2View->FitToPhoto();
            }
            else
            {
                loaded = photos.AddPhoto(path);
            }
            // A file that does not decode leaves its slot empty and gets no
            // row: a row stands for a photograph of the set.
            if (loaded)
                AddPhotoRow(path);
            else
                ShowMessage(kNotLoaded + path);
        }
        // Counts files tried, not files loaded, so the bar reaches its end even when some are
        // refused.
        progress->Bar()->setValue(n);
        Shell().PumpMessage();
    }
}

// Fills only the number and the path; the two mark columns are filled when FillPhotoList next
// rebuilds the table.
void BmpPathDlg::AddPhotoRow(const std::string& path)
{
    const int row = list_->AddRow(NumberText::FormatInteger(list_->RowCount() + 1));
    list_->SetText(row, 1, path);
}

// Finds the photograph by the path shown in the row, because rows skip emptied slots and so do not
// match positions. The result is empty for a negative row, meaning no selection, and for a path no
// longer in the set.
std::optional<std::size_t> BmpPathDlg::PositionOfRow(int row) const
{
    if (row < 0)
        return std::nullopt;
    const std::string path = list_->Text(row, 1);
    const PhotoSet& photos = frame_.document.photos;
    for (std::size_t position = 0; position < photos.Count(); ++position)
    {
        const BmpRect& picture = photos.At(position)->Photo();
        // The image test keeps an emptied slot from matching, whatever path it still holds.
        if (picture.HasImage() && picture.filePath == path)
            return position;
    }
    return std::nullopt;
}

void BmpPathDlg::OnListClick()
{
    const int row = list_->SelectedRow();
    if (const std::optional<std::size_t> position = PositionOfRow(row))
        frame_.document.photos.SelectPhoto(*position);
    delete_->setEnabled(row >= 0);
}

void BmpPathDlg::OnDeletePhoto()
{
    if (const std::optional<std::size_t> position = PositionOfRow(list_->SelectedRow()))
    {
        // The order matters: the photograph leaves the set first, so that the refit, the rebuilt
        // table and the redrawn views all work without it.
        frame_.document.photos.RemovePhoto(*position);
        frame_.document.camera.Recompute(true);
        // Rows after the deleted one change their numbers, so the whole table is rebuilt: deleting
        // row 2 of 3 turns the third into number 2.
        FillPhotoList();
        frame_.RedrawAllViews();
    }
    // The rebuilt table needs a new click before a row can be deleted again.
    delete_->setEnabled(false);
}

void BmpPathDlg::OnTurn(ShellView side, bool clockwise)
{
    Manag* photo = frame_.ViewManag(side);
    if (!photo)
        return;
    if (clockwise)
        photo->RotatePhotoRight();
    else
        photo->RotatePhotoLeft();
    // A quarter turn swaps the picture's width and height, so the earlier fit no longer suits the
    // view.
    frame_.FitToPhoto(side);
}

void BmpPathDlg::ApplyCamera()
{
    // Needed because a newly chosen number has not been copied from its combo yet.
    TakeValues();
    if (make.empty() || model.empty() || number.empty())
    {
        ShowMessage(kAskAllCameraValues);
        return;
    }
    ProjectData& project = frame_.projectData;
    // The project names the camera it measures with: the identity changes
    // only with a calibration that loaded whole.
    bool hasMain = false;
    const CameraDatabase* database = project.cameraDatabase.get();
    // The null test comes first, so a missing database is not dereferenced. It ends in the same
    // message as a camera that does not load, and the project keeps its old camera names.
    if (!database || !LoadCameraWhole(*database, make, model, number, hasMain, false, frame_.document.camera))
    {
        ShowMessage(kCameraNotFound);
        return;
    }
    project.marka = make;
    project.model = model;
    project.nomer = number;
    // The objects were fitted with the previous calibration, so they are refitted once the new one
    // is in place.
    frame_.document.camera.Recompute(true);
}

// Only warns, with one message for each photograph whose size differs from the calibration;
// nothing is changed or refused.
void BmpPathDlg::CheckPhotoSizes() const
{
    const PhotoSet& photos = frame_.document.photos;
    const CameraModel& camera = frame_.document.camera;
    const std::vector<PhotoSet::ImageSize> sizes = photos.GetImageSizes();
    // Sizes and photographs are paired by position, so the loop stops at the end of the shorter
    // list.
    for (std::size_t position = 0; position < sizes.size() && position < photos.Count(); ++position)
    {
        // An empty slot keeps the size and title of the picture it held.
        if (!photos.At(position)->Photo().HasImage())
            continue;
        const PhotoSet::ImageSize& size = sizes[position];
        // Both sides must match in this order: with a 3000x2000 calibration, a 2000x3000 picture
        // is reported.
        if (size.width == camera.width && size.height == camera.height)
            continue;
        ShowMessage("Размер " + size.title + " " + NumberText::FormatInteger(size.width) + "x"
                    + NumberText::FormatInteger(size.height) + " не соответствует калибровочным параметрам "
                    + Decimal(camera.width) + "x" + Decimal(camera.height));
    }
}

void BmpPathDlg::CloseDialog()
{
    // The camera is applied first, so that the size check below compares with the newly loaded
    // calibration.
    if (cameraChanged)
        ApplyCamera();
    Manag* left = frame_.ViewManag(ShellView::Left);
    Manag* right = frame_.ViewManag(ShellView::Right);
    // With no photograph in either view, closing asks for no camera and checks no sizes.
    if ((left && left->Photo().HasImage()) || (right && right->Photo().HasImage()))
    {
        if (!make.empty() && !model.empty() && !number.empty())
            CheckPhotoSizes();
        else
            ShowMessage(kAskCamera);
    }
    // Values are taken once per opening. A repeated call skips this part until OnInitDialog clears
    // the flag, though the steps above run again.
    if (!closed)
    {
        TakeValues();
        closed = true;
    }
}

void BmpPathDlg::OnHelpInfo() { Shell().ShowHelpTopic("::/begin.htm"); }

// Returning false reports the key as not handled here; only F1 is used up.
bool BmpPathDlg::OnToolKey(QKeyEvent& event)
{
    if (event.key() != Qt::Key_F1)
        return false;
    OnHelpInfo();
    return true;
}

/*
 * Browses the fragment library as a tree, previews the chosen file and starts placing a copy of it
 * on the plan. The constructor builds the controls, registers the dialog as the open library
 * dialog and fills the tree; the destructor withdraws the registration. A selection is turned back
 * into a file path from the item texts and loaded into the preview, whose clone goes to the plan
 * view. Option boxes pass through the members into the project record, from which a later dialog
 * reads the rotation and key-scaling choices again.
 */
#include "app/FragSetDlg.h"

#include "app/CMainFrame.h"
#include "app/FragShowDlg.h"
#include "app/PlanView.h"
#include "model/Shape.h"
#include "platform/DataFolders.h"
#include "platform/ImageButton.h"
#include "settings/ProjectSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// One directory entry as AddFolderItems needs it: the bare name, without its folder, and how to
// treat it.
struct LibraryEntry
{
    std::string name;
    bool isFolder = false;
    // A folder reached through a symbolic link is shown but not listed: a
    // link to a folder above it would list for ever.
    bool descend = false;
};

// The entries of a folder sorted by name, as the library was always shown
// (the old file system listed them so; readdir gives no order). Names are
// compared without case first, so "а" and "Б" stand in the alphabet's order.
std::vector<LibraryEntry> ListFolder(const std::string& folder)
{
    std::vector<LibraryEntry> entries;
    std::error_code error;
    // The error_code overloads do not throw. A folder that cannot be opened gives an empty list,
    // and an error midway ends the scan with the entries read so far.
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end; it.increment(error))
    {
        LibraryEntry entry;
        entry.name = it->path().filename().string();
        // Separate from the loop's error, so an entry whose kind cannot be read does not stop the
        // scan; it is listed as a plain file.
        std::error_code kindError;
        entry.isFolder = it->is_directory(kindError);
        entry.descend = entry.isFolder && !it->is_symlink(kindError);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const LibraryEntry& a, const LibraryEntry& b)
              {
                  const QString left = QString::fromStdString(a.name);
                  const QString right = QString::fromStdString(b.name);
                  const int folded = left.compare(right, Qt::CaseInsensitive);
                  // Names equal but for case are ordered by their bytes, so "A.frag" and "a.frag"
                  // keep a fixed order whatever the directory returns.
                  return folded != 0 ? folded < 0 : a.name < b.name;
              });
    return entries;
}

QCheckBox* CheckBox(const char* text, const char* id, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(id);
    return box;
}

ImageButton* Button(const char* text, const char* id, QWidget* parent)
{
    auto* button = new ImageButton(QString::fromUtf8(text), QString::fromUtf8(text), parent);
    button->setObjectName(id);
    return button;
}
} // namespace

FragSetDlg::FragSetDlg(QWidget* parent) : ToolDialog(parent)
{
    setObjectName("134");
    setWindowTitle(QString::fromUtf8("Фрагмент"));
    resize(640, 460);

    tab_ = new QTabWidget(this);
    tab_->setObjectName("1043");
    preview_ = new FragShowDlg(tab_, true);
    tab_->addTab(preview_, QString());
    // One page and no caption: the tab control is only its frame.
    tab_->tabBar()->hide();
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("1106");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    coordinates_ = new QLabel(this);
    coordinates_->setObjectName("1108");
    length_ = new QLabel(this);
    length_->setObjectName("1113");
    createFragment_ = Button("Создать фрагмент", "10270", this);
    fit_ = Button("Под разм.окна", "1025", this);
    place_ = Button("Установить фрагмент", "1107", this);
    cancel_ = Button("Отмена", "1111", this);
    scaleKeys_ = CheckBox("Масштабирование(клав. + -) ", "10244", this);
    noRotate_ = CheckBox("Не вращать фрагмент(для бланков)", "10248", this);
    scaleX_ = CheckBox("X", "10378", this);
    scaleY_ = CheckBox("Y", "10379", this);
    // Length and width are always scaled together; the two boxes stay hidden.
    scaleX_->hide();
    scaleY_->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(tree_, 1);
    left->addWidget(createFragment_);
    left->addWidget(scaleKeys_);
    left->addWidget(noRotate_);
    auto* readouts = new QHBoxLayout;
    readouts->addWidget(coordinates_, 1);
    readouts->addWidget(length_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fit_);
    buttons->addWidget(place_);
    buttons->addWidget(cancel_);
    auto* right = new QVBoxLayout;
    right->addWidget(tab_, 1);
    right->addLayout(readouts);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    // Lays the children out at once instead of waiting for the first event pass.
    layout->activate();

    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelChanged(); });
    connect(place_, &QPushButton::clicked, this, [this] { OnPlaceFragment(); });
    connect(createFragment_, &QPushButton::clicked, this, [this] { OnCreateFragment(); });
    connect(fit_, &QPushButton::clicked, this, [this] { OnFitToWindow(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancelPlacement(); });
    // The boxes use clicked, which setChecked does not emit, so ShowFields can set them without
    // re-entering these handlers.
    connect(scaleKeys_, &QCheckBox::clicked, this, [this] { OnScaleKeys(); });
    connect(noRotate_, &QCheckBox::clicked, this, [this] { OnNoRotate(); });
    connect(scaleX_, &QCheckBox::clicked, this, [this] { OnScaleX(); });
    connect(scaleY_, &QCheckBox::clicked, this, [this] { OnScaleY(); });
    connect(preview_, &FragShowDlg::coordinatesChanged, coordinates_, &QLabel::setText);

    RegisterFragmentLibraryDialog(this);
    OnInitDialog();
}

FragSetDlg::~FragSetDlg()
{
    // Withdraws only its own registration; if another dialog has registered since, that one stays.
    if (OpenFragmentLibraryDialog() == this)
        RegisterFragmentLibraryDialog(nullptr);
}

std::string FragSetDlg::LibraryFolder() { return GetCommonDataFolder() + "библиотека/"; }

// Walks up the parents and joins the texts with "/": an item "stop.frag" under "signs" gives
// "signs/stop.frag". A null item ends the recursion with an empty string. The result is relative
// to LibraryFolder, so item texts must stay the exact file names.
std::string FragSetDlg::GetTreeItemPath(const QTreeWidgetItem* item)
{
    if (!item)
        return {};
    const std::string text = item->text(0).toStdString();
    const std::string parentPath = GetTreeItemPath(item->parent());
    return parentPath.empty() ? text : parentPath + "/" + text;
}

bool FragSetDlg::OnInitDialog()
{
    BuildLibraryTree();
    ProjectSettings& project = Project();
    // The record holds these options as integers; any nonzero value counts as set.
    bNoRotate = project.bFragNoRotate != 0;
    bScaleKeys = project.bFragScaleKeys != 0;
    // Both axes are forced on in the members and the record alike, whatever the project held,
    // because their boxes are hidden and the user could not turn them back on.
    bScaleX = bScaleY = true;
    project.bFragScaleX = project.bFragScaleY = 1;
    ShowFields();
    return true;
}

// ---- the library tree ----

void FragSetDlg::BuildLibraryTree()
{
    tree_->clear();
    AddFolderItems(LibraryFolder(), std::string(), nullptr, true);
}

// Adds one folder's entries and recurses into its subfolders. The folder argument must end with
// "/", since names are appended to it directly; relative is the same place seen from the library
// root, empty at the top.
void FragSetDlg::AddFolderItems(const std::string& folder, const std::string& relative, QTreeWidgetItem* parent,
                                bool topLevel)
{
    for (const LibraryEntry& entry : ListFolder(folder))
    {
        const std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
        // Every entry of the library itself is shown; below it, the folders
        // and the fragment files.
        if (!topLevel && !entry.isFolder && path.find(".frag") == std::string::npos)
            continue;
        // The parent passed to the constructor inserts the item and owns it, so clear() in
        // BuildLibraryTree frees the whole tree.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, QString::fromStdString(entry.name));
        if (entry.descend)
            AddFolderItems(folder + entry.name + "/", path, item, false);
    }
}

void FragSetDlg::OnSelChanged()
{
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    // Clearing the tree or the selection also gets here with nothing selected; the preview then
    // keeps its fragment.
    if (selected.isEmpty())
        return;
    const std::string path = GetTreeItemPath(selected.front());
    // Looks for "frag" anywhere in the relative path, folders included; a selection such as
    // "signs" leaves the preview alone.
    if (path.find("frag") == std::string::npos)
        return;
    preview_->LoadFragment(LibraryFolder() + path);
    preview_->FitToWindow();
}

// ---- buttons ----

void FragSetDlg::OnPlaceFragment()
{
    // The copy is owned here until it is moved to the plan view; with no view open it is freed on
    // return. A null clone means there is nothing to place.
    std::unique_ptr<Shape> copy(preview_->CloneFragmentWithAnchor());
    if (!copy)
        return;
    if (PlanView* view = PlanView::Instance())
        view->StartFragmentPlacement(std::move(copy));
}

// Touch no member after the command: it may already have destroyed this dialog.
void FragSetDlg::OnCreateFragment()
{
    // The frame's toggle ends the tools first, and with them this dialog.
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->OnCommand(32794);
}

void FragSetDlg::OnFitToWindow() { preview_->FitToWindow(); }

void FragSetDlg::OnCancelPlacement()
{
    if (PlanView* view = PlanView::Instance())
        view->CancelTool();
}

// ---- the options ----

void FragSetDlg::TakeValues()
{
    // Reads all four boxes, so each option handler refreshes every member but then stores only its
    // own option.
    bScaleKeys = scaleKeys_->isChecked();
    bNoRotate = noRotate_->isChecked();
    bScaleX = scaleX_->isChecked();
    bScaleY = scaleY_->isChecked();
}

void FragSetDlg::ShowFields()
{
    scaleKeys_->setChecked(bScaleKeys);
    noRotate_->setChecked(bNoRotate);
    scaleX_->setChecked(bScaleX);
    scaleY_->setChecked(bScaleY);
    // The axis boxes follow the key-scaling option, so ShowFields must run again whenever
    // bScaleKeys changes.
    scaleX_->setEnabled(bScaleKeys);
    scaleY_->setEnabled(bScaleKeys);
}

void FragSetDlg::OnScaleKeys()
{
    // The order matters: the box is read first, then stored, and ShowFields last brings the axis
    // boxes' enabled state in line.
    TakeValues();
    Project().bFragScaleKeys = bScaleKeys ? 1 : 0;
    ShowFields();
}

void FragSetDlg::OnNoRotate()
{
    TakeValues();
    // No ShowFields here, since no other control depends on this option.
    Project().bFragNoRotate = bNoRotate ? 1 : 0;
}

void FragSetDlg::OnScaleX()
{
    TakeValues();
    Project().bFragScaleX = bScaleX ? 1 : 0;
}

void FragSetDlg::OnScaleY()
{
    TakeValues();
    Project().bFragScaleY = bScaleY ? 1 : 0;
}

void FragSetDlg::ShowLengthText(const std::string& textUtf8) { length_->setText(QString::fromStdString(textUtf8)); }

// ---- the wheel ----

bool FragSetDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The widget check comes first because the cast below is unchecked and a filter may be handed
    // objects that are not widgets.
    if (event->type() == QEvent::Wheel && watched->isWidgetType())
    {
        auto* widget = static_cast<QWidget*>(watched);
        // isAncestorOf is false for the dialog itself, hence the separate comparison. Widgets in
        // other windows fall through to the base filter.
        if (widget == this || isAncestorOf(widget))
        {
            // By the sign of the turn, as the views take it (a high-resolution
            // wheel sends parts of a notch); only a plain turn zooms.
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Only the sign counts: a delta of 120 and one of 15 each cause a single
            // OnWheel(true).
            const int delta = wheel->angleDelta().y();
            if (delta != 0 && wheel->modifiers() == Qt::NoModifier && wheel->buttons() == Qt::NoButton)
                preview_->OnWheel(delta > 0);
            wheel->accept();
            // Consumed even when nothing was zoomed, so the wheel does not scroll the library
            // tree, with or without a modifier.
            return true;
        }
    }
    return ToolDialog::eventFilter(watched, event);
}

// The frame's keys and help: the keys it acts on before the focused window
// sees them, and the pages of the help folder.
#include "app/CMainFrame.h"

#include "app/AppProfile.h"
#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/ButtDlg.h"
#include "app/PlanView.h"
#include "document/CPraxaDoc.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "plan/MyText.h"
#include "platform/DataFolders.h"
#include "platform/UserService.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QString>

namespace
{
// The keys by the key they sit on: the Latin letter, or the Russian one the
// same key gives with that layout active.
bool IsLetter(const QKeyEvent& key, Qt::Key latin, char16_t russian)
{
    return key.key() == latin || key.key() == static_cast<int>(russian);
}

bool IsMainRowDigit(const QKeyEvent& key, Qt::Key digit)
{
    return key.key() == digit && !(key.modifiers() & Qt::KeypadModifier);
}

// The main "=+" key with or without Shift, and the keypad's plus.
bool IsPlus(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Plus || (key.key() == Qt::Key_Equal && !(key.modifiers() & Qt::KeypadModifier));
}

// The main "-_" key with or without Shift, and the keypad's minus.
bool IsMinus(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Minus || (key.key() == Qt::Key_Underscore && !(key.modifiers() & Qt::KeypadModifier));
}

// The text label a size key steps: the one being created (17) or the one
// being moved (15).
MyText* SteppedText(CMainFrame& frame)
{
    if (frame.document.toolMode == 17)
    {
        ManagPlan* plan = frame.CurrentPlan();
        return plan ? dynamic_cast<MyText*>(plan->ShapeBeingCreated()) : nullptr;
    }
    if (frame.document.toolMode == 15)
        return MyText::TextBeingMoved();
    return nullptr;
}

// A menu command by its key, while the command works in this build.
void TriggerEnabled(CMainFrame& frame, int id)
{
    if (QAction* action = frame.CommandAction(id); action && action->isEnabled())
        action->trigger();
}
} // namespace

// ---- help ----

void CMainFrame::ShowHelpTopic(const std::string& topic)
{
    // The help is a folder of pages beside the program; a topic names one of
    // them after "::/". A page that is not there falls back to the contents.
    const std::string folder = DataFolders::ProgramFolder() + "help/";
    const std::string::size_type mark = topic.find("::/");
    const std::string page = mark == std::string::npos ? std::string() : topic.substr(mark + 3);
    std::string path = folder + page;
    if (page.empty() || !QFileInfo(QString::fromStdString(path)).isFile())
        path = folder + "index.htm";
    if (!QFileInfo(QString::fromStdString(path)).isFile())
    {
        ShowMessage("Не найден файл справки " + path);
        return;
    }
    OpenFileInDesktop(path);
}

void CMainFrame::OnHelpKey()
{
    const char* topic = "";
    if (document.toolMode == 12)
        topic = "::/Dimens.htm";
    else if (bmpPathDlg || orientDlg || mapNodeDlg)
        topic = "::/begin.htm";
    else if (propDlg)
        topic = "::/svva.htm";
    else if (textDlg)
        topic = "::/text.htm";
    else if (newFocusDlg)
        topic = "::/NewFocus.htm";
    else if (fragSetDlg)
        topic = "::/Fragment.htm";
    else if (fragSheetDlg)
        topic = "::/FragCreate.htm";
    else if (voronkaDlg)
        topic = "::/voronka2.htm";
    else if (lineDialog)
        topic = "::/LineCreate.htm";
    ShowHelpTopic(topic);
}

// ---- the panels' and the help commands ----

std::string CMainFrame::HelpArchiveHost() { return AppProfile().LoadHelpArchiveHost(); }

void CMainFrame::UpdateHelpArchiveItem()
{
    if (QAction* action = CommandAction(32820))
        action->setEnabled(!HelpArchiveHost().empty());
}

bool CMainFrame::OnPanelOrHelpCommand(int id)
{
    switch (id)
    {
    case 32796:
    case 32801:
        // "Фрагмент" and the crater button act as a press of the main tool
        // panel's buttons, which are never on screen.
        if (buttDlg)
        {
            buttDlg->bPanelActive = true;
            buttDlg->OnButton(id == 32796 ? ButtDlg::kFragmentButton : ButtDlg::kCraterButton);
        }
        return true;
    case 57664: ShowHelpTopic(""); return true;
    case 32820:
        if (const std::string host = HelpArchiveHost(); !host.empty())
            OpenWebAddress(host + "/Vistrab-Help/Vistrab-Help.zip");
        return true;
    case 57680:
    case 57681:
        // The other pane of the photograph row; from the plan, the first pane
        // above it.
        SetActiveView(activeView_ == ShellView::Left ? ShellView::Right : ShellView::Left);
        return true;
    default: return false;
    }
}

// ---- keys ----

void CMainFrame::ActivateNextView()
{
    ShellView next = ShellView::None;
    switch (activeView_)
    {
    case ShellView::Left: next = ShellView::Right; break;
    case ShellView::Right: next = ShellView::Plan; break;
    case ShellView::Plan: next = ShellView::Left; break;
    case ShellView::None: return;
    }
    SetActiveView(next);
    // Tab moves the activation, not the keyboard's attention: the view that
    // got the focus does not show itself focused.
    if (DrawingView* view = View(next))
        view->bFocused = false;
    RedrawView(next);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto& key = *static_cast<QKeyEvent*>(event);
    // A key a view left unhandled comes on to the main window, the same
    // event: it was seen already, on the view.
    static struct
    {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 timestamp = 0;
    } seenOnView;
    if (watched == this)
    {
        const bool seen = seenOnView.event == event && seenOnView.type == type && seenOnView.key == key.key()
                       && seenOnView.timestamp == key.timestamp();
        seenOnView = {};
        if (seen)
            return QMainWindow::eventFilter(watched, event);
    }
    else
        seenOnView = {event, type, key.key(), key.timestamp()};
    if (type == QEvent::KeyRelease)
    {
        // An auto-repeated key sends a release before each repeated press;
        // only the real release lets Ctrl go.
        if (!key.isAutoRepeat())
            document.bCtrlHeld = false;
        return QMainWindow::eventFilter(watched, event);
    }
    if (PreTranslateMessage(key))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::PreTranslateMessage(QKeyEvent& key)
{
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    if (ctrl && !key.isAutoRepeat())
    {
        // The file commands' accelerators (the menu texts name them).
        switch (key.key())
        {
        case Qt::Key_N: TriggerEnabled(*this, 57600); break;
        case Qt::Key_O: TriggerEnabled(*this, 57601); break;
        case Qt::Key_S: TriggerEnabled(*this, 32779); break;
        case Qt::Key_P: TriggerEnabled(*this, 57607); break;
        default: break;
        }
    }
    if (key.key() == Qt::Key_F6)
        OnCommand(key.modifiers() & Qt::ShiftModifier ? 57681 : 57680);

    if (IsLetter(key, Qt::Key_M, u'Ь'))
    {
        // With the tools closed the command always opens the wizard: an open
        // one is closed and opened anew. Once the key has been delivered, so
        // the new wizard's own key filter never sees this key.
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                CloseTools(true);
                OnCrater();
            },
            Qt::QueuedConnection);
    }
    if (key.key() == Qt::Key_Escape)
    {
        CloseTools(false);
        RedrawView(ShellView::Plan);
    }
    const bool f = IsLetter(key, Qt::Key_F, u'А');
    if (f)
        FitActiveView();
    if (key.key() == Qt::Key_Control)
        document.bCtrlHeld = true;
    if (f)
        OpenFocusDialog();
    if (document.bCtrlHeld && IsLetter(key, Qt::Key_Z, u'Я'))
        OnUndo();
    if (document.bCtrlHeld && IsLetter(key, Qt::Key_Y, u'Н'))
        OnRedo();
    if (orientDlg || document.toolMode == 15 || document.toolMode == 3)
    {
        bool marker = true;
        if (IsLetter(key, Qt::Key_Q, u'Й'))
        {
            if (projectData.markerRadius > 20.0f)
                projectData.markerRadius -= 10.0f;
        }
        else if (IsLetter(key, Qt::Key_W, u'Ц'))
            projectData.markerRadius += 10.0f;
        else if (IsMainRowDigit(key, Qt::Key_1))
            projectData.markerAspect -= 0.02f;
        else if (IsMainRowDigit(key, Qt::Key_2))
            projectData.markerAspect += 0.02f;
        else
            marker = false;
        if (marker)
        {
            RedrawView(ShellView::Left);
            RedrawView(ShellView::Right);
        }
    }
    if (key.key() == Qt::Key_F1)
        OnHelpKey();
    switch (key.key())
    {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: RedrawView(activeView_); break;
    case Qt::Key_Delete:
        DeleteSelectedShape();
        RedrawAllViews();
        break;
    default: break;
    }
    if (key.key() == Qt::Key_Tab && !ctrl)
    {
        // Qt's focus chain does not step between the views; this does.
        ActivateNextView();
        return true;
    }
    const bool plus = IsPlus(key);
    if (plus || IsMinus(key))
    {
        if (document.toolMode == 10)
        {
            if (plus)
                FragmentGrow();
            else
                FragmentShrink();
        }
        else if (MyText* text = SteppedText(*this))
        {
            text->StepSize(plus);
            RedrawView(ShellView::Plan);
        }
    }
    return false;
}

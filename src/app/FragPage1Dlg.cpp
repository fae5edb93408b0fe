#include "app/FragPage1Dlg.h"

#include "app/FragSetDlg.h"
#include "model/Shape.h"
#include "plan/BmpRectFrag.h"
#include "plan/ManagS.h"
#include "platform/Color.h"
#include "platform/Err.h"
#include "platform/Graphics.h"
#include "platform/UserService.h"

#include <QPainter>

#include <optional>

namespace
{
constexpr int kFragmentKind = 10;
}

FragPage1Dlg::FragPage1Dlg(QWidget* host) : QWidget(host), sheet(std::make_unique<ManagS>())
{
    setObjectName("145");
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The y-flip: world y up, the origin at the bottom-left corner.
    viewPort.InitMatrix();
    viewPort.Resize(width(), height());
}

FragPage1Dlg::~FragPage1Dlg() { sheet->ClearFragment(); }

bool FragPage1Dlg::LoadPicture()
{
    std::unique_ptr<Shape> shape(Manag::CreateShape(kFragmentKind));
    BmpRectFrag* fragment = shape ? shape->AsFragment() : nullptr;
    if (!fragment || !fragment->ChoosePicture())
    {
        update();
        return false;
    }
    sheet->ClearFragment();
    sheet->MainList().Add(shape.release());
    sheet->DisplayList() = sheet->MainList();
    FitToWindow();
    picturePath = fragment->filePath;
    return true;
}

void FragPage1Dlg::FitToWindow()
{
    if (sheet->MainList().empty())
        return;
    try
    {
        viewPort.FitRect(sheet->EstimateBounds(), 0);
    }
    catch (const Err&)
    {
        // Nothing with an extent: the view stays as it was.
    }
    update();
}

std::string FragPage1Dlg::ProposedFileName(const std::string& picturePath)
{
    const std::size_t slash = picturePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name + ".frag";
}

void FragPage1Dlg::SaveFragment(double lengthMm, double widthMm)
{
    sheet->SetFragmentSize(lengthMm, widthMm);
    FileDialogRequest request;
    request.title = "Сохранение файла фрагмента";
    request.defaultExtension = "frag";
    request.filter = "*.frag";
    // The library, and the picture's own name: the picture's path itself
    // would be the picture overwritten by the fragment file.
    request.initialFolder = FragSetDlg::LibraryFolder();
    request.initialName = ProposedFileName(picturePath);
    const std::optional<std::string> path = AskSaveFile(request);
    if (!path)
        return;
    sheet->CreateFile(*path);
    // The file could not be made (its message shown): the picture stays for
    // another name rather than being emptied with nothing written.
    if (!sheet->Storage().IsOpen())
        return;
    sheet->SaveFrag();
    update();
}

void FragPage1Dlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Graphics g(&painter);
    g.Clear(Color(0xFFFFFFFFu));
    sheet->PaintSorted(g, viewPort);
}

void FragPage1Dlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    viewPort.Resize(width(), height());
    FitToWindow();
}

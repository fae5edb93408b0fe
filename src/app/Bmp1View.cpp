#include "app/Bmp1View.h"

namespace
{
Bmp1View* instance = nullptr;
}

Bmp1View::Bmp1View(CPraxaDoc& document, QWidget* parent) : PhotoView(document, ShellView::Left, parent)
{
    setObjectName("Bmp1View");
    instance = this;
}

Bmp1View::~Bmp1View()
{
    if (instance == this)
        instance = nullptr;
}

Bmp1View* Bmp1View::Instance() { return instance; }

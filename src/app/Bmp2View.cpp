/*
 * Sets up the right photograph view and keeps a file-level pointer to the one constructed last,
 * cleared when that view is destroyed.
 */
#include "app/Bmp2View.h"

namespace
{
Bmp2View* instance = nullptr;
}

Bmp2View::Bmp2View(CPraxaDoc& document, QWidget* parent) : PhotoView(document, ShellView::Right, parent)
{
    setObjectName("Bmp2View");
    instance = this;
}

Bmp2View::~Bmp2View()
{
    if (instance == this)
        instance = nullptr;
}

Bmp2View* Bmp2View::Instance() { return instance; }

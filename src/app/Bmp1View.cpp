/*
 * Sets up the left photograph view, which other code reaches through a file-level pointer, and
 * handles one key itself, leaving the rest to PhotoView.
 */
#include "app/Bmp1View.h"

#include "document/CPraxaDoc.h"

#include <QKeyEvent>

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
    // Only the registered view clears the pointer, so destroying an older view does not unregister
    // a newer one.
    if (instance == this)
        instance = nullptr;
}

Bmp1View* Bmp1View::Instance() { return instance; }

void Bmp1View::keyPressEvent(QKeyEvent* event)
{
    // D, or the letter the Russian layout has on that key.
    if (event->key() == Qt::Key_D || event->key() == 0x0412)
    {
        Document().camera.Recompute(true);
        event->accept();
        return;
    }
    PhotoView::keyPressEvent(event);
}

#include "app/ButtonPictures.h"

#include "res/248.xpm"
#include "res/249.xpm"

#include <QIcon>
#include <QPixmap>

QIcon ButtonPicture(int bitmap)
{
    switch (bitmap)
    {
    case 248: return QIcon(QPixmap(kBitmap248));
    case 249: return QIcon(QPixmap(kBitmap249));
    default: return QIcon();
    }
}

#include "app/ButtonPictures.h"

#include "res/227.xpm"
#include "res/228.xpm"
#include "res/231.xpm"
#include "res/248.xpm"
#include "res/249.xpm"

#include <QIcon>
#include <QPixmap>

QIcon ButtonPicture(int bitmap)
{
    switch (bitmap)
    {
    case 227: return QIcon(QPixmap(kBitmap227));
    case 228: return QIcon(QPixmap(kBitmap228));
    case 231: return QIcon(QPixmap(kBitmap231));
    case 248: return QIcon(QPixmap(kBitmap248));
    case 249: return QIcon(QPixmap(kBitmap249));
    default: return QIcon();
    }
}

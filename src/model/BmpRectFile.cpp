/*
 * Asks for a picture file during construction and loads it at once, so the user's answer decides
 * whether the new shape holds a picture.
 */
#include "model/BmpRectFile.h"

#include "platform/UserService.h"

#include <optional>
#include <string>

BmpRectFile::BmpRectFile()
{
    FileDialogRequest request;
    request.title = "Укажите файл рисунка";
    request.filter = "JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.JPG;*.JPEG;*.JPE;*.JFIF|BMP (*.BMP;*.DIB;*.RLE)|"
                     "*.BMP;*.DIB;*.RLE|GIF (*.GIF)|*.GIF|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|";
    const std::optional<std::string> path = AskOpenFile(request);
    // A cancelled dialog leaves the shape without a picture.
    if (!path)
        return;
    if (path->empty())
    {
        ShowMessage("Неправильный путь");
        return;
    }
    LoadPhotoFile(*path);
}

#pragma once

#include "model/ViewPort.h"

#include <QWidget>

#include <memory>
#include <string>

class ManagS;

// The page of the fragment-creation dialog (dialog 145): a fragment sheet of
// its own showing the picture the user loaded, in pixels, fitted. It loads
// the picture and writes the sheet as a fragment file.
class FragPage1Dlg : public QWidget
{
    Q_OBJECT
public:
    explicit FragPage1Dlg(QWidget* host = nullptr);
    ~FragPage1Dlg() override;

    // Asks for a picture file and puts it on the emptied sheet, fitted; a
    // cancelled or failed choice keeps what the sheet had. True when loaded.
    bool LoadPicture();
    // The sheet's bounds fitted into the page; nothing on an empty sheet.
    void FitToWindow();
    // The picture's real length and width (0: the picture's own proportions),
    // then the fragment file, asked for in the library ("Сохранение файла
    // фрагмента"). A written file empties the sheet; a cancelled dialog or a
    // file that cannot be made keeps the picture for another try.
    void SaveFragment(double lengthMm, double widthMm);
    // The name proposed for the file: the picture's name with ".frag" for
    // its extension.
    static std::string ProposedFileName(const std::string& picturePath);

    ManagS& Sheet() { return *sheet; }
    const std::string& PicturePath() const { return picturePath; }

    ViewPort viewPort;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<ManagS> sheet;
    std::string picturePath;
};

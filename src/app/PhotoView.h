#pragma once

#include "app/DrawingView.h"

#include <string>

class Manag;

// A photograph view: shows the photo manager the document gives its side -
// the picture with every measured object on it - and dispatches a left click
// by toolMode to that manager's edit mode (stereo and mono points, the
// measuring object, dimension lines, moving and re-styling, picking nodes).
// Bmp1View (left) and Bmp2View (right) are the two of them.
class PhotoView : public DrawingView
{
    Q_OBJECT
public:
    PhotoView(CPraxaDoc& document, ShellView side, QWidget* parent);

    // The manager the document has this view show.
    Manag* CurrentManag() const;
    // The manager of the other photograph view.
    Manag* OtherManag() const;

    // The document's SetPhoto for this view: shows m; a photograph of its own
    // (number 1 or more) also clears the selected node, marks the camera
    // stations of the two photographs shown on the current plan and redraws
    // the plan view.
    void SetPhoto(Manag* m);
    void RefreshPhoto();
    // Fits the transform to the photograph's outline; nothing while bFitLocked
    // is set or when there is nothing to fit.
    void FitToPhoto();
    // The photograph file into the manager's picture, laid on the reference
    // segment (0, 0)-(0, 100) and titled with the file's short name; false,
    // and nothing changed, when the picture refuses the file.
    bool LoadPhoto(const std::string& path);
    void RedrawIfNodes();
    void ShowCoordinates(bool on);
    // The cursor readout; stored, not drawn.
    void SetInfoText(const std::string& text) { infoText = text; }
    // No caption is drawn until another photograph, or another number, is shown.
    void ClearCaption();
    // The shapes of the manager shown are deleted (the main window closes).
    void ShutDown();

    // The caption drawn in the top-left corner: the photograph's number, empty
    // for a manager without one.
    std::string Caption() const;

    // The no-fit flag: set while a measuring-object vertex is dragged.
    bool bFitLocked = false;
    std::string infoText;
    // Clear colour: the photograph views' blue-grey on screen.
    unsigned background = 0xFF929BC9u;
    // The number given to the stereo point placed last in this view.
    int lastStereoNumber = 0;

protected:
    void PaintSurface(Graphics& g) override;
    void OnLeftClick() override;
    // The stereo point list's notice of a point placed in this view.
    void OnStereoNodePlaced();

private:
    // The click handed to the manager's current edit mode.
    void HandClickOn(Manag& manag);

    // The manager, and its number, for which ClearCaption hid the caption.
    const Manag* captionClearedFor_ = nullptr;
    int captionClearedNumber_ = -1;
};

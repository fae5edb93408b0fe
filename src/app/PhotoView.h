#pragma once

#include "app/DrawingView.h"

#include <string>

class Manag;

// A photograph view: shows the photo manager the document gives its side and
// paints it through the view's transform. Bmp1View (left) and Bmp2View (right)
// are the two of them.
class PhotoView : public DrawingView
{
    Q_OBJECT
public:
    PhotoView(CPraxaDoc& document, ShellView side, QWidget* parent);

    // The manager the document has this view show.
    Manag* CurrentManag() const;

    // The document's SetPhoto for this view: shows m; a photograph of its own
    // (number 1 or more) also clears the selected node, marks the camera
    // stations of the two photographs shown on the current plan and redraws
    // the plan view.
    void SetPhoto(Manag* m);
    void RefreshPhoto();
    // Fits the transform to the photograph's outline; nothing while bFitLocked
    // is set or when there is nothing to fit.
    void FitToPhoto();
    void RedrawIfNodes();
    void ShowCoordinates(bool on);
    // The cursor readout; stored, not drawn.
    void SetInfoText(const std::string& text) { infoText = text; }

    // The no-fit flag: set while a measuring-object vertex is dragged.
    bool bFitLocked = false;
    std::string infoText;

protected:
    void PaintSurface(Graphics& g) override;
};

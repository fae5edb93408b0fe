#pragma once

#include "geometry/PointD.h"
#include "model/ViewPort.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class CarFrag;
class ManagS;
class Shape;

// The fragment preview (dialog 135): a fragment sheet of its own shown on a
// child widget of the fragment library dialog or of the car dialog. A fragment
// file or a car is shown fitted; the wheel zooms, the middle button pans, and
// a left click on a shown picture sets the attachment point, which placing on
// the plan starts from.
class FragShowDlg : public QWidget
{
    Q_OBJECT
public:
    // With showsCoordinates the host (the fragment library dialog) is told
    // the cursor's position on the sheet, in millimetres.
    explicit FragShowDlg(QWidget* host = nullptr, bool showsCoordinates = false);
    ~FragShowDlg() override;

    // The sheet cleared and the file read into it, fitted; the open fragment
    // library dialog shows its length ("Длина: 4100 мм"). A file that cannot
    // be read shows the sheet's message and leaves the preview empty.
    void LoadFragment(const std::string& path);
    // The sheet cleared and the car shown on it, fitted.
    void ShowCar(std::unique_ptr<CarFrag> car);
    // "Укажите фрагмент из списка" with nothing shown; else the sheet fitted.
    void FitToWindow();
    // One zoom step in or out about the last mouse point.
    void OnWheel(bool forward);
    // Copies of the shown fragment or car tied to the attachment point, the
    // caller's; null, with "Укажите точку привязки на фрагменте", without one.
    Shape* CloneFragmentWithAnchor();
    Shape* CloneCarWithAnchor();

    ManagS& Sheet() { return *sheet; }
    const std::string& CoordinatesText() const { return coordinatesText; }

    ViewPort viewPort;
    bool bPanning = false;
    PointD lastMouseDevice;

signals:
    // "x:500  y:0 мм": the cursor on the sheet, for the host's readout.
    void coordinatesChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The sheet's bounds fitted into the widget, quietly when it is empty.
    void Fit();
    void SetAnchorAt(PointD device);

    std::unique_ptr<ManagS> sheet;
    bool showsCoordinates;
    std::string coordinatesText;
};

#pragma once

#include "app/ToolDialog.h"
#include "model/ShellView.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class CameraCombos;
class CMainFrame;
class ImageButton;
class ListCombo;
class ReportList;

// "Загрузка снимков" (dialog 130): the digital camera whose calibration the
// project uses, and the scene's photographs - loaded, listed, shown, deleted
// and turned by quarter turns. A tool dialog the frame holds; its closing step
// applies a changed camera and checks every photograph's size against the
// calibration. Enter and Esc are the tool dialogs' (Enter takes the values,
// Esc closes); the controls carry their resource ids as object names.
class BmpPathDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit BmpPathDlg(CMainFrame& frame);
    ~BmpPathDlg() override;

    bool OnInitDialog();
    // The three camera lists on the project's camera.
    void FillCameraCombos();
    // One row per photograph that holds a picture, in the set's order.
    void FillPhotoList();
    void OnMakeChosen();
    void OnModelChosen();
    void OnNumberChosen();
    // "Загрузить снимки": the files chosen go to the empty left view, the
    // empty right view, then into new photographs shown in the right view.
    void OnLoadPhotos();
    void AddPhotoRow(const std::string& path);
    // A click in the list shows the photograph of the row chosen.
    void OnListClick();
    // "Удалить снимок": the photograph of the row chosen leaves the set.
    void OnDeletePhoto();
    // The four "90" buttons: a quarter turn of a photograph shown.
    void OnTurn(ShellView side, bool clockwise);
    // A changed camera becomes the project's, or is refused and the previous
    // one stays.
    void ApplyCamera();
    // What CloseTools runs before it destroys the dialog.
    void CloseDialog();
    void OnHelpInfo();

    ReportList* PhotoList() const { return list_; }

    std::string make;
    std::string model;
    std::string number;
    // Any choice in the camera lists: the closing step applies the camera.
    bool cameraChanged = false;

    static constexpr const char* kAlreadyLoaded = "Данный файл уже загружен\n";
    static constexpr const char* kNotLoaded = "Не удалось загрузить снимок\n";
    static constexpr const char* kAskAllCameraValues = "Укажите все параметры цифровой камеры.";
    static constexpr const char* kCameraNotFound = "Фотоаппарат с данными параметрами в базе не обнаружен.";
    static constexpr const char* kAskCamera = "Укажите параметры камеры";

protected:
    // The camera lists into make, model and number.
    void TakeValues() override;
    bool OnToolKey(QKeyEvent& event) override;

private:
    // make, model and number shown in the camera lists.
    void LoadControls();
    // The position in the photo set of the photograph a row shows: the one
    // whose path the row holds (the set also holds emptied slots, so a row's
    // index is no position).
    std::optional<std::size_t> PositionOfRow(int row) const;
    // The size check of the closing step over the photographs that hold a picture.
    void CheckPhotoSizes() const;

    CMainFrame& frame_;
    ListCombo* make_ = nullptr;           // 1072
    ListCombo* model_ = nullptr;          // 1073
    ListCombo* number_ = nullptr;         // 1074
    ImageButton* load_ = nullptr;         // 10416
    ImageButton* delete_ = nullptr;       // 10233
    ReportList* list_ = nullptr;          // 10234
    ImageButton* turnLeftCcw_ = nullptr;  // 10412
    ImageButton* turnLeftCw_ = nullptr;   // 10413
    ImageButton* turnRightCcw_ = nullptr; // 10414
    ImageButton* turnRightCw_ = nullptr;  // 10415
    std::unique_ptr<CameraCombos> combos_;
};

#pragma once

#include "app/CameraCombos.h"
#include "app/ToolDialog.h"
#include "project/NewCameraValues.h"

#include <string>

class ImageButton;
class ListCombo;
class NumberField;
class QLineEdit;

// "Новая камера" (dialog 255): browses the cameras of the database through
// three cascading lists, takes a new camera typed by hand or imported from a
// calibration report (TXT) or export (XML), and adds it to the database. It
// changes neither the project nor the camera in use. A tool dialog: the frame
// holds it and destroys it in CloseTools; its values are not kept between
// openings. The controls carry their resource ids as object names.
class CalibKvaDlg : public ToolDialog
{
    Q_OBJECT
public:
    explicit CalibKvaDlg(QWidget* parent = nullptr);
    ~CalibKvaDlg() override;

    void OnInitDialog();
    // The browsing lists open on the project's camera, or on the camera the
    // fields name where they name one.
    void FillCameraCombos();
    void OnSelchangeMake();
    void OnSelchangeModel();
    void OnImportTxt();
    void OnImportXml();
    void OnAddCamera();
    // The close box and Esc: nothing of this dialog outlives it, so its fields
    // are not taken (a prompt about a half-typed number would only delay the
    // closing).
    void OnCloseToolDialog() override;

    // The values the fields are bound to.
    NewCameraValues values;

protected:
    // Enter: the fields' values into `values`, with the prompt of a field
    // that holds no number.
    void TakeValues() override { TakeFieldValues(true); }

private:
    // The data exchange into `values`. With `prompt`, the first field that
    // holds no number (no whole number for the picture size) is pointed out
    // and false is answered; without, such a field is passed over.
    bool TakeFieldValues(bool prompt);
    // The data exchange into the fields; with `before`, only the fields whose
    // value differs from it, so an import leaves what it did not touch as it
    // was typed.
    void ShowValues(const NewCameraValues* before = nullptr);
    void Import(bool (*import)(NewCameraValues&));

    ListCombo* browseMake_ = nullptr;   // 10434
    ListCombo* browseModel_ = nullptr;  // 10435
    ListCombo* browseNumber_ = nullptr; // 10436
    CameraCombos combos_;
    QLineEdit* make_ = nullptr;           // 10437
    QLineEdit* model_ = nullptr;          // 10438
    QLineEdit* number_ = nullptr;         // 10439
    NumberField* width_ = nullptr;        // 10448
    NumberField* height_ = nullptr;       // 10449
    NumberField* fMm_ = nullptr;          // 10481
    NumberField* fx_ = nullptr;           // 10440
    NumberField* cx_ = nullptr;           // 10441
    NumberField* cy_ = nullptr;           // 10442
    NumberField* k1_ = nullptr;           // 10443
    NumberField* k2_ = nullptr;           // 10444
    NumberField* k3_ = nullptr;           // 10445
    NumberField* p1_ = nullptr;           // 10446
    NumberField* p2_ = nullptr;           // 10447
    ImageButton* viewDatabase_ = nullptr; // 10450
    ImageButton* importTxt_ = nullptr;    // 10451
    ImageButton* importXml_ = nullptr;    // 10482
    ImageButton* addCamera_ = nullptr;    // 10433
};

#pragma once

#include <string>

class CameraDatabase;
class ListCombo;

// The three cascading lists of a camera dialog - make, model, number - over
// the camera database, each filled in the database's order. The dialog owns
// the lists; this fills them as the dialogs' handlers do. A null database
// gives empty lists.
class CameraCombos
{
public:
    CameraCombos(ListCombo& make, ListCombo& model, ListCombo& number) : make_(make), model_(model), number_(number) {}

    // The dialogs' FillCameraCombos: all three lists emptied, every make in
    // the make list; then as far as the texts go, each step only when its text
    // is not empty: the make chosen, the make's models listed and the model
    // chosen, the numbers of make and model listed and the number chosen. A
    // text the database does not hold leaves its list without a choice.
    void ShowCamera(const CameraDatabase* database, const std::string& make, const std::string& model,
                    const std::string& number);
    // A make chosen: its models listed, the first chosen; when there is one,
    // the numbers of make and that model listed, the first chosen (else the
    // number list stays as it was).
    void OnMakeChosen(const CameraDatabase* database);
    // A model chosen: the numbers of make and model listed, the first chosen.
    void OnModelChosen(const CameraDatabase* database);

    std::string Make() const;
    std::string Model() const;
    std::string Number() const;

private:
    ListCombo& make_;
    ListCombo& model_;
    ListCombo& number_;
};

/*
 * Fills the camera lists from the make down, each query narrowed by the choices above it.
 * ShowCamera follows the texts it is given, while the two handlers start from what the lists show.
 */
#include "app/CameraCombos.h"

#include "platform/ListCombo.h"
#include "project/CameraDatabase.h"

void CameraCombos::ShowCamera(const CameraDatabase* database, const std::string& make, const std::string& model,
                              const std::string& number)
{
    make_.SetItems(database ? database->ListMakes() : std::vector<std::string>());
    // Emptied before the early returns below, so that no entries of a previous camera remain.
    model_.SetItems({});
    number_.SetItems({});
    if (!database || make.empty())
        return;
    make_.SetText(make);
    if (model.empty())
        return;
    model_.SetItems(database->ListModels(make));
    model_.SetText(model);
    if (number.empty())
        return;
    number_.SetItems(database->ListNumbers(make, model));
    number_.SetText(number);
}

void CameraCombos::OnMakeChosen(const CameraDatabase* database)
{
    if (!database)
        return;
    const std::string make = Make();
    model_.SetItems(database->ListModels(make));
    model_.ChooseFirst();
    if (model_.count() == 0)
        return;
    // Model() reads back the entry ChooseFirst has just selected, so the model list must be filled
    // and chosen before this query.
    number_.SetItems(database->ListNumbers(make, Model()));
    number_.ChooseFirst();
}

void CameraCombos::OnModelChosen(const CameraDatabase* database)
{
    if (!database)
        return;
    number_.SetItems(database->ListNumbers(Make(), Model()));
    number_.ChooseFirst();
}

std::string CameraCombos::Make() const { return make_.Text(); }

std::string CameraCombos::Model() const { return model_.Text(); }

std::string CameraCombos::Number() const { return number_.Text(); }

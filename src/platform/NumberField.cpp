/*
 * Keeps the number only as the edit's text, converted by NumberText both ways, so an untouched
 * field gives back the 15 digits shown, not the full value set.
 */
#include "platform/NumberField.h"

#include "platform/NumberText.h"
#include "platform/UserService.h"

NumberField::NumberField(QWidget* parent) : QLineEdit(parent) {}

void NumberField::SetValue(double value) { setText(QString::fromStdString(NumberText::FormatField(value))); }

bool NumberField::TakeValue(double& member)
{
    if (NumberText::ParseField(text().toStdString(), member))
        return true;
    ShowMessage(kPrompt, kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

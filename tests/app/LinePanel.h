#pragma once

// The line panel of the plan as its tests open it and reach its controls by
// their ids.
#include "app/CMainFrame.h"
#include "app/ParallDlg.h"
#include "document/CPraxaDoc.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace linepanel
{
// The panel opened by its command, for that kind of line.
inline ParallDlg* Open(CMainFrame& frame, CPraxaDoc& doc, int lineKind)
{
    doc.project.iLineKind = lineKind;
    frame.OnCommand(32797);
    return frame.lineDialog;
}

// A control of the open panel; a failure where it is missing.
template <class T>
T* Control(const CMainFrame& frame, const char* id)
{
    T* control = frame.lineDialog ? frame.lineDialog->findChild<T*>(id) : nullptr;
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Text typed into a field over what it held, as a person replaces it.
inline void Type(QLineEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}
} // namespace linepanel

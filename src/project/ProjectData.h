#pragma once

#include "model/XmlStorage.h"
#include "settings/ProjectSettings.h"

#include <string>

// The record of the open project with what the project files add to the
// settings every layer reads: it makes the camera database, writes and reads
// the project file (*.tri), empties the project for New, and at the end of a
// load switches the views' height labels.
//
// The file is a compound file of streams at its root: "commonData" (the
// settings), "Plan" (the figures of the seven plans), "info" (the notes), one
// "xml" + n per photograph that holds a picture (its photo manager's document,
// n counting those photographs from 1 in the photo set's order) and one
// stream per picture name (the picture file's bytes, unchanged). What works
// on the plans goes through the document that owns them (Document()), what
// needs windows through the shell (Shell()).
class ProjectData : public ProjectSettings
{
public:
    // The defaults, then the camera database, which reads "calibration.xml" at
    // once and ends the program when it cannot.
    ProjectData();
    ~ProjectData();

    ProjectData(const ProjectData&) = delete;
    ProjectData& operator=(const ProjectData&) = delete;

    // At the end of a load: when heights are to be shown, the view chosen by
    // iRadio3d rebuilds its labels with coordinates and the two others without,
    // through the shell's views (nothing without a shell).
    void ApplyCoordView();

    // ---- the settings stream "commonData" ----
    // The stream's text. currVert is first taken from the photo set (the
    // chosen pose of every photograph with a measuring object), and written.
    std::string WriteCommonData();
    // Reads "commonData" of the open storage into the record, the photo set's
    // sides and the camera model's focal override, then makes the project's
    // camera the camera in use. A stream missing or unreadable raises the
    // storage's Err. A camera the database lacks is shown and chosen anew;
    // when the user declines, the process is told to end, and where it goes
    // on (a test) the answer is false: the load ends as failed.
    bool ReadCommonData();

    // ---- the project file ----
    // Writes the whole project to the path, aside: the file at the path is
    // replaced only when every stream is written, and keeps its bytes on any
    // failure, which is shown (the storage's text, or the path followed by
    // " нет доступа" for a file the user may not write). projectPath becomes
    // the path only on success.
    bool Save(const std::string& path);
    // Reads the project at the path into the fresh (just reset) system. A
    // photograph, a picture or the "Plan" present but unreadable (or "Plan"
    // missing) is left out and named in one message after the load.
    bool Load(const std::string& path);
    // Empties the record for New.
    void Reset();
    // The storage made for the path; an Err is shown and answers false.
    bool CreateStorage(const std::string& path);
    // Clears the way for a save to the path. The save replaces a file by
    // renaming its new one over it, which would go through on a file the user
    // may not write, so such a file is refused here: the path followed by
    // " нет доступа" is shown and the answer is false. Nothing is deleted.
    static bool RemoveFileBeforeSave(const std::string& path);

    // The project's compound file: open only during a save or a load.
    XmlStorage storage;

    static constexpr const char* kCannotOpenFile = "Файл открыт другим приложением или поврежден.";
    static constexpr const char* kUnreadableParts = "Не удалось прочитать из файла: ";
    static constexpr const char* kCameraNotInDatabase = "Фотоаппарат с данными параметрами в базе не обнаружен.";

private:
    // The save's streams, into the storage made for it; an Err on the way
    // ends the save. False when a photograph's document could not be made
    // (its text has been shown).
    bool WriteStreams();
};

#pragma once

#include "model/XmlDoc.h"

#include <string>
#include <vector>

class CameraModel;

// One "Camera" element of "calibration.xml": the camera's identity and its
// calibration (pixels unless named otherwise).
struct CameraEntry
{
    std::string marka; // make
    std::string model;
    std::string nomer; // serial number
    double width = 0.0;
    double height = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    double fpix = 0.0;
    double f_mm = 0.0;    // focal length, millimetres
    double diag_mm = 0.0; // sensor diagonal, millimetres
    double k1 = 0.0;
    double k2 = 0.0;
    double k3 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
};

// The database of the user's cameras, the file "calibration.xml" (windows-1251,
// CR LF, one tag per line, root "baza"). It keeps no records of its own: every
// query reads the loaded XmlDoc, and a camera is copied into the camera model
// on demand. An entry without its "</Camera>" takes no part and hides no other. Both writers replace the file as a whole (written aside, flushed,
// renamed over it), then refresh the never-read copy "calibration_user.xml"
// beside it and reload.
class CameraDatabase
{
public:
    // The user's database in the local data folder; when it cannot be read, the
    // shipped copy. When neither can: the message "Не найдена база данных по
    // фотокамерам, переустановите программу." and the end of the process (exit
    // code 0); where the end is only observed (tests) the database stays empty.
    CameraDatabase();
    // The database at that path, with no fall-back and no message.
    explicit CameraDatabase(std::string path);

    // Reads the file again; false (and no cameras) when it cannot be read.
    bool Reload();
    bool IsLoaded() const { return loaded_; }
    const std::string& FilePath() const { return path_; }

    // Sorted by byte value, duplicates removed; the make compared exactly.
    std::vector<std::string> ListMakes() const;
    std::vector<std::string> ListModels(const std::string& make) const;
    std::vector<std::string> ListNumbers(const std::string& make, const std::string& model) const;

    // The first entry whose make, model and number equal the given ones without
    // regard to letter case. True only when width, height, cx, cy, fpix, k1, k2,
    // k3, p1 and p2 are all present; the camera model is not touched.
    bool FindCamera(const std::string& make, const std::string& model, const std::string& number, CameraEntry& values,
                    bool& hasMain) const;
    // Whether any entry has this identity, letter case ignored, complete or not:
    // LoadCamera loads the first such entry, so a second one would never load.
    bool HasCamera(const std::string& make, const std::string& model, const std::string& number) const;

    // Makes the entry the camera in use: copies what it holds into the camera
    // model, sets the focal length and, when every value is present, rebuilds the
    // distortion vector and camera matrix and answers true.
    bool LoadCamera(const std::string& make, const std::string& model, const std::string& number, bool& hasMain,
                    bool applyOverride, CameraModel& camera) const;
    // The same into the process-wide camera model; false when there is none.
    bool LoadCamera(const std::string& make, const std::string& model, const std::string& number, bool& hasMain,
                    bool applyOverride) const;

    // Appends an entry; diag_mm is derived (image diagonal in pixels times
    // millimetres per pixel), entry.diag_mm is not used. False, with the file
    // unchanged, when make, model or number holds a line break, and (shown) when
    // one holds a character windows-1251 lacks or the file cannot be read or
    // written. An entry of the file that lost its end tag keeps its bytes.
    bool AddCamera(const CameraEntry& entry);
    bool AddCamera(const std::string& make, const std::string& model, const std::string& number, double width,
                   double height, double cx, double cy, double fpix, double f_mm, double k1, double k2, double k3,
                   double p1, double p2);

    // Rewrites the "Camera" block of the entry LoadCamera would load with the
    // given values (identity kept as the file spells it, a "main" element kept);
    // every other byte of the file stays. False, with the file unchanged, when no
    // entry matches or the file cannot be read or written (that failure is shown).
    bool ReplaceCamera(const std::string& make, const std::string& model, const std::string& number,
                       const CameraEntry& values);

    static const char* const kMissingDatabaseMessage;

private:
    // The position in FindChildren(root, "Camera") of the entry FindCamera and
    // LoadCamera use, or -1.
    int FindEntryIndex(const XmlDoc& doc, const std::string& make, const std::string& model,
                       const std::string& number) const;
    // Checks, writes and reloads; false (shown) with the file unchanged.
    bool WriteDatabase(const std::string& bytes, const CameraEntry& written);

    std::string path_;
    XmlDoc doc_;
    bool loaded_ = false;
};

// Opens "source/calibration.xml" of the local data folder in the desktop's
// program for XML files; a failure of the desktop goes unreported.
void OnViewCameraDatabase();

#include "project/CameraDatabase.h"

#include "photogrammetry/CameraModel.h"
#include "platform/DataFolders.h"
#include "platform/Err.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/UserService.h"

#include <algorithm>
#include <cmath>
#include <utility>

const char* const CameraDatabase::kMissingDatabaseMessage =
    "Не найдена база данных по фотокамерам, переустановите программу.";

namespace
{
const char* const kCrLf = "\r\n";

// The database's own lower-casing: the 8-bit original lowered in the C locale,
// which touches the Latin letters only.
std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void SortUnique(std::vector<std::string>& texts)
{
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
}

// A tag named "Camera", attributes or not.
bool IsCameraOpening(const std::string& token)
{
    if (!XmlDoc::IsOpenTag(token, "Camera"))
        return false;
    const size_t name = token.find('<') + 1;
    if (token.compare(name, 6, "Camera") != 0)
        return false;
    const char after = name + 6 < token.size() ? token[name + 6] : '>';
    return after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '/';
}

// The entries of the file, in file order. Each "Camera" opening starts an
// entry, which its "</Camera>" at the opening's level ends. An entry that meets
// the next opening or the root's end first has lost its end tag (a hand edit):
// it is skipped, and the entries after it, whose levels the level pass has
// shifted by one, are still found. In a well-formed file this finds exactly
// the "Camera" children of the root.
std::vector<XmlRange> CameraRanges(const XmlDoc& doc)
{
    XmlRange root;
    try
    {
        root = doc.GetRoot();
    }
    catch (const Err&)
    {
        // An empty or tokenless file is a database without cameras.
        return {};
    }
    const std::vector<XmlToken>& tokens = doc.Tokens();
    std::vector<XmlRange> cameras;
    size_t opening = std::string::npos;
    for (size_t i = root.first + 1; i < root.last && i < tokens.size(); ++i)
    {
        const XmlToken& token = tokens[i];
        if (IsCameraOpening(token.text))
        {
            opening = i;
        }
        else if (opening != std::string::npos && token.depth == tokens[opening].depth
                 && XmlDoc::IsCloseTag(token.text, "Camera"))
        {
            cameras.push_back(XmlRange{opening, i});
            opening = std::string::npos;
        }
    }
    return cameras;
}

// The text comes back from the 8-bit file as it was written.
bool SurvivesWindows1251(const std::string& text)
{
    return TextCodec::Cp1251ToUtf8(TextCodec::Utf8ToCp1251(text)) == text;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The entry's lines 1 to 15 in windows-1251, each ended by CR LF. They are made
// by the XML layer so that a make, model or number holding a double quote or
// ">" is escaped as every other value of the system is.
std::string EntryLines(const CameraEntry& e)
{
    XmlDoc doc;
    XmlElement camera = doc.CreateRoot("Camera");
    doc.SetAttribute(camera, "marka", e.marka);
    doc.AddString(camera, "model", e.model);
    doc.AddString(camera, "nomer", e.nomer);
    const std::pair<const char*, double> numbers[] = {
        {"width", e.width},     {"height", e.height}, {"cx", e.cx}, {"cy", e.cy}, {"fpix", e.fpix}, {"f_mm", e.f_mm},
        {"diag_mm", e.diag_mm}, {"k1", e.k1},         {"k2", e.k2}, {"k3", e.k3}, {"p1", e.p1},     {"p2", e.p2}};
    for (const auto& [key, value] : numbers)
        doc.AddDouble(camera, key, value);

    std::string lines;
    const std::string text = doc.ToString();
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        // The declaration of the scratch document and its closing line are not
        // part of the entry's lines 1 to 15.
        if (line.rfind("<?", 0) == 0 || line == "</Camera>" || line.empty())
            continue;
        lines += line;
        lines += kCrLf;
    }
    return TextCodec::Utf8ToCp1251(lines);
}

// Byte offsets, in the text the document was loaded from, of the '<' that opens
// each token's tag and one past each token's '>'. The tokens follow one another
// in the text, so each is searched from where the previous one ended.
struct TokenSpan
{
    size_t open = std::string::npos;
    size_t end = std::string::npos;
};

std::vector<TokenSpan> TokenSpans(const XmlDoc& doc, const std::string& text)
{
    std::vector<TokenSpan> spans;
    size_t from = 0;
    for (const XmlToken& token : doc.Tokens())
    {
        TokenSpan span;
        const size_t at = text.find(token.text, from);
        if (at != std::string::npos)
        {
            const size_t lt = token.text.find('<');
            span.open = at + (lt == std::string::npos ? 0 : lt);
            span.end = at + token.text.size();
            from = span.end;
        }
        spans.push_back(span);
    }
    return spans;
}

void ShowWriteFailure(const std::string& detail)
{
    ShowMessage("Не удалось записать базу данных по фотокамерам; файл остался прежним.\n" + detail, kAppCaption,
                MsgButtons::Ok, MsgIcon::Error);
}
}

CameraDatabase::CameraDatabase() : path_(DataFolders::CameraDatabasePath())
{
    if (Reload())
        return;
    // The user's copy is missing or unreadable: work from the shipped one; the
    // writers still write the user's path.
    const std::string shipped = DataFolders::ShippedCameraDatabasePath();
    loaded_ = doc_.LoadFile(shipped);
    if (!loaded_)
    {
        ShowMessage(kMissingDatabaseMessage);
        EndProcess(0);
    }
}

CameraDatabase::CameraDatabase(std::string path) : path_(std::move(path)) { Reload(); }

bool CameraDatabase::Reload()
{
    XmlDoc fresh;
    loaded_ = fresh.LoadFile(path_);
    doc_ = std::move(fresh);
    return loaded_;
}

std::vector<std::string> CameraDatabase::ListMakes() const
{
    std::vector<std::string> makes;
    for (const XmlRange& camera : CameraRanges(doc_))
    {
        std::string make;
        if (doc_.GetAttribute(camera, "marka", make) && !make.empty())
            makes.push_back(make);
    }
    SortUnique(makes);
    return makes;
}

std::vector<std::string> CameraDatabase::ListModels(const std::string& make) const
{
    std::vector<std::string> models;
    for (const XmlRange& camera : CameraRanges(doc_))
    {
        std::string entryMake, model;
        if (doc_.GetAttribute(camera, "marka", entryMake) && !entryMake.empty() && entryMake == make
            && doc_.GetString(camera, "model", model))
            models.push_back(model);
    }
    SortUnique(models);
    return models;
}

std::vector<std::string> CameraDatabase::ListNumbers(const std::string& make, const std::string& model) const
{
    std::vector<std::string> numbers;
    for (const XmlRange& camera : CameraRanges(doc_))
    {
        std::string entryMake, entryModel, number;
        if (doc_.GetAttribute(camera, "marka", entryMake) && !entryMake.empty() && entryMake == make
            && doc_.GetString(camera, "model", entryModel) && entryModel == model
            && doc_.GetString(camera, "nomer", number))
            numbers.push_back(number);
    }
    SortUnique(numbers);
    return numbers;
}

int CameraDatabase::FindEntryIndex(const XmlDoc& doc, const std::string& make, const std::string& model,
                                   const std::string& number) const
{
    const std::string makeKey = Lowered(make), modelKey = Lowered(model), numberKey = Lowered(number);
    const std::vector<XmlRange> cameras = CameraRanges(doc);
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        std::string entryMake, entryModel, entryNumber;
        if (doc.GetAttribute(cameras[i], "marka", entryMake) && !entryMake.empty() && Lowered(entryMake) == makeKey
            && doc.GetString(cameras[i], "model", entryModel) && doc.GetString(cameras[i], "nomer", entryNumber)
            && Lowered(entryModel) == modelKey && Lowered(entryNumber) == numberKey)
            return static_cast<int>(i);
    }
    return -1;
}

namespace
{
bool HasMain(const XmlDoc& doc, const XmlRange& camera)
{
    std::string ignored;
    return doc.GetString(camera, "main", ignored) || !doc.FindChildren(camera, "main").empty();
}
}

bool CameraDatabase::FindCamera(const std::string& make, const std::string& model, const std::string& number,
                                CameraEntry& values, bool& hasMain) const
{
    const int index = FindEntryIndex(doc_, make, model, number);
    if (index < 0)
        return false;
    const XmlRange camera = CameraRanges(doc_)[index];
    doc_.GetAttribute(camera, "marka", values.marka);
    doc_.GetString(camera, "model", values.model);
    doc_.GetString(camera, "nomer", values.nomer);
    hasMain = HasMain(doc_, camera);
    doc_.GetDouble(camera, "f_mm", values.f_mm);
    doc_.GetDouble(camera, "diag_mm", values.diag_mm);
    bool all = true;
    const std::pair<const char*, double*> fields[] = {
        {"width", &values.width}, {"height", &values.height}, {"cx", &values.cx}, {"cy", &values.cy},
        {"fpix", &values.fpix},   {"k1", &values.k1},         {"k2", &values.k2}, {"k3", &values.k3},
        {"p1", &values.p1},       {"p2", &values.p2}};
    for (const auto& [key, field] : fields)
        all = doc_.GetDouble(camera, key, *field) && all;
    return all;
}

bool CameraDatabase::HasCamera(const std::string& make, const std::string& model, const std::string& number) const
{
    return FindEntryIndex(doc_, make, model, number) >= 0;
}

bool CameraDatabase::LoadCamera(const std::string& make, const std::string& model, const std::string& number,
                                bool& hasMain, bool applyOverride, CameraModel& cameraModel) const
{
    const int index = FindEntryIndex(doc_, make, model, number);
    if (index < 0)
        return false;
    const XmlRange camera = CameraRanges(doc_)[index];
    bool all = true;
    const std::pair<const char*, double*> fields[] = {{"width", &cameraModel.width}, {"height", &cameraModel.height},
                                                      {"cx", &cameraModel.cx},       {"cy", &cameraModel.cy},
                                                      {"fpix", &cameraModel.fpix},   {"k1", &cameraModel.k1},
                                                      {"k2", &cameraModel.k2},       {"k3", &cameraModel.k3},
                                                      {"p1", &cameraModel.p1},       {"p2", &cameraModel.p2}};
    for (const auto& [key, field] : fields)
        all = doc_.GetDouble(camera, key, *field) && all;
    double diagMm = 0.0;
    if (doc_.GetDouble(camera, "diag_mm", diagMm))
        cameraModel.diag = diagMm / 1000.0;
    double focalMm = 0.0;
    const bool hasFocal = doc_.GetDouble(camera, "f_mm", focalMm);
    if (hasFocal)
        cameraModel.SetFocal(focalMm / 1000.0, applyOverride);
    hasMain = HasMain(doc_, camera);
    if (!all || !hasFocal)
        return false;

    cameraModel.StoreLensMatrices();
    return true;
}

bool CameraDatabase::LoadCamera(const std::string& make, const std::string& model, const std::string& number,
                                bool& hasMain, bool applyOverride) const
{
    CameraModel* camera = CameraModel::Instance();
    return camera && LoadCamera(make, model, number, hasMain, applyOverride, *camera);
}

bool CameraDatabase::WriteDatabase(const std::string& bytes, const CameraEntry& written)
{
    // A make the 8-bit file cannot spell would come back with "?": the camera
    // would be stored under a name nobody asks for.
    if (!SurvivesWindows1251(written.marka) || !SurvivesWindows1251(written.model)
        || !SurvivesWindows1251(written.nomer))
    {
        ShowWriteFailure("Марка, модель или номер камеры содержат знаки, которые файл базы не может сохранить.");
        return false;
    }
    // The new text must read back with the entry just written where LoadCamera
    // looks for it.
    XmlDoc check;
    check.LoadString(TextCodec::Cp1251ToUtf8(TextFile::CrLfToLf(bytes)));
    if (FindEntryIndex(check, written.marka, written.model, written.nomer) < 0)
    {
        ShowWriteFailure("Не удалось прочитать файл " + path_ + " с новой записью камеры.");
        return false;
    }
    try
    {
        TextFile::WriteAtomic(path_, bytes);
    }
    catch (const Err& error)
    {
        ShowWriteFailure(error.Message());
        return false;
    }
    // The copy is never read by the system; a failure to refresh it does not
    // undo the change, but the user is told.
    try
    {
        TextFile::WriteAtomic(FolderOf(path_) + "calibration_user.xml", bytes);
    }
    catch (const Err& error)
    {
        ShowMessage("Не удалось обновить копию базы данных по фотокамерам.\n" + error.Message(), kAppCaption,
                    MsgButtons::Ok, MsgIcon::Warning);
    }
    Reload();
    return true;
}

bool CameraDatabase::AddCamera(const CameraEntry& entry)
{
    if (HasLineBreak(entry.marka) || HasLineBreak(entry.model) || HasLineBreak(entry.nomer))
        return false;
    std::string old;
    if (FileExists(path_))
    {
        try
        {
            old = TextFile::ReadBytes(path_);
        }
        catch (const Err& error)
        {
            ShowWriteFailure(error.Message());
            return false;
        }
    }

    // The old file line by line as the text-mode copy saw it, without empty
    // lines and without the closing tag; everything else on a line that holds
    // "</baza>" (a hand-edited "</Camera></baza>") stays.
    std::string bytes;
    bool hasRoot = false;
    size_t begin = 0;
    while (begin < old.size())
    {
        size_t end = old.find('\n', begin);
        if (end == std::string::npos)
            end = old.size();
        std::string line = old.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool hadClosing = false;
        for (size_t at; (at = line.find("</baza>")) != std::string::npos;)
        {
            line.erase(at, 7);
            hadClosing = true;
        }
        if (line.empty() || (hadClosing && line.find_first_not_of(" \t") == std::string::npos))
            continue;
        if (line.find("<baza>") != std::string::npos || line.find("<baza ") != std::string::npos)
            hasRoot = true;
        bytes += line;
        bytes += kCrLf;
    }
    if (!hasRoot)
    {
        bytes += "<baza>";
        bytes += kCrLf;
    }

    CameraEntry written = entry;
    written.diag_mm = std::sqrt(entry.width * entry.width + entry.height * entry.height) * entry.f_mm / entry.fpix;
    bytes += EntryLines(written);
    bytes += "</Camera>";
    bytes += kCrLf;
    bytes += "</baza>";
    bytes += kCrLf;
    return WriteDatabase(bytes, written);
}

bool CameraDatabase::AddCamera(const std::string& make, const std::string& model, const std::string& number,
                               double width, double height, double cx, double cy, double fpix, double f_mm, double k1,
                               double k2, double k3, double p1, double p2)
{
    CameraEntry entry;
    entry.marka = make;
    entry.model = model;
    entry.nomer = number;
    entry.width = width;
    entry.height = height;
    entry.cx = cx;
    entry.cy = cy;
    entry.fpix = fpix;
    entry.f_mm = f_mm;
    entry.k1 = k1;
    entry.k2 = k2;
    entry.k3 = k3;
    entry.p1 = p1;
    entry.p2 = p2;
    return AddCamera(entry);
}

bool CameraDatabase::ReplaceCamera(const std::string& make, const std::string& model, const std::string& number,
                                   const CameraEntry& values)
{
    std::string raw;
    try
    {
        raw = TextFile::ReadBytes(path_);
    }
    catch (const Err& error)
    {
        ShowWriteFailure(error.Message());
        return false;
    }
    // The file as the database reads it, to find the entry by LoadCamera's rule,
    // and the same bytes tokenised unconverted, to find where that entry lies:
    // "<", ">" and the line ends are the same bytes in windows-1251, so both
    // documents have the same tokens in the same order.
    XmlDoc text;
    text.LoadString(TextCodec::Cp1251ToUtf8(TextFile::CrLfToLf(raw)));
    const int index = FindEntryIndex(text, make, model, number);
    if (index < 0)
        return false;
    XmlDoc bytesDoc;
    bytesDoc.LoadString(raw);
    const std::vector<XmlRange> cameras = CameraRanges(bytesDoc);
    if (index >= static_cast<int>(cameras.size()))
        return false;
    const XmlRange camera = cameras[index];
    const std::vector<TokenSpan> spans = TokenSpans(bytesDoc, raw);
    if (camera.last >= spans.size() || spans[camera.first].open == std::string::npos
        || spans[camera.last].end == std::string::npos)
        return false;

    CameraEntry written = values;
    const XmlRange decoded = CameraRanges(text)[index];
    text.GetAttribute(decoded, "marka", written.marka);
    text.GetString(decoded, "model", written.model);
    text.GetString(decoded, "nomer", written.nomer);

    std::string block = EntryLines(written);
    for (const XmlRange& main : bytesDoc.FindChildren(camera, "main"))
    {
        if (main.last < spans.size() && spans[main.first].open != std::string::npos
            && spans[main.last].end != std::string::npos)
        {
            block += raw.substr(spans[main.first].open, spans[main.last].end - spans[main.first].open);
            block += kCrLf;
        }
    }
    block += "</Camera>";

    const size_t from = spans[camera.first].open;
    const size_t to = spans[camera.last].end;
    return WriteDatabase(raw.substr(0, from) + block + raw.substr(to), written);
}

void OnViewCameraDatabase() { OpenFileInDesktop(DataFolders::CameraDatabasePath()); }

// The settings stream "commonData": the writer's keys in their order, and the
// reader, which takes only the keys present (a missing one leaves its field as
// the reset left it).
#include "project/ProjectData.h"

#include "model/BmpRect.h"
#include "model/Manag.h"
#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "model/XmlDoc.h"
#include "photogrammetry/CameraModel.h"
#include "platform/UserService.h"
#include "project/CameraDatabase.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The number of photograph slots the file announces. The writer writes a
// photograph stream only for a slot holding a picture; of the two slots a
// project always has, the second is left out of the count when it is empty.
int ManagCountOf(const PhotoSet* photos)
{
    if (!photos)
        return 1;
    const std::size_t slots = photos->Count();
    if (slots == 2)
        return photos->At(1)->Photo().HasImage() ? 2 : 1;
    return static_cast<int>(slots);
}

// The unsigned 64-bit "ivtoch" of a number read as a double: below 0 or not a
// number reads 0, and beyond the range the largest value.
std::uint64_t ToUint64(double value)
{
    constexpr double kTwo63 = 9223372036854775808.0;
    if (std::isnan(value) || value < 0.0)
        return 0;
    if (value >= 2.0 * kTwo63)
        return std::numeric_limits<std::uint64_t>::max();
    if (value >= kTwo63)
        return static_cast<std::uint64_t>(value - kTwo63) | (std::uint64_t{1} << 63);
    return static_cast<std::uint64_t>(value);
}

// The lookups of the first "Xml3Data" element.
class SettingsReader
{
public:
    SettingsReader(const XmlDoc& doc, const XmlRange& range) : doc_(doc), range_(range) {}

    void Int(const char* key, int& field) const
    {
        std::int32_t value = 0;
        if (doc_.GetInt(range_, key, value))
            field = value;
    }
    void Bool(const char* key, bool& field) const
    {
        double value = 0.0;
        if (doc_.GetDouble(range_, key, value))
            field = value != 0.0;
    }
    void Double(const char* key, double& field) const { doc_.GetDouble(range_, key, field); }
    void Float(const char* key, float& field) const
    {
        double value = 0.0;
        if (doc_.GetDouble(range_, key, value))
            field = static_cast<float>(value);
    }
    void Text(const char* key, std::string& field) const { doc_.GetString(range_, key, field); }
    bool Has(const char* key, double& value) const { return doc_.GetDouble(range_, key, value); }

private:
    const XmlDoc& doc_;
    const XmlRange& range_;
};
} // namespace

std::string ProjectData::WriteCommonData()
{
    PhotoSet* photos = PhotoSet::Instance();
    const CameraModel* camera = CameraModel::Instance();
    if (photos)
        currVert = photos->GetChosenCandidates();

    XmlDoc doc;
    const XmlElement root = doc.CreateRoot("name");
    const XmlElement data = doc.AddElement(root, "Xml3Data");
    doc.AddInt(data, "ManagCount", ManagCountOf(photos));
    const double sides[3] = {photos ? photos->sides[0] : 1.7, photos ? photos->sides[1] : 1.7,
                             photos ? photos->sides[2] : 1.7};
    doc.AddDouble(data, "dABi", sides[0]);
    doc.AddDouble(data, "dBCi", sides[1]);
    doc.AddDouble(data, "dCAi", sides[2]);
    doc.AddBool(data, "b2dPlan", b2dPlan);
    doc.AddInt(data, "iZnak", iZnak);
    doc.AddString(data, "marka", marka);
    doc.AddString(data, "model", model);
    doc.AddString(data, "nomer", nomer);
    doc.AddString(data, "path1", path1);
    doc.AddString(data, "path2", path2);
    doc.AddBool(data, "bShowOrient", bShowOrient);
    doc.AddBool(data, "bShowNode", bShowNode);
    doc.AddBool(data, "bShowTsNode", bShowTsNode);
    doc.AddBool(data, "bShowDimLine", bShowDimLine);
    doc.AddBool(data, "bShowText", bShowText);
    doc.AddBool(data, "bShowLine", bShowLine);
    doc.AddInt(data, "iPageTab1", iPageTab1);
    doc.AddInt(data, "iBaseLine", iBaseLine);
    doc.AddDouble(data, "dxfText", dxfText);
    doc.AddBool(data, "b3dcoord", b3dcoord);
    doc.AddInt(data, "iRadio3d", iRadio3d);
    doc.AddInt(data, "vidPlan", vidPlan);
    doc.AddInt(data, "rDimLine", rDimLine);
    doc.AddInt(data, "gDimLine", gDimLine);
    doc.AddInt(data, "bDimLine", bDimLine);
    doc.AddInt(data, "rDimLineP", rDimLineP);
    doc.AddInt(data, "gDimLineP", gDimLineP);
    doc.AddInt(data, "bDimLineP", bDimLineP);
    doc.AddBool(data, "bCalib", bCalib);
    doc.AddBool(data, "bLine1Pic", bLine1Pic);
    // Written twice, as every stored project has it.
    doc.AddInt(data, "vidPlan", vidPlan);
    doc.AddBool(data, "bVert", bVert);
    doc.AddDouble(data, "nodeSize", nodeSize);
    doc.AddDouble(data, "nodeSizeP", nodeSizeP);
    doc.AddDouble(data, "dimFontPlan", dimFontPlan);
    doc.AddDouble(data, "dimFontView", dimFontView);
    doc.AddFloat(data, "dimWid", dimWid);
    // The format version of what this program writes (texts read by it).
    doc.AddInt(data, "progVersion", 2);
    doc.AddBool(data, "bDeltaNode", bDeltaNode);
    doc.AddDouble(data, "xAngRot", xAngRot);
    doc.AddDouble(data, "yAngRot", yAngRot);
    doc.AddDouble(data, "zAngRot", zAngRot);
    doc.AddDouble(data, "zMoLeg", zMoLeg);
    doc.AddBool(data, "bfmod", camera && camera->bfmod);
    doc.AddDouble(data, "fmod", camera ? camera->fmod : -1.0);
    doc.AddInt(data, "iMoType", iMoType);
    doc.AddUInt64(data, "ivtoch", ivtoch);
    for (const std::string& row : vecInfo)
        doc.AddString(doc.AddElement(data, "vecInfo"), "str", row);
    for (int pose : currVert)
        doc.AddInt(doc.AddElement(data, "currVert"), "value", pose);
    return doc.ToString();
}

bool ProjectData::ReadCommonData()
{
    XmlDoc doc;
    doc.LoadString(storage.OpenWXmlStream("commonData"));
    const std::vector<XmlRange> groups = doc.FindChildren(doc.GetRoot(), "Xml3Data");
    if (groups.empty())
        return true;
    const XmlRange& data = groups.front();
    const SettingsReader read(doc, data);
    PhotoSet* photos = PhotoSet::Instance();
    CameraModel* camera = CameraModel::Instance();

    read.Int("ManagCount", ManagCount);
    // Older files hold "dAB", "dBC", "dCA"; the "i" forms come after them and win.
    const char* sideKeys[2][3] = {{"dAB", "dBC", "dCA"}, {"dABi", "dBCi", "dCAi"}};
    for (const auto& keys : sideKeys)
        for (int i = 0; i < 3; ++i)
        {
            double side = 0.0;
            if (read.Has(keys[i], side) && photos)
                photos->sides[i] = photos->sidesFitted[i] = side;
        }
    read.Bool("b2dPlan", b2dPlan);
    read.Bool("b3dcoord", b3dcoord);
    read.Int("iRadio3d", iRadio3d);
    read.Int("vidPlan", vidPlan);
    read.Int("iZnak", iZnak);
    read.Int("iPageTab1", iPageTab1);
    read.Int("iBaseLine", iBaseLine);
    read.Double("dxfText", dxfText);
    read.Text("marka", marka);
    read.Text("model", model);
    read.Text("nomer", nomer);
    read.Text("path1", path1);
    read.Text("path2", path2);
    read.Bool("bShowOrient", bShowOrient);
    read.Bool("bShowNode", bShowNode);
    read.Bool("bShowTsNode", bShowTsNode);
    read.Bool("bShowDimLine", bShowDimLine);
    read.Bool("bShowText", bShowText);
    read.Bool("bShowLine", bShowLine);
    read.Int("rDimLine", rDimLine);
    read.Int("gDimLine", gDimLine);
    read.Int("bDimLine", bDimLine);
    read.Int("rDimLineP", rDimLineP);
    read.Int("gDimLineP", gDimLineP);
    read.Int("bDimLineP", bDimLineP);
    read.Bool("bCalib", bCalib);
    read.Bool("bLine1Pic", bLine1Pic);
    read.Bool("bVert", bVert);
    read.Double("nodeSize", nodeSize);
    read.Double("nodeSizeP", nodeSizeP);
    read.Double("dimFontPlan", dimFontPlan);
    read.Double("dimFontView", dimFontView);
    read.Float("dimWid", dimWid);
    read.Int("progVersion", progVersion);
    read.Bool("bDeltaNode", bDeltaNode);
    read.Double("xAngRot", xAngRot);
    read.Double("yAngRot", yAngRot);
    read.Double("zAngRot", zAngRot);
    read.Double("zMoLeg", zMoLeg);
    // The focal override: "fmod" counts only where "bfmod" says so, and a
    // file without "bfmod" leaves the camera model's override alone.
    double override = 0.0;
    if (read.Has("bfmod", override) && camera)
    {
        camera->bfmod = override != 0.0;
        if (camera->bfmod)
            read.Double("fmod", camera->fmod);
    }
    read.Int("iMoType", iMoType);
    double chosen = 0.0;
    if (read.Has("ivtoch", chosen))
        ivtoch = ToUint64(chosen);

    if (!marka.empty() && !model.empty() && !nomer.empty())
    {
        bool hasMain = false;
        const CameraDatabase* database = cameraDatabase.get();
        if (!database || !database->LoadCamera(marka, model, nomer, hasMain, true))
        {
            ShowMessage(kCameraNotInDatabase);
            if (!Shell().ChooseMissingCamera())
            {
                // Nothing is saved: the program ends here. A test's user
                // service returns, and the load ends as failed.
                EndProcess(0);
                return false;
            }
        }
    }

    for (const XmlRange& row : doc.FindChildren(data, "vecInfo"))
    {
        std::string text;
        if (doc.GetString(row, "str", text))
            vecInfo.push_back(text);
    }
    for (const XmlRange& pose : doc.FindChildren(data, "currVert"))
    {
        std::int32_t value = 0;
        if (doc.GetInt(pose, "value", value))
            currVert.push_back(value);
    }
    return true;
}

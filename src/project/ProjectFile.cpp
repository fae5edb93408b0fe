// The project file (*.tri): the save writes a whole new file aside and puts it
// in the target's place only when every stream is in; the load reads one into
// the system that New has just emptied.
#include "project/ProjectData.h"

#include "model/BmpRect.h"
#include "model/DocumentService.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/PhotoSet.h"
#include "model/ShellService.h"
#include "model/StoredPictures.h"
#include "photogrammetry/CameraModel.h"
#include "plan/BmpRectFrag.h"
#include "plan/CarFrag.h"
#include "platform/CompoundStream.h"
#include "platform/Err.h"
#include "platform/UserService.h"
#include "project/PictureStreamNames.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{
constexpr const char* kCommonDataStream = "commonData";
constexpr const char* kPlanStream = "Plan";
constexpr const char* kInfoStream = "info";

std::string PhotoStream(std::size_t n) { return "xml" + std::to_string(n); }

// The bytes a picture holds, as its file was read. A photograph loaded from a
// file is written from them too, never read again from its path: the file may
// have been moved or edited since, and the project keeps what was measured.
PictureBytes BytesOf(const BmpRect& picture)
{
    if (const PictureBytes& bytes = picture.Image().GetBytes())
        return bytes;
    return picture.StreamBytes();
}

// The picture's bytes are shared with the stream, not copied: they never
// change, and twenty photographs of several megabytes would otherwise be held
// or spooled twice while the file is written.
void WritePicture(XmlStorage& storage, const std::string& name, const PictureBytes& bytes)
{
    if (!bytes)
        throw Err("Failed WriteStream");
    if (StgFailed(storage.CreateStreamOf(name, bytes)))
        throw Err("Failed CreateStream " + name);
}

void AddOnce(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}
} // namespace

bool ProjectData::Save(const std::string& path)
{
    ShellService& shell = Shell();
    const PhotoSet* photos = PhotoSet::Instance();
    shell.ShowSaveProgress(static_cast<int>(photos ? photos->Count() : 0) + 1);
    shell.PumpMessages();

    bool saved = false;
    std::optional<std::string> failure;
    if (RemoveFileBeforeSave(path) && CreateStorage(path))
    {
        try
        {
            saved = WriteStreams();
            if (saved)
                storage.Commit();
        }
        catch (const Err& e)
        {
            saved = false;
            failure = e.Message();
        }
    }
    // Every way out: the dialog goes and the storage closes. A file not
    // committed is dropped, and the one at the path keeps its bytes.
    shell.CloseSaveProgress();
    storage.Close();
    if (failure)
        ShowMessage(*failure);
    // A failed save leaves the project where it was: a later Save goes to the
    // file it came from, not to the target that refused it.
    if (saved)
        projectPath = path;
    return saved;
}

bool ProjectData::WriteStreams()
{
    DocumentService& document = Document();
    ShellService& shell = Shell();
    PhotoSet* photos = PhotoSet::Instance();

    std::vector<Manag*> withPicture;
    for (std::size_t i = 0; photos && i < photos->Count(); ++i)
        if (photos->At(i)->Photo().HasImage())
            withPicture.push_back(photos->At(i));

    // The picture names come first: a fragment given a name of its own must
    // carry it in the plan's text already. The fragments and cars of every
    // plan, not only of the plan shown: the "Plan" stream holds them all, and
    // a figure read without its picture is lost. The car parts claim first:
    // their template names are unique and their records keep them, while a
    // fragment or a photograph can take another.
    PictureStreamNames names;
    for (const char* fixed : {kCommonDataStream, kPlanStream, kInfoStream})
        names.Reserve(fixed);
    for (std::size_t n = 1; n <= withPicture.size(); ++n)
        names.Reserve(PhotoStream(n));
    std::vector<std::pair<std::string, PictureBytes>> carPictures, fragmentPictures;
    const std::vector<ManagPlan*> plans = document.AllPlans();
    for (ManagPlan* plan : plans)
        for (CarFrag* car : plan->GetCarFrags())
            for (const BmpRectFrag* part : {car->Pered(), car->Center(), car->Zad()})
            {
                if (!part)
                    continue;
                const PictureBytes bytes = BytesOf(*part);
                if (const PictureStreamNames::Claim claim = names.Take(part->name, bytes); claim.write)
                    carPictures.emplace_back(claim.name, bytes);
            }
    for (ManagPlan* plan : plans)
        for (BmpRectFrag* fragment : plan->GetFragments())
        {
            const PictureBytes bytes = BytesOf(*fragment);
            const PictureStreamNames::Claim claim = names.Take(fragment->name, bytes);
            fragment->name = claim.name;
            if (claim.write)
                fragmentPictures.emplace_back(claim.name, bytes);
        }
    std::vector<PictureStreamNames::Claim> photoClaims;
    for (Manag* photo : withPicture)
        photoClaims.push_back(names.Take(photo->Photo().name, BytesOf(photo->Photo())));

    storage.WriteStringStream(WriteCommonData(), kCommonDataStream);
    // An Err of a figure's XML goes on to the save, which fails: an empty
    // "Plan" would lose every figure at the next load.
    storage.WriteStringStream(document.SavePlans(), kPlanStream);
    storage.WriteCStringStream(noteText, kInfoStream);
    for (std::size_t n = 0; n < withPicture.size(); ++n)
    {
        Manag& photo = *withPicture[n];
        // The manager's document names its picture as this file holds it.
        photo.name = photoClaims[n].name;
        photo.filePath = photo.Photo().filePath;
        photo.titleName = photo.Photo().Title();
        const std::string text = photo.SaveXml();
        if (text.empty())
            return false; // its Err has been shown
        storage.WriteStringStream(text, PhotoStream(n + 1));
        if (photoClaims[n].write)
            WritePicture(storage, photoClaims[n].name, BytesOf(photo.Photo()));
        shell.PumpMessage();
        shell.SetSaveProgress(static_cast<int>(n));
        shell.PumpMessage();
    }
    for (const auto& [name, bytes] : fragmentPictures)
        WritePicture(storage, name, bytes);
    for (const auto& [name, bytes] : carPictures)
        WritePicture(storage, name, bytes);
    return true;
}

bool ProjectData::Load(const std::string& path)
{
    DocumentService& document = Document();
    ShellService& shell = Shell();
    PhotoSet* photos = PhotoSet::Instance();
    CameraModel* camera = CameraModel::Instance();

    storage.Close();
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* shown = document.ViewManag(side))
            shown->DeleteAllShapes();
    if (photos)
        photos->orderUnchanged = true;
    try
    {
        storage.OpenStorage(path);
    }
    catch (const Err&)
    {
        ShowMessage(kCannotOpenFile);
        return false;
    }

    // What the load had to leave out, for the one message after it: the next
    // save would lose it for good.
    std::vector<std::string> unreadable;
    try
    {
        if (!ReadCommonData())
        {
            storage.Close();
            return false;
        }

        // The photograph streams and their pictures' bytes are read first and
        // the pictures decoded together: decoding is most of a load's time, and
        // no photograph's picture depends on another's. What each photograph
        // lost is still named in the photographs' order.
        struct Slot
        {
            int number = 0;
            Manag* photo = nullptr;
            std::string pictureName;
            std::size_t picture = 0; // its bytes' place in `pictureBytes`, when read
            bool pictureRead = false;
            bool failed = false;
            std::string lost;
            bool lostOnce = false; // named only if not named already
        };
        std::vector<Slot> slots;
        std::vector<PictureBytes> pictureBytes;
        // The writer numbers the photograph streams without gaps, so the first
        // one missing ends them, whatever "ManagCount" announced.
        for (int i = 1; photos && i <= ManagCount; ++i)
        {
            const std::string stream = PhotoStream(static_cast<std::size_t>(i));
            std::string text;
            try
            {
                text = storage.OpenWXmlStream(stream);
            }
            catch (const Err&)
            {
                if (storage.LastResult() == kStgFileNotFound)
                    break;
                Slot& slot = slots.emplace_back();
                slot.number = i;
                slot.failed = true;
                slot.lost = stream;
                continue;
            }
            Slot& slot = slots.emplace_back();
            slot.number = i;
            try
            {
                slot.photo = photos->LoadPhotoXml(text, i, slot.pictureName);
                if (slot.pictureName.empty())
                {
                    // Every photograph stream written names its picture.
                    slot.lost = stream;
                    continue;
                }
                const std::shared_ptr<CompoundStream> picture = storage.OpenStream(slot.pictureName);
                std::vector<char> bytes;
                if (picture->ReadAll(bytes) != kStgOk)
                    throw Err("Failed to load picture.");
                pictureBytes.push_back(std::make_shared<const std::vector<char>>(std::move(bytes)));
                slot.picture = pictureBytes.size() - 1;
                slot.pictureRead = true;
            }
            catch (const Err&)
            {
                slot.failed = true;
                slot.lost = slot.pictureName.empty() ? stream : slot.pictureName;
                slot.lostOnce = true;
            }
        }
        std::vector<Picture> decoded = Picture::FromBytesConcurrently(pictureBytes);
        pictureBytes.clear();
        std::vector<int> failed;
        for (Slot& slot : slots)
        {
            if (slot.pictureRead)
            {
                try
                {
                    Manag& photo = *slot.photo;
                    photo.Photo().LoadDecoded(std::move(decoded[slot.picture]), slot.pictureName, photo.filePath,
                                              photo.titleName);
                    photo.Photo().RotateQuarterTurns(photo.rotCount);
                }
                catch (const Err&)
                {
                    slot.failed = true;
                    slot.lost = slot.pictureName;
                    slot.lostOnce = true;
                }
            }
            if (slot.failed)
                failed.push_back(slot.number);
            if (slot.lostOnce)
                AddOnce(unreadable, slot.lost);
            else if (!slot.lost.empty())
                unreadable.push_back(slot.lost);
        }
        const int present = static_cast<int>(slots.size());
        ManagCount = present - static_cast<int>(failed.size());

        if (photos)
        {
            if (!currVert.empty())
                photos->SetChosenCandidates(currVert);
            if (camera)
                camera->FitAllPhotos();
            photos->LoadNodesXml(failed);
            photos->AddMissingPlanNodes();
            photos->LoadLinesXml();
        }
        document.EnsureOrientirs();
        if (camera)
            camera->Recompute(false);
        if (photos)
            photos->UpdateNavButtons();
        if (bDeltaNode)
            for (ShellView side : {ShellView::Left, ShellView::Right})
                if (Manag* shown = document.ViewManag(side))
                    shown->ShowResiduals(true);

        try
        {
            noteText = storage.OpenWCStringStream(kInfoStream);
        }
        catch (const Err&)
        {
            // A project without notes keeps the notes it had; notes present
            // but unreadable are named.
            if (storage.LastResult() != kStgFileNotFound)
                unreadable.push_back(kInfoStream);
        }

        StoredPictures pictures(&storage);
        bool planRead = false;
        try
        {
            const std::string planText = storage.OpenWXmlStream(kPlanStream);
            XmlDoc check;
            check.LoadString(planText);
            check.GetRoot();
            planRead = true;
            document.ApplyNodeSize();
            document.LoadPlans(planText, &pictures);
            if (camera)
                camera->Recompute(false);
            document.ResetUndo();
        }
        catch (const Err&)
        {
            // The plans stay as they are (empty after New).
        }
        if (!planRead)
            unreadable.push_back(kPlanStream);
        for (const std::string& name : pictures.Dropped())
            AddOnce(unreadable, name);

        if (photos)
            photos->ShowOrientLinePair();
        ApplyCoordView();
        document.SetMarkerSize(static_cast<float>(nodeSizeP));
        document.RefreshDimensionPens();
        shell.FitToPhoto(ShellView::Left);
        shell.FitToPhoto(ShellView::Right);
        shell.FitToPlan();
        shell.RedrawView(ShellView::Left);
        shell.RedrawView(ShellView::Right);
        shell.RedrawView(ShellView::Plan);
    }
    catch (const Err& e)
    {
        storage.Close();
        ShowMessage(e.Message());
        return false;
    }
    storage.Close();
    projectPath = path;
    bPlanNodeSizeSet = true;
    if (!unreadable.empty())
        ShowMessage(kUnreadableParts + Joined(unreadable));
    return true;
}

// Writes every picture the program ships, and the fragment files that hold
// them, into the data folder, and the pictures built into the program into
// the res folder: the source tree's data/ and res/ unless they are given.
//
//   shipped_data [data folder [res folder]]
#include "ShippedData.h"

#include "model/ModelKinds.h"
#include "plan/PlanKinds.h"
#include "platform/UserService.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace
{
// The layers' messages (a fragment file that cannot be written) go to the
// console and fail the run.
class ConsoleUser : public UserService
{
public:
    explicit ConsoleUser(ShippedData& data) : data_(data) { SetUserService(this); }
    ~ConsoleUser() override { SetUserService(nullptr); }
    MsgAnswer ShowMessageBox(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon) override
    {
        data_.Fail(text);
        return NothingHappensAnswer(buttons);
    }
    std::optional<std::string> AskOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::vector<std::string> AskOpenFiles(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> AskSaveFile(const FileDialogRequest&) override { return std::nullopt; }

private:
    ShippedData& data_;
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The fragment files are read back through the shape factory.
    RegisterModelKinds();
    RegisterPlanKinds();
    const fs::path dataFolder = fs::path(argc > 1 ? argv[1] : VISTRAB_SOURCE_DATA_DIR);
    const fs::path resFolder = fs::path(argc > 2 ? argv[2] : VISTRAB_SOURCE_RES_DIR);

    std::string pattern = (fs::temp_directory_path() / "shipped_data.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
    {
        std::cerr << "shipped_data: no work folder\n";
        return 1;
    }
    const fs::path work(pattern);

    ShippedData data(dataFolder, resFolder, work);
    {
        ConsoleUser user(data);
        WriteRoadSigns(data);
        WriteCarTemplates(data);
        WriteCraterPictures(data);
    }
    fs::remove_all(work);
    return data.Failed() ? 1 : 0;
}

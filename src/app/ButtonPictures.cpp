/*
 * Turns a number into an icon, either from XPM data compiled in or from an SVG file in the Qt
 * resources. The two lookups by number check fixed lists first, so an unlisted number gives an
 * empty icon without touching the resources.
 */
#include "app/ButtonPictures.h"

#include "res/227.xpm"
#include "res/228.xpm"
#include "res/231.xpm"
#include "res/248.xpm"
#include "res/249.xpm"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <iterator>

// The resource file lives in a static library, whose registering object the
// linker would leave out: it is registered by name before the first picture.
static void RegisterPictureResources()
{
    // A local static is initialised once, at the first call, so later calls cost only a test.
    static const bool registered = []
    {
        // This macro cannot be used inside a namespace, so the function has to stay at global
        // scope.
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace
{
// The panels' pictures drawn as SVG (res/<number>.svg).
constexpr int kSvgButtons[] = {175, 176, 177, 178, 179, 180, 181, 182, 183, 187, 188,
                               194, 195, 196, 197, 198, 207, 208, 209, 210, 211, 212};
// The toolbar's buttons (res/toolbar/<command>.svg).
constexpr int kToolbarCommands[] = {32774, 32775, 32776, 32777, 32779, 32782, 32786, 57600, 57601, 57607, 57664};

template <std::size_t N>
bool Holds(const int (&numbers)[N], int number)
{
    return std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers);
}

QIcon SvgPicture(const QString& name)
{
    RegisterPictureResources();
    const QString path = ":/pictures/" + name + ".svg";
    // An icon made from a missing file need not count as null, so the file is tested first.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
} // namespace

QIcon ButtonPicture(int number)
{
    switch (number)
    {
    case 227: return QIcon(QPixmap(kBitmap227));
    case 228: return QIcon(QPixmap(kBitmap228));
    case 231: return QIcon(QPixmap(kBitmap231));
    case 248: return QIcon(QPixmap(kBitmap248));
    case 249: return QIcon(QPixmap(kBitmap249));
    default: return Holds(kSvgButtons, number) ? SvgPicture(QString::number(number)) : QIcon();
    }
}

QIcon ToolbarPicture(int commandId)
{
    // Command 32774 leads to the path ":/pictures/toolbar/32774.svg".
    return Holds(kToolbarCommands, commandId) ? SvgPicture("toolbar/" + QString::number(commandId)) : QIcon();
}

QIcon ProgramIcon() { return SvgPicture("128"); }

std::vector<int> ButtonPictureNumbers()
{
    std::vector<int> numbers(std::begin(kSvgButtons), std::end(kSvgButtons));
    // Both numbers lie above 212, the last SVG number, so appending them keeps the ascending
    // order.
    numbers.push_back(248);
    numbers.push_back(249);
    return numbers;
}

std::vector<int> ToolbarPictureCommands() { return {std::begin(kToolbarCommands), std::end(kToolbarCommands)}; }

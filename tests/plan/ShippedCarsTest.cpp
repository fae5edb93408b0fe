#include "common/ScopedProject.h"
#include "model/ViewPort.h"
#include "plan/BmpRectFrag.h"
#include "plan/CarFrag.h"
#include "platform/DataFolders.h"
#include "platform/Graphics.h"
#include "platform/Matrix.h"
#include "platform/ScriptedUserService.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
struct ShippedCar
{
    const char* vehicleClass;
    const char* body;
    double front, centre, rear, width, height; // mm
};

// The sizes the car dialog offers for each template, as shipped.
const ShippedCar kCars[] = {
    {"легковые", "седан", 651, 2424, 1025, 1700, 1352},         {"легковые", "универсал", 850, 2600, 1050, 1780, 1480},
    {"легковые", "хэтчбек", 780, 2450, 670, 1720, 1450},        {"легковые", "джип", 880, 2700, 1070, 1900, 1750},
    {"грузовые", "2-х осн.борт", 1250, 3700, 1550, 2400, 2600},
};

constexpr double kPixelsPerMetre = 150.0;
constexpr double kMargin = 0.5; // m around the car

// A car drawn on a transparent sheet as the plan draws it, laid from the
// origin along +x.
class Rendering
{
public:
    explicit Rendering(CarFrag& car, double lengthM, double acrossM)
        : image(int((lengthM + 2 * kMargin) * kPixelsPerMetre), int((acrossM + 2 * kMargin) * kPixelsPerMetre),
                QImage::Format_ARGB32)
    {
        image.fill(Qt::transparent);
        view.InitMatrix();
        view.Resize(image.width(), image.height());
        const float s = float(kPixelsPerMetre);
        view.matrix = Matrix(s, 0.0f, 0.0f, s, float(kMargin * kPixelsPerMetre),
                             float(image.height() - kMargin * kPixelsPerMetre));
        Graphics g(&image);
        car.Draw(g, view);
    }
    // The pixel at a world point (metres).
    QColor At(double x, double y) const
    {
        return image.pixelColor(int(std::lround((x + kMargin) * kPixelsPerMetre)),
                                int(std::lround(image.height() - (y + kMargin) * kPixelsPerMetre)));
    }
    // Whether the column at x holds a tyre's dark pixel between the heights.
    bool DarkInColumn(double x, double fromY, double toY) const
    {
        for (double y = fromY; y <= toY; y += 1.0 / kPixelsPerMetre)
        {
            const QColor c = At(x, y);
            if (c.alpha() == 255 && std::max({c.red(), c.green(), c.blue()}) < 60)
                return true;
        }
        return false;
    }

    QImage image;
    ViewPort view;
};
} // namespace

TEST(ShippedCarsTest, EveryTemplateLoadsWithItsSizeAndDrawsItsWheelsAcrossTheJoints)
{
    ScopedProject project;
    ScriptedUserService user;
    // Where the renderings are left for a person to look at.
    const fs::path out = fs::path(TESTS_BINARY_DIR) / "shipped_cars";
    fs::create_directories(out);
    for (const ShippedCar& shipped : kCars)
        for (int view : {1, 2})
        {
            const std::string what =
                std::string(shipped.vehicleClass) + "/" + shipped.body + " " + std::to_string(view);
            const fs::path folder =
                fs::path(DataFolders::ProgramFolder()) / "шаблоны" / shipped.vehicleClass / fs::path(shipped.body);
            CarFrag car;
            ASSERT_TRUE(car.LoadTemplates(folder.string(), view)) << what;
            const double across = view == 1 ? shipped.width : shipped.height;
            EXPECT_EQ(car.kapot, shipped.front) << what;
            EXPECT_EQ(car.baza, shipped.centre) << what;
            EXPECT_EQ(car.dlina, shipped.front + shipped.centre + shipped.rear) << what;
            EXPECT_EQ(car.shirina, across) << what;
            for (const BmpRectFrag* part : {car.Pered(), car.Center(), car.Zad()})
            {
                EXPECT_EQ(part->scaley, across) << what;
                // 0.2 pixels per millimetre, each picture of its part's proportions.
                EXPECT_NEAR(part->Image().GetWidth(), part->scale * 0.2, 1.0) << what;
                EXPECT_NEAR(part->Image().GetHeight(), across * 0.2, 1.0) << what;
                EXPECT_TRUE(part->Image().Image().hasAlphaChannel()) << what;
            }

            const double length = car.dlina / 1000.0, w = across / 1000.0;
            const Rendering r(car, length, w);
            ASSERT_TRUE(r.image.save(QString::fromStdString(
                (out / (std::string(shipped.vehicleClass) + "_" + shipped.body + "_" + std::to_string(view) + ".png"))
                    .string())));
            // A wheel on each side of each axle joint: front and centre part
            // meet at the front axle, centre and rear at the rear one. From
            // the side the tyres stand on the ground; from above they stick
            // out of the body on both sides.
            const double joints[2] = {car.kapot / 1000.0, car.RearOffset() + 0.005};
            for (double joint : joints)
                for (double side : {-0.08, 0.08})
                {
                    if (view == 2)
                        EXPECT_TRUE(r.DarkInColumn(joint + side, 0.0, 0.3)) << what << " at " << joint + side;
                    else
                    {
                        EXPECT_TRUE(r.DarkInColumn(joint + side, 0.0, 0.2 * w)) << what << " at " << joint + side;
                        EXPECT_TRUE(r.DarkInColumn(joint + side, 0.8 * w, w)) << what << " at " << joint + side;
                    }
                }
            // Beside the body, inside the car's outline, the sheet shows
            // through: along the sides between the wheels from above, under
            // the sills from the side.
            const double between = (joints[0] + joints[1]) / 2.0;
            if (view == 1)
            {
                EXPECT_EQ(r.At(between, 0.01 * w).alpha(), 0) << what;
                EXPECT_EQ(r.At(between, 0.99 * w).alpha(), 0) << what;
            }
            else
            {
                EXPECT_EQ(r.At(between, 0.03 * w).alpha(), 0) << what;
            }
            // And the body is opaque at its middle.
            EXPECT_EQ(r.At(between, 0.5 * w).alpha(), 255) << what;
        }
    EXPECT_TRUE(user.Texts().empty());
}

#pragma once

// The photograph and the views that the photograph-painting benchmarks share:
// a 6000 x 4000 JPEG, its decode as the yardstick, and a view-sized window on
// it at fit zoom and at 1:1.
#include "geometry/PointD.h"
#include "geometry/RectD.h"
#include "model/BmpRect.h"
#include "model/ViewPort.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace photobench
{
inline constexpr int kPhotoWidth = 6000;
inline constexpr int kPhotoHeight = 4000;
inline constexpr int kViewWidth = 1200;
inline constexpr int kViewHeight = 800;

// A JPEG with enough detail that it does not compress to nothing.
inline const std::shared_ptr<const std::vector<char>>& PhotoJpeg()
{
    static const auto bytes = []
    {
        QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
        for (int y = 0; y < kPhotoHeight; ++y)
        {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kPhotoWidth; ++x)
                line[x] = qRgb((x * 255) / kPhotoWidth, (y * 255) / kPhotoHeight, ((x ^ y) * 7) & 0xFF);
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        return std::make_shared<const std::vector<char>>(jpeg.begin(), jpeg.end());
    }();
    return bytes;
}

// The decode of that JPEG, which a repaint or a click should stay well below.
inline void DecodePhotoJpeg(benchmark::State& state)
{
    for (auto _ : state)
    {
        BmpRect photo;
        photo.LoadFromStream(PhotoJpeg(), "photo*1", "", "IMG_0001.JPG");
        benchmark::DoNotOptimize(photo.Width());
    }
}

inline ViewPort FitView()
{
    ViewPort view;
    view.InitMatrix();
    view.Resize(kViewWidth, kViewHeight);
    view.FitRect(RectD(0, 0, kPhotoWidth, kPhotoHeight), 0);
    return view;
}

inline ViewPort OneToOneView()
{
    ViewPort view;
    view.InitMatrix();
    view.Resize(kViewWidth, kViewHeight);
    view.panAnchor = PointD(0, 0);
    view.Pan(PointD(-2400, 1600)); // the middle of the photograph
    return view;
}
} // namespace photobench

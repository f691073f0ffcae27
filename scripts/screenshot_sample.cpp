// Makes the material of docs/screenshot.png: a drawn photograph of a small building, and a document
// whose figures trace it as the program shows them in a drawing area of kViewWidth x kViewHeight.
// Given a third path, writes there the same facade registered twice, as it is ("現状") and with a
// dark wall ("改修案"), its figures those of the facade as it is: the document `make run` opens.
// Built and run by scripts/screenshot.sh.
#include <cmath>
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "core/document/kuoberu_doc.h"
#include "core/model/cp932.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

namespace {

// Must match the drawing area that `quorvel --screenshot` sets up.
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 580;
constexpr int kPhotoWidth = 1200;
constexpr int kPhotoHeight = 800;

// Where the view paints the photograph: 10 pixels in from the top left, filling the largest box of
// the photograph's proportions within the area less 30, enlarged by 10.
struct Box {
    double x0 = 10, y0 = 10, sx = 1, sy = 1;
};

Box PhotoBox()
{
    const double ratio = double(kPhotoHeight) / kPhotoWidth;
    const int avail = kViewWidth - 30;
    const int h = static_cast<int>(ratio * avail);
    int width, height;
    if (h <= kViewHeight - 30) {
        width = kViewWidth - 20;
        height = h + 10;
    } else {
        const int f = static_cast<int>((kViewWidth - 30) - (kViewHeight - 30) / ratio);
        width = kViewWidth - 20 - f;
        height = kViewHeight - 20;
    }
    return Box{10, 10, double(width) / kPhotoWidth, double(height) / kPhotoHeight};
}

quorvel::Rect ToView(const Box& box, const QRect& photo)
{
    return quorvel::Rect{static_cast<int32_t>(std::lround(box.x0 + photo.left() * box.sx)),
        static_cast<int32_t>(std::lround(box.y0 + photo.top() * box.sy)),
        static_cast<int32_t>(std::lround(box.x0 + (photo.right() + 1) * box.sx)),
        static_cast<int32_t>(std::lround(box.y0 + (photo.bottom() + 1) * box.sy))};
}

// The facade, in photograph pixels.
const QRect kWall(250, 170, 700, 530);
const QRect kRoofEdge(230, 150, 740, 24);
constexpr int kWindowsPerRow = 5;
constexpr int kWindowWidth = 90;
constexpr int kWindowHeight = 110;
constexpr int kWindowGap = 42;
constexpr std::array kWindowRows{215, 375};
const QRect kDoor(545, 560, 110, 140);
const QRect kBay(290, 560, 200, 110);

QImage DrawPhotograph()
{
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 700);
    sky.setColorAt(0, QColor(120, 170, 225));
    sky.setColorAt(1, QColor(215, 232, 245));
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(0, 700, kPhotoWidth, 100), QColor(120, 120, 112));
    p.fillRect(QRect(0, 690, kPhotoWidth, 12), QColor(170, 168, 160));
    // Neighbours, out of focus.
    p.fillRect(QRect(0, 300, 200, 400), QColor(176, 170, 160));
    p.fillRect(QRect(1010, 260, 190, 440), QColor(150, 160, 170));
    // The building.
    p.fillRect(kWall, QColor(226, 214, 190));
    p.fillRect(QRect(kWall.left(), kWall.top(), 12, kWall.height()), QColor(200, 188, 165));
    p.fillRect(kRoofEdge, QColor(90, 84, 80));
    for (const int top : kWindowRows) {
        for (int i = 0; i < kWindowsPerRow; ++i) {
            const QRect window(kWall.left() + 55 + i * (kWindowWidth + kWindowGap), top, kWindowWidth, kWindowHeight);
            p.fillRect(window.adjusted(-6, -6, 6, 6), QColor(245, 242, 235));
            QLinearGradient glass(window.topLeft(), window.bottomRight());
            glass.setColorAt(0, QColor(70, 95, 125));
            glass.setColorAt(1, QColor(35, 50, 70));
            p.fillRect(window, glass);
            p.fillRect(QRect(window.center().x() - 2, window.top(), 4, window.height()), QColor(245, 242, 235));
        }
    }
    p.fillRect(kDoor.adjusted(-8, -8, 8, 0), QColor(245, 242, 235));
    p.fillRect(kDoor, QColor(95, 60, 40));
    // The bay window stands out from the wall: a lit top and a shadow beside it.
    p.fillRect(kBay.translated(10, 10), QColor(160, 150, 130));
    p.fillRect(kBay, QColor(240, 236, 228));
    p.fillRect(kBay.adjusted(14, 14, -14, -14), QColor(70, 95, 125));
    return image;
}

std::unique_ptr<quorvel::NSRect> Plain(const Box& box, const QRect& photo)
{
    auto figure = std::make_unique<quorvel::NSRect>();
    figure->SetBoundsRect(ToView(box, photo));
    return figure;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s PHOTO.png DOCUMENT.kbr [REGISTERED.kbr]\n", argv[0]);
        return 2;
    }
    if (!DrawPhotograph().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    const Box box = PhotoBox();
    quorvel::CKuoberuDoc doc;
    auto wall = Plain(box, kWall);
    constexpr int kWallBrightness = 2;
    wall->SetBrightness(kWallBrightness);
    quorvel::NSRect* const wallFigure = wall.get();
    doc.AddFigure(std::move(wall));
    for (const int top : kWindowRows) {
        auto row = std::make_unique<quorvel::NSKyomeiRect>();
        const quorvel::Rect first = ToView(box, QRect(kWall.left() + 55, top, kWindowWidth, kWindowHeight));
        row->SetCount(kWindowsPerRow);
        row->SetBoundsRect(first);
        row->RestoreLayout(kWindowsPerRow, quorvel::Rect{0, 0, first.Width(), first.Height()},
            static_cast<float>(kWindowGap * box.sx));
        row->RebuildHandles();
        row->SetConcaveKind(1);
        row->SetBrightness(4);
        doc.AddFigure(std::move(row));
    }
    auto door = Plain(box, kDoor);
    door->SetConcaveKind(2);
    door->SetBrightness(5);
    doc.AddFigure(std::move(door));
    auto bay = Plain(box, kBay);
    bay->SetConvexKind(1);
    doc.AddFigure(std::move(bay));

    const quorvel::DocumentResult result = doc.SaveToFile(argv[2]);
    if (!result.Ok()) {
        std::fprintf(stderr, "%s\n", quorvel::UserMessage(result).c_str());
        return 1;
    }
    if (argc == 3)
        return 0;

    doc.Register(quorvel::cp932::FromUtf8("現状").value_or(std::string()));
    wallFigure->SetBrightness(4);
    doc.Register(quorvel::cp932::FromUtf8("改修案").value_or(std::string()));
    wallFigure->SetBrightness(kWallBrightness);
    const quorvel::DocumentResult registered = doc.SaveToFile(argv[3]);
    if (!registered.Ok()) {
        std::fprintf(stderr, "%s\n", quorvel::UserMessage(registered).c_str());
        return 1;
    }
    return 0;
}

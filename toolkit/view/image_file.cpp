#include "toolkit/view/image_file.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace view {

namespace {

// The formats that QtGui reads without a plugin.
bool BuiltIn(const QByteArray& suffix) {
    for (const char* format : {"png", "bmp", "ppm", "pgm", "pbm", "xpm", "xbm"}) {
        if (suffix == format) return true;
    }
    return false;
}

}  // namespace

QPixmap ReadImageFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) return {};
    const QByteArray suffix = file.suffix().toLower().toLatin1();
    if (BuiltIn(suffix)) {
        QImageReader reader(path, suffix);
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) return QPixmap::fromImage(image);
    }
    QPixmap image;
    image.load(path);
    return image;
}

}  // namespace view

// Reading a skin's image file.
#pragma once

#include <QPixmap>
#include <QString>

namespace view {

// The image of a file; null when it is missing or unreadable. A PNG or another format that Qt
// reads itself is read by its own reader, named by the file's suffix, without asking Qt's image
// plugins first (loading every one of them costs start-up time and memory); anything else, and
// a file whose suffix is wrong, goes through the plugins as usual.
QPixmap ReadImageFile(const QString& path);

}  // namespace view

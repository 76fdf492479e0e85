// Fonts, images and colours of the skin, as Qt takes them.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <map>
#include <string>
#include <unordered_map>

#include "toolkit/paint_manager.h"

namespace view {

class SkinLook {
  public:
    explicit SkinLook(const toolkit::CPaintManagerUI& manager) : manager_(manager) {}

    // The window font of that id; -1, and an id the skin does not define, give the default.
    const QFont& Font(int id);
    // A PNG (or other image) of the skin folder; null when it is missing or unreadable. Kept once
    // loaded, since skins repeat images.
    const QPixmap& Image(const std::string& path);
    // 0xAARRGGBB; 0 means none (an invalid colour).
    static QColor Colour(platform::DWORD argb);
    static QFont QtFont(const toolkit::TFontInfo& info);
    void Forget() {
        fonts_.clear();
        images_.clear();
    }

  private:
    const toolkit::CPaintManagerUI& manager_;
    std::map<int, QFont> fonts_;
    std::unordered_map<std::string, QPixmap> images_;
};

}  // namespace view

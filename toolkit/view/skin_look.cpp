#include "toolkit/view/skin_look.h"

#include "toolkit/view/image_file.h"

namespace view {

QFont SkinLook::QtFont(const toolkit::TFontInfo& info) {
    QFont font;
    if (!info.name.empty()) font.setFamily(QString::fromStdString(info.name));
    font.setPixelSize(info.size > 0 ? info.size : 12);
    font.setBold(info.bold);
    font.setItalic(info.italic);
    // Hinting runs FreeType's auto-hinter over every new glyph, the largest part of the first
    // frame's text cost; at the skins' pixel sizes the unhinted glyphs look the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    // The skins' scripts (Latin, Chinese) need no shaping to be drawn right; left on, shaping is
    // the dearest step of laying out each text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

const QFont& SkinLook::Font(int id) {
    const toolkit::TFontInfo* info = manager_.GetFont(id);
    // Undefined ids share the default font's entry: if 7 and 9 are both unknown, one font is
    // stored under -1.
    if (info == nullptr) id = -1;
    auto it = fonts_.find(id);
    if (it == fonts_.end()) {
        it = fonts_.emplace(id, QtFont(info != nullptr ? *info : manager_.GetDefaultFontInfo()))
                 .first;
    }
    return it->second;
}

const QPixmap& SkinLook::Image(const std::string& path) {
    auto it = images_.find(path);
    if (it == images_.end()) {
        QPixmap image;
        if (!path.empty()) {
            image =
                ReadImageFile(QString::fromStdString(toolkit::CPaintManagerUI::ResourceFile(path)));
        }
        it = images_.emplace(path, std::move(image)).first;
    }
    return it->second;
}

QColor SkinLook::Colour(platform::DWORD argb) {
    if (argb == 0) return {};
    return QColor::fromRgba(argb);
}

}  // namespace view

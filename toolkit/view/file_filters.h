// Turns the platform's file dialog settings into what a Qt file dialog takes.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace view {

// One Qt name filter per pair of label and pattern, in the given order. Patterns separated by
// ";" become one filter; "*.*" matches every file, with or without a dot, as the label promises.
QStringList QtNameFilters(const std::vector<std::pair<std::string, std::string>>& filters);

// The label shown for a Qt name filter made by QtNameFilters.
QString FilterLabel(const QString& nameFilter);

// The folder the dialog opens in: the given one when it exists ("\" read as "/"), else the
// current folder.
QString StartFolder(const std::string& initialFolder);

}  // namespace view

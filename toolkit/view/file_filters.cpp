#include "toolkit/view/file_filters.h"

#include <QDir>
#include <QFileInfo>

#include "platform/process.h"

namespace view {

QStringList QtNameFilters(const std::vector<std::pair<std::string, std::string>>& filters) {
    QStringList result;
    for (const auto& [label, pattern] : filters) {
        QStringList patterns;
        for (QString part : QString::fromStdString(pattern).split(';', Qt::SkipEmptyParts)) {
            part = part.trimmed();
            if (part == "*.*") part = "*";
            if (!part.isEmpty()) patterns << part;
        }
        if (patterns.isEmpty()) patterns << "*";
        // Qt reads the patterns from the last parentheses; the label before them is shown alone
        // (HideNameFilterDetails), so labels that carry their own "(*.cfg)" show once.
        result << QString::fromStdString(label) + " (" + patterns.join(' ') + ")";
    }
    return result;
}

QString FilterLabel(const QString& nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf(" (");
    return open < 0 ? nameFilter : nameFilter.left(open);
}

QString StartFolder(const std::string& initialFolder) {
    QString folder = QString::fromStdString(initialFolder);
    folder.replace('\\', '/');
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return QDir(folder).absolutePath();
    return QString::fromStdString(platform::CurrentFolder());
}

}  // namespace view

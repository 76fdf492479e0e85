#include "toolkit/view/combo_rows.h"

#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>

#include "toolkit/combo.h"

namespace view {

using toolkit::CControlUI;

ComboRows::ComboRows(QComboBox& box) : QAbstractListModel(&box), box_(box) {
    box.setModel(this);
    box.installEventFilter(this);
}

void ComboRows::Reset(const toolkit::CComboUI& combo) {
    const int count = combo.GetCount();
    QSignalBlocker blocker(&box_);
    beginResetModel();
    added_.clear();
    gone_ = 0;
    rows_.clear();
    rows_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CControlUI* item = combo.GetItemAt(i);
        rows_.push_back(Row{item, QString::fromStdString(item->GetText())});
    }
    rowOf_.clear();
    rowOfValid_ = false;
    endResetModel();
    SetCurrent(combo.GetItemAt(combo.GetCurSel()), combo.GetCurSel());
}

void ComboRows::Added(int index, const CControlUI* item, QString text) {
    // Queued indices count the rows the model has: gone rows must not be among them.
    Compact();
    added_.push_back(Pending{index, Row{item, std::move(text)}});
    Schedule();
}

void ComboRows::Gone(const CControlUI* item, int hint) {
    InsertPending();
    // Without a hint, the row after the gone ones: a combo frees its items first to last.
    if (hint < 0) hint = gone_ > 0 ? firstGone_ + gone_ : 0;
    const int row = Find(item, hint);
    if (row < 0) return;
    // The row stays until the next catch-up: a list emptied item by item is one removal.
    rows_[static_cast<std::size_t>(row)].item = nullptr;
    rowOf_.erase(item);
    firstGone_ = gone_ == 0 ? row : std::min(firstGone_, row);
    ++gone_;
    Schedule();
}

void ComboRows::SetText(const CControlUI* item, QString text) {
    const int row = RowOf(item);
    if (row < 0) return;
    Row& entry = rows_[static_cast<std::size_t>(row)];
    if (entry.text == text) return;
    entry.text = std::move(text);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void ComboRows::Select(const CControlUI* item, int hint) {
    Flush();
    SetCurrent(item, hint);
}

const CControlUI* ComboRows::ItemAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(row)].item;
}

int ComboRows::RowOf(const CControlUI* item, int hint) {
    Flush();
    return Find(item, hint);
}

void ComboRows::Flush() {
    // At most one of the two has work: an addition catches up on gone rows and a removal on
    // additions.
    Compact();
    InsertPending();
}

int ComboRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ComboRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return row.text;
        case Qt::UserRole:
            return QVariant::fromValue(quintptr(row.item));
        default:
            return {};
    }
}

bool ComboRows::eventFilter(QObject* watched, QEvent* event) {
    // What the drop-down shows or does for the user reads the rows. Other events are left alone:
    // some come while the drop-down is being destroyed.
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
            if (watched == &box_) Flush();
            break;
        default:
            break;
    }
    return false;
}

void ComboRows::Compact() {
    if (gone_ == 0) return;
    const CControlUI* current = Current();
    const auto first = rows_.begin() + firstGone_;
    const int count = gone_;
    gone_ = 0;  // before Qt hears of it: what it does then may read the rows again
    const bool oneRun =
        std::all_of(first, first + count, [](const Row& row) { return row.item == nullptr; });
    {
        QSignalBlocker blocker(&box_);
        if (oneRun) {
            // No live row moves when the run ends the list (a list emptied from its end).
            rowOfValid_ = rowOfValid_ && firstGone_ + count == static_cast<int>(rows_.size());
            beginRemoveRows(QModelIndex(), firstGone_, firstGone_ + count - 1);
            rows_.erase(first, first + count);
            endRemoveRows();
        } else {
            beginResetModel();
            rows_.erase(std::remove_if(first, rows_.end(),
                                       [](const Row& row) { return row.item == nullptr; }),
                        rows_.end());
            rowOfValid_ = false;
            endResetModel();
        }
    }
    // A gone current row leaves none: the model cleared its selection with it.
    SetCurrent(current, box_.currentIndex());
}

void ComboRows::InsertPending() {
    if (added_.empty()) return;
    const CControlUI* current = Current();
    std::vector<Pending> added;
    added.swap(added_);  // before Qt hears of it: what it does then may read the rows again
    {
        QSignalBlocker blocker(&box_);
        std::size_t i = 0;
        while (i < added.size()) {
            // Items added one after the other, each behind the one before, go in as one run.
            std::size_t end = i + 1;
            while (end < added.size() && added[end].index == added[end - 1].index + 1) ++end;
            const int size = static_cast<int>(rows_.size());
            const int start = std::clamp(added[i].index, 0, size);
            const int count = static_cast<int>(end - i);
            if (start < size) rowOfValid_ = false;
            beginInsertRows(QModelIndex(), start, start + count - 1);
            rows_.insert(rows_.begin() + start, static_cast<std::size_t>(count), Row{nullptr, {}});
            for (int k = 0; k < count; ++k) {
                Row& row = rows_[static_cast<std::size_t>(start + k)];
                row = std::move(added[i + static_cast<std::size_t>(k)].row);
                if (rowOfValid_) rowOf_[row.item] = start + k;
            }
            endInsertRows();
            i = end;
        }
    }
    // Qt makes the first row of an empty list current; the model selects nothing by itself.
    SetCurrent(current, box_.currentIndex());
}

void ComboRows::Schedule() {
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            flushQueued_ = false;
            Flush();
        },
        Qt::QueuedConnection);
}

void ComboRows::SetCurrent(const CControlUI* item, int hint) {
    const int row = item != nullptr ? Find(item, hint) : -1;
    if (box_.currentIndex() == row) return;
    QSignalBlocker blocker(&box_);
    box_.setCurrentIndex(row);
}

const CControlUI* ComboRows::Current() const {
    return ItemAt(box_.currentIndex());
}

int ComboRows::Find(const CControlUI* item, int hint) {
    if (item != nullptr && ItemAt(hint) == item) return hint;
    if (!rowOfValid_) {
        rowOf_.clear();
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].item != nullptr) rowOf_[rows_[i].item] = static_cast<int>(i);
        }
        rowOfValid_ = true;
    }
    const auto it = rowOf_.find(item);
    return it == rowOf_.end() ? -1 : it->second;
}

}  // namespace view

// The rows of a mirrored drop-down: one per item of its model combo, in the model's order, each
// holding the item's text.
//
// Changes come in the model's terms and reach Qt in bulk, since each change Qt hears of costs it
// a round of signals: items added one after the other become one insertion, and rows of items
// that left the model go in one removal. So filling or emptying a list of thousands of ports
// costs what the items cost, not thousands of Qt changes. Qt's rows catch up before anything
// reads or shows them: before any event reaches the drop-down, before each other change, and
// from the event loop right after the burst.
//
// The items are keys only: a row never reads its item, which may be half destroyed.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <unordered_map>
#include <vector>

class QComboBox;

namespace toolkit {
class CControlUI;
class CComboUI;
}  // namespace toolkit

namespace view {

class ComboRows final : public QAbstractListModel {
    Q_OBJECT

  public:
    // Becomes box's model (and its child), in place of the one Qt made.
    explicit ComboRows(QComboBox& box);

    // The rows of the model's items, and its selection.
    void Reset(const toolkit::CComboUI& combo);
    // item was added to the model at index, with that text.
    void Added(int index, const toolkit::CControlUI* item, QString text);
    // item left the model (removed or being destroyed); its row goes, the selection with it.
    // A hint is the row where item likely is (its index in the model, when known).
    void Gone(const toolkit::CControlUI* item, int hint = -1);
    void SetText(const toolkit::CControlUI* item, QString text);
    // Makes item's row current (null: none).
    void Select(const toolkit::CControlUI* item, int hint = -1);

    // The item that row stands for in Qt's rows as they are now; null when its item is gone.
    const toolkit::CControlUI* ItemAt(int row) const;
    // The row of item once Qt's rows caught up, which is its index in the model; -1 for none.
    int RowOf(const toolkit::CControlUI* item, int hint = -1);
    // Brings Qt's rows in step with the changes reported.
    void Flush();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Row {
        const toolkit::CControlUI* item;  // null once the item is gone
        QString text;
    };
    struct Pending {
        int index;
        Row row;
    };

    // Drops the rows of gone items.
    void Compact();
    void InsertPending();
    void Schedule();
    // Sets Qt's current row to item's, without signals.
    void SetCurrent(const toolkit::CControlUI* item, int hint);
    const toolkit::CControlUI* Current() const;
    int Find(const toolkit::CControlUI* item, int hint = -1);

    QComboBox& box_;
    std::vector<Row> rows_;       // what Qt knows
    std::vector<Pending> added_;  // in the order the model added them; none while rows are gone
    int gone_ = 0;                // rows whose item is gone
    int firstGone_ = 0;           // the lowest of them
    // Row of each live item, made when a row is first looked for without a good hint (a list
    // filled at start-up may never need it) and valid while no row moves.
    std::unordered_map<const toolkit::CControlUI*, int> rowOf_;
    bool rowOfValid_ = false;
    bool flushQueued_ = false;
};

}  // namespace view

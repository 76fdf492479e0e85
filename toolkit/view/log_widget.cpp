#include "toolkit/view/log_widget.h"

#include <QScrollBar>
#include <QTextCursor>

namespace view {

LogWidget::LogWidget(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // An undo history of a growing log only costs memory.
    setUndoRedoEnabled(false);
}

QString LogWidget::Decode(std::string_view bytes) {
    QString text = decoder_.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    // "\r\n" and a lone "\r" both end a line; the "\n" of a pair split over two pieces is
    // dropped when it arrives.
    if (text.isEmpty()) return text;  // only part of a character so far
    if (endsInCarriageReturn_ && text.startsWith('\n')) text.remove(0, 1);
    endsInCarriageReturn_ = text.endsWith('\r');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    return text;
}

void LogWidget::Append(std::string_view piece) {
    const QString text = Decode(piece);
    if (text.isEmpty()) return;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void LogWidget::SetAll(std::string_view text) {
    decoder_.resetState();
    endsInCarriageReturn_ = false;
    setPlainText(Decode(text));
}

void LogWidget::ScrollToEnd() {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace view

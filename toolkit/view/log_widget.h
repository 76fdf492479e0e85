// The read-only text view of a rich edit. Appends add at the end and never set the whole text
// again, so a long log stays cheap to extend.
#pragma once

#include <QPlainTextEdit>
#include <QStringDecoder>
#include <string_view>

namespace view {

class LogWidget final : public QPlainTextEdit {
  public:
    explicit LogWidget(QWidget* parent = nullptr);

    // Received text arrives in pieces: a UTF-8 character or a "\r\n" may be split between two.
    void Append(std::string_view piece);
    void SetAll(std::string_view text);
    void ScrollToEnd();

  private:
    QString Decode(std::string_view bytes);

    QStringDecoder decoder_{QStringDecoder::Utf8};
    bool endsInCarriageReturn_ = false;
};

}  // namespace view

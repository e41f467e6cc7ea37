// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A static multi-line text drawn exactly as it was measured: left-aligned, tabs expanded,
// no word wrap. Screen readers get it as static text, the text as the control's name.

#include <QWidget>

namespace installer {

class MessageText : public QWidget {
    Q_OBJECT
public:
    MessageText(const QString& text, const QFont& font, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The size the text takes in the font.
    QSize textSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    QString m_text;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A static multi-line text drawn exactly as it was measured: left-aligned, tabs expanded,
// no word wrap unless a line is wider than the dialog may be (a long path), which then wraps
// at blanks or, in a long run without them, anywhere. Screen readers get it as static text,
// the text as the control's name.

#include <QWidget>

namespace installer {

class MessageText : public QWidget {
    Q_OBJECT
public:
    MessageText(const QString& text, const QFont& font, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // Lines wider than width pixels wrap from now on.
    void wrapAt(int width);
    // The size the text takes in the font.
    QSize textSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int flags() const;

    static constexpr int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    QString m_text;
    QString m_drawn;     // the text with its break opportunities where it wraps
    int m_wrapWidth = 0; // 0: no wrap
};

} // namespace installer

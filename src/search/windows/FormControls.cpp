// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windows/FormControls.h"

#include "platform/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace search {
namespace {

// Builds the coloured lists, text boxes and labels of the search windows and gives their dialogs a
// fixed frame. Each create function places a child of the given parent from twips and returns it,
// and the colours go through the shared palette helper, which sets black text along with the
// ground so that a light theme text colour cannot end up on it. List items are painted by a
// delegate that adds a focus frame.
void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Qt::black);
    widget->setPalette(palette);
}

// The item that has the keyboard focus carries a dotted black frame: the style's own focus
// tint all but vanishes on cyan, and an item with the focus is not yet a selected one.
class FocusFrameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The item is painted first so that the frame lies on top. A one pixel pen draws a rectangle
    // one pixel wider and higher than its size, so a 100 x 20 item is outlined as 99 x 19 to stay
    // inside. The painter is shared with the other items, hence save and restore.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

QListWidget* createCyanList(QWidget* parent, const QString& name, const QString& spokenName, int left,
                            int top, int width, int height) {
    auto* list = platform::createChildTwips<QListWidget>(parent, name, left, top, width, height);
    list->setAccessibleName(spokenName);
    // A view does not take ownership of its delegate; the list as parent is what deletes it.
    list->setItemDelegate(new FocusFrameDelegate(list));
    fill(list, QColor(0, 255, 255));
    return list;
}

QLineEdit* createYellowBox(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* box = platform::createChildTwips<QLineEdit>(parent, name, left, top, width, height);
    fill(box, QColor(255, 255, 0));
    return box;
}

QLabel* createLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy, int left,
                    int top, int width, int height) {
    auto* label = platform::createChildTwips<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    // The buddy is named after the label without its mnemonic mark and closing colon: "&Name:" is
    // spoken as "Name". This replaces an accessible name set earlier, such as the one from
    // createCyanList.
    if (buddy) {
        label->setBuddy(buddy);
        QString spoken = text;
        spoken.remove(QLatin1Char('&'));
        if (spoken.endsWith(QLatin1Char(':')))
            spoken.chop(1);
        buddy->setAccessibleName(spoken.trimmed());
    }
    return label;
}

void setFixedDialogTwips(QWidget* dialog, int width, int height, bool minimizeBox) {
    // CustomizeWindowHint switches off the default title bar buttons, so just the hints listed
    // here appear.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    // Changing the flags hides a window that is already visible, so this belongs before the first
    // show.
    dialog->setWindowFlags(flags);
    dialog->setFixedSize(platform::twips(dialog, width), platform::twips(dialog, height));
}

} // namespace search

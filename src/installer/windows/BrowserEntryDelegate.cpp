// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/BrowserEntryDelegate.h"

#include "installer/windows/BrowserPictures.h"

#include <QPainter>

namespace installer {

// Paints a browser entry from its item data and measures it with the same arithmetic. Both methods
// add up indent, picture width, a gap of 4 pixels and text, so a change to one must be made in the
// other or the text no longer fits the size reported. The base class's painting is not called, so
// background, text and focus frame are all drawn here.
void BrowserEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor background = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor foreground =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect r = option.rect;
    const int indent = index.data(EntryIndentRole).toInt();

    painter->save();
    painter->fillRect(r, background);
    const QPixmap picture = index.data(EntryPictureRole).value<QPixmap>();
    // Centred vertically: a picture 16 pixels high in a row of 20 starts 2 pixels down.
    painter->drawPixmap(r.left() + indent, r.top() + (r.height() - BrowserPictureSize) / 2, picture);
    painter->setPen(foreground);
    painter->setFont(option.font);
    const QRect textRect = r.adjusted(BrowserPictureSize + indent + 4, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    // Drawn last so that neither the fill nor the picture covers it. The style comes from the
    // widget, so without one there is no frame.
    if ((option.state & QStyle::State_HasFocus) && option.widget) {
        QStyleOptionFocusRect focus;
        focus.rect = r;
        focus.state = option.state;
        focus.backgroundColor = background;
        option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    // Undoes the pen and font changes, as the view goes on using the same painter.
    painter->restore();
}

QSize BrowserEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int textWidth = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return {index.data(EntryIndentRole).toInt() + BrowserPictureSize + 4 + textWidth, m_itemHeight};
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws an entry of the directory browser's two lists: its picture, indented by its level,
// then its text, over the whole entry in the list's colours (the highlight colours when
// selected). The picture and indentation come from the entry's item data.

#include <QPixmap>
#include <QStyledItemDelegate>

namespace installer {

// Item data roles of the browser's entries.
constexpr int EntryPictureRole = Qt::UserRole + 1; // QPixmap
constexpr int EntryIndentRole = Qt::UserRole + 2;  // pixels
constexpr int EntryDataRole = Qt::UserRole + 3;    // the 32-bit item data

class BrowserEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    BrowserEntryDelegate(int itemHeight, QObject* parent)
        : QStyledItemDelegate(parent), m_itemHeight(itemHeight) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_itemHeight;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture window (window "OstrelPictures") of the copy: shows the numbered picture copies
// one at a time, each at its own size in a thin frame at the top of the screen, just behind
// the status dialog, never taking the focus. A picture that cannot be read is reported (409,
// 414) and the window goes on to show later ones.

#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace installer {

class PictureShowWindow : public QWidget {
    Q_OBJECT
public:
    // copies: the picture copies, picture 1 first; messages name a picture by its name on the disk.
    PictureShowWindow(const QList<PictureCopy>& copies, InstallerUi& ui);

    // The window it stays behind; while that is minimized, pictures are loaded but not shown.
    void setStatusDialog(QWidget* status) { m_status = status; }
    // Shows picture number (1-based); asking again for the picture shown does nothing.
    void showPicture(int number);
    int shownPicture() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<PictureCopy> m_copies;
    InstallerUi& m_ui;
    QPointer<QWidget> m_status;
    QPixmap m_picture;
    int m_shown = 0; // the number asked for last, shown or not
};

} // namespace installer

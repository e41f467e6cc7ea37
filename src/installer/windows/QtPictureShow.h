// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture show the copy process drives: the picture window from the copy's start to its
// end, and the pictures its schedule asks for, posted so that they are loaded and shown at
// the next message pump, as the old show-picture message was.

#include "installer/copy/PictureSchedule.h"
#include "installer/core/InstallerEnvironment.h"

#include <QStringList>

#include <memory>

namespace installer {

class PictureShowWindow;
class QtInstallerUi;

class QtPictureShow : public PictureWindow {
public:
    // copies: the picture copies made at start-up.
    QtPictureShow(const QList<PictureCopy>& copies, QtInstallerUi& ui);
    ~QtPictureShow() override;

    // The hidden window, owned by the main window and kept behind the status dialog.
    void create() override;
    void destroy() override;
    // Posts picture number (1-based) to the window.
    void showPicture(int number) override;
    // The palette of a true-colour display needs no realizing: the pictures are drawn with
    // their own colours.
    void realizePalette() override {}

    PictureShowWindow* window() const { return m_window.get(); }

private:
    QList<PictureCopy> m_copies;
    QtInstallerUi& m_ui;
    std::unique_ptr<PictureShowWindow> m_window;
};

} // namespace installer

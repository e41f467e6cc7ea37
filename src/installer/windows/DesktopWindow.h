// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop backdrop (window "OstrelDesktop"): "install.bmp" from the source directory,
// stretched over the whole screen in modes 1-3 (with that stretching mode) or shown at its
// own size, centred, in any other mode, with the script's caption drawn over it. The picture
// is rendered once when the window is prepared and only copied on repaint. It stays behind
// the installer's other windows and takes neither focus nor clicks.

#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace installer {

class DesktopWindow : public QWidget {
    Q_OBJECT
public:
    // settings: the ShowDesktop fields; systemFont draws a caption given without face or size.
    DesktopWindow(const DesktopSettings& settings, const QString& title, const QFont& systemFont,
                  int pixelsPerInchY);

    // Reads the picture (hostPath; shownName in messages) and renders it for the mode. A
    // picture that cannot be read is reported (409, 414) and the window stays without one.
    bool prepare(int mode, const QString& hostPath, const QString& shownName, InstallerUi& ui,
                 const std::function<void()>& afterChunk = {});
    bool isPrepared() const { return !m_rendered.isNull(); }
    const QFont& captionFont() const { return m_captionFont; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Every showing goes behind the other windows, without activating.
    void showEvent(QShowEvent* event) override;

private:
    DesktopSettings m_settings;
    QFont m_captionFont;
    QPixmap m_rendered;
};

} // namespace installer

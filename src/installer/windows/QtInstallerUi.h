// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The install flow's windows on the screen: the message dialog, the platform's error box, the
// wait window, the status dialog with its percentage bar, and the main window it hides and
// shows. The status dialog's Cancel asks 624 here and lowers the continue flag on Yes.

#include "installer/core/InstallerUi.h"
#include "installer/windows/ProgressBarState.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace platform {
class UiServices;
}

namespace installer {

class ContinueFlag;
class StatusDialog;
class WaitWindow;
struct WindowResources;

class QtInstallerUi : public QObject, public InstallerUi {
    Q_OBJECT
public:
    QtInstallerUi(const WindowResources& resources, ContinueFlag& flag, platform::UiServices& messageBoxes);
    ~QtInstallerUi() override;

    // The window the flow hides and shows, and the owner DialogOwner::MainWindow names. The
    // desktop backdrop follows its minimizing.
    void setMainWindow(QWidget* window);
    // The backdrop, if there is one: shown again with the main window, and hidden and shown
    // with the minimized and restored status dialog.
    void setDesktopWindow(QWidget* window) { m_desktop = window; }
    // The copy's picture window, which follows the status dialog like the backdrop.
    void setPictureWindow(QWidget* window) { m_pictures = window; }
    StatusDialog* statusDialog() const { return m_status.get(); }
    WaitWindow* waitWindow() const { return m_wait.get(); }

    int showMessageDialog(const QString& text, const QString& title, unsigned style,
                          std::uint32_t helpContext, DialogOwner owner,
                          QString* sourceDirectory = nullptr) override;
    void showErrorBox(const QString& text, DialogOwner owner, const QString& title = {}) override;
    void beep(BeepKind kind) override;

    void startWait() override;
    void advanceWait() override;
    void stopWait() override;

    bool createStatusDialog() override;
    void setStatusTitle(const QString& title) override;
    void setStatusText(StatusLine line, const QString& text) override;
    int drawProgressBar(std::uint32_t done, std::uint32_t total, bool force) override;
    void destroyStatusDialog() override;

    void hideMainWindow() override;
    void showMainWindow() override;

private:
    QWidget* ownerWindow(DialogOwner owner) const;
    void askToCancel();

    const WindowResources& m_resources;
    ContinueFlag& m_flag;
    platform::UiServices& m_messageBoxes;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_mainFocus; // the main window's focus control while it is hidden
    QPointer<QWidget> m_desktop;
    QPointer<QWidget> m_pictures;
    std::unique_ptr<WaitWindow> m_wait;
    std::unique_ptr<StatusDialog> m_status;
    ProgressBarState m_progress; // the last drawn percent, for the whole run
};

} // namespace installer

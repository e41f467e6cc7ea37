// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/QtInstallerUi.h"

#include "installer/core/StringTable.h"
#include "installer/script/ContinueFlag.h"
#include "installer/windows/MessageDialog.h"
#include "installer/windows/MinimizeFollowers.h"
#include "installer/windows/PlaceWindow.h"
#include "installer/windows/ProgressBarFrame.h"
#include "installer/windows/StatusDialog.h"
#include "installer/windows/TextFit.h"
#include "installer/windows/WaitWindow.h"
#include "installer/windows/WindowResources.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace installer {
namespace {

// Keeps a window above its owner without making it a child, so hiding the owner (the main
// window while the processes run) does not hide it.
void setOwner(QWidget* window, QWidget* owner) {
    window->winId();
    if (owner && owner->window()->windowHandle() && window->windowHandle())
        window->windowHandle()->setTransientParent(owner->window()->windowHandle());
}

} // namespace

QtInstallerUi::QtInstallerUi(const WindowResources& resources, ContinueFlag& flag,
                             platform::UiServices& messageBoxes)
    : m_resources(resources), m_flag(flag), m_messageBoxes(messageBoxes) {}

QtInstallerUi::~QtInstallerUi() = default;

QWidget* QtInstallerUi::ownerWindow(DialogOwner owner) const {
    switch (owner) {
    case DialogOwner::None:
        return nullptr;
    case DialogOwner::WaitWindow:
        return m_wait.get();
    case DialogOwner::MainWindow:
        return m_main.data();
    case DialogOwner::StatusDialog:
        return m_status.get();
    }
    return nullptr;
}

int QtInstallerUi::showMessageDialog(const QString& text, const QString& title, unsigned style,
                                     std::uint32_t helpContext, DialogOwner owner, QString* sourceDirectory) {
    const bool sourceField = (style & MessageStyle::SourceField) && sourceDirectory;
    if (sourceField)
        *sourceDirectory = sourceWithBackslash(*sourceDirectory);
    MessageDialog dialog(m_resources, text, title, style, helpContext,
                         sourceField ? *sourceDirectory : QString());
    QWidget* ownerWidget = ownerWindow(owner);
    setOwner(&dialog, ownerWidget);
    const int result = dialog.run(ownerWidget);
    if (sourceField && result == ResultOk)
        *sourceDirectory = sourceFromField(dialog.sourceText());
    return result;
}

void QtInstallerUi::showErrorBox(const QString& text, DialogOwner owner, const QString& title) {
    platform::Message message;
    message.title = title.isEmpty() ? installer::tableText(406) : title;
    // A long value (427's, a long path) would be cut at the box's edge: it wraps anywhere.
    message.text = breakableAnywhere(text);
    message.icon = platform::MessageIcon::Stop;
    message.buttons = platform::MessageButtons::Ok;
    // The box is the host's: with no window manager the keys would go nowhere when it goes.
    // They go back to the window and the control that had them, as after the installer's own.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    m_messageBoxes.showMessage(message, ownerWindow(owner));
    if (active && active->isVisible()) {
        active->activateWindow();
        if (focus)
            focus->setFocus();
    }
}

void QtInstallerUi::beep(BeepKind) {
    QApplication::beep();
}

void QtInstallerUi::startWait() {
    m_wait = std::make_unique<WaitWindow>(m_resources.fonts.system);
    m_wait->start();
}

void QtInstallerUi::advanceWait() {
    if (m_wait)
        m_wait->advance();
}

void QtInstallerUi::stopWait() {
    m_wait.reset();
}

bool QtInstallerUi::createStatusDialog() {
    m_status = std::make_unique<StatusDialog>(m_resources, m_progress);
    setOwner(m_status.get(), m_main.data());
    connect(m_status.get(), &StatusDialog::cancelRequested, this, &QtInstallerUi::askToCancel);
    new MinimizeFollowers(m_status.get(), [this] { return QList<QWidget*>{m_desktop, m_pictures}; });
    PlaceWindow(m_status.get(), m_resources.pictureCount > 0 ? 4 : 0);
    m_status->show();
    // It stands in for the main window, which goes while the processes run: the keys come
    // with it, so that Escape and Enter reach Cancel.
    m_status->activateWindow();
    return true;
}

void QtInstallerUi::askToCancel() {
    const int answer =
        showMessageDialog(tableText(624), tableText(602), MessageStyle::YesNo | MessageStyle::SecondDefault,
                          800, DialogOwner::StatusDialog);
    if (answer == ResultYes)
        m_flag.clear();
}

void QtInstallerUi::setStatusTitle(const QString& title) {
    if (m_status)
        m_status->setWindowTitle(title);
}

void QtInstallerUi::setStatusText(StatusLine line, const QString& text) {
    if (m_status)
        m_status->setLine(line, text);
}

int QtInstallerUi::drawProgressBar(std::uint32_t done, std::uint32_t total, bool force) {
    if (!m_status)
        return 0;
    m_status->progressBar()->drawProgress(done, total, force);
    return 1;
}

void QtInstallerUi::destroyStatusDialog() {
    m_status.reset();
}

void QtInstallerUi::setMainWindow(QWidget* window) {
    m_main = window;
    if (window)
        new MinimizeFollowers(window, [this] { return QList<QWidget*>{m_desktop}; });
}

void QtInstallerUi::hideMainWindow() {
    if (!m_main)
        return;
    // Hiding loses the window's focus control; it comes back with the window.
    m_mainFocus = m_main->focusWidget();
    m_main->hide();
}

void QtInstallerUi::showMainWindow() {
    // A backdrop hidden with the minimized status dialog comes back with the main window.
    if (m_desktop)
        m_desktop->show();
    if (m_main) {
        m_main->show();
        // Back for another try, with the keys: the status dialog that had them goes next, and
        // the user has just answered the installer's notice.
        m_main->activateWindow();
        if (m_mainFocus)
            m_mainFocus->setFocus();
    }
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's main window "Ostrel": the script's text and install options, the Normal and
// Minimum buttons, the disk space required and available, the source and destination fields
// and Install, Exit and Help. It reads its controls and calls MainWindowCommands; the flow
// decides everything else. Exit, the close box and a completed installation ask for
// quitRequested(), which ends the installer's loop.
//
// Controls by objectName: WindowText (in WindowTextArea when it must scroll), OptionsGroup,
// Option1 … Option20, NormalButton, MinimumButton, BlackLine, RequiredSpace, FreeSpace,
// SourceEdit, SourceBrowse, DestinationEdit, DestinationBrowse, InstallButton, ExitButton,
// HelpButton.

#include "installer/core/MainWindowSettings.h"
#include "installer/windows/MainWindowCommands.h"

#include <QDialog>
#include <QList>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace installer {

class InstallerUi;
struct MainWindowGeometry;
struct WindowResources;

class InstallerMainWindow : public QDialog {
    Q_OBJECT
public:
    InstallerMainWindow(const WindowResources& resources, const MainWindowSettings& settings,
                        const QString& title, const QString& sourceDirectory, MainWindowCommands& commands,
                        InstallerUi& ui);

    // One "1" or "0" per option button, in button order.
    QString optionString() const;

signals:
    void quitRequested();

public slots:
    // Escape does nothing in this window.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The client height the screen leaves for the window, and its top kept on the screen.
    int availableClientHeight() const;
    void keepOnScreen();
    // Puts the text into a scrolling area of that rectangle, for a text longer than the screen.
    void scrollText(QLabel* windowText, const QRect& area);
    void createOptions(const MainWindowGeometry& g);
    void createSpaceLines(const MainWindowGeometry& g);
    QLabel* createSpaceLine(int captionId, const QRect& captionRect, const QRect& valueRect,
                            const QRect& unitRect);
    QLineEdit* createDirectoryRow(const QString& caption, const QRect& labelRect, const QRect& editRect,
                                  const QString& text, const QString& name);
    QPushButton* createButton(int captionId, const QRect& rect, const QString& name);
    QLabel* createStatic(const QString& text, const QRect& rect, const QFont& font, Qt::Alignment alignment);

    void recomputeDiskSpace();
    void optionToggled(QAbstractButton* button, bool checked);
    // Clears every other option (radio buttons); true when one was selected.
    bool selectAlone(QAbstractButton* button);
    void applyMask(const QString& mask);
    void install();
    void chooseDirectory(DirectoryChoice which);
    void showAbout();

    const WindowResources& m_resources;
    const MainWindowSettings m_settings;
    MainWindowCommands& m_commands;
    InstallerUi& m_ui;
    QList<QAbstractButton*> m_options;
    bool m_settingStates = false; // states set by the window itself, not by the user
    QLabel* m_required = nullptr;
    QLabel* m_free = nullptr;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_destination = nullptr;
};

} // namespace installer

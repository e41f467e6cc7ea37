// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory browser (window "OstrelBrowse"): an explanation, the selected path in an edit
// field that upper-cases what is typed, the directories of the current path drawn as a small
// tree, the drives, and OK, Cancel and Help. It reads its controls and calls
// DirectoryBrowserModel; the drive and directory it leaves current stay current.
//
// Controls by objectName: BrowseText, SelectedLabel, SelectedEdit, DirectoriesLabel,
// DirectoryList, DrivesLabel, DriveList, Button1 (OK), Button2 (Cancel), Button500 (Help).

#include "installer/core/MessagePump.h"
#include "installer/windows/DirectoryBrowserModel.h"
#include "installer/windows/MainWindowCommands.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace platform {
class DriveMap;
class VolumeService;
} // namespace platform

namespace installer {

struct WindowResources;

// What a browser needs beyond its texts: the windows' resources and the installer's drives.
struct BrowserServices {
    const WindowResources& resources;
    platform::DriveMap& drives;
    const platform::VolumeService& volumes;
};

class DirectoryBrowser : public QDialog {
    Q_OBJECT
public:
    DirectoryBrowser(const BrowserServices& services, const QString& text, const QString& title,
                     std::uint32_t helpContext);

    // Shows the browser and waits: 1 OK, 2 Cancel, 0 closed. owner (may be null) is disabled
    // meanwhile, then enabled again and raised.
    int run(QWidget* owner);
    QString selectedText() const;

public slots:
    void reject() override { finish(2); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillDrives();
    void fillDirectories(const QString& path);
    void showCurrentDirectory();
    void driveChosen(int row);
    void enterSelected();
    void enterParent();
    void selectDriveRow(QChar letter);
    void finish(int result);

    const WindowResources& m_resources;
    DirectoryBrowserModel m_model;
    std::uint32_t m_helpContext;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_directories = nullptr;
    QComboBox* m_drives = nullptr;
    QList<DirectoryEntry> m_entries;
    ModalMessageLoop m_loop;
    int m_result = 0;
};

// BrowseDirectory: 1 (OK; path then holds the edit field's text), 2 (Cancel) or 0 (closed;
// path unchanged). The browser starts at the current drive and directory, not at path.
int BrowseDirectory(QWidget* owner, const QString& text, const QString& title, QString& path,
                    std::uint32_t helpContext, const BrowserServices& services);

// The main window's Browse buttons: the destination (text 648, help 1500) or the source (647,
// help 1600), titled 646, over the given owner.
class BrowserDirectoryChooser : public DirectoryChooser {
public:
    explicit BrowserDirectoryChooser(const BrowserServices& services) : m_services(services) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    std::optional<QString> choose(DirectoryChoice which) override;

private:
    BrowserServices m_services;
    QPointer<QWidget> m_owner;
};

} // namespace installer

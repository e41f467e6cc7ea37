// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UiServices on Qt's own dialogs.

#include "platform/DriveMap.h"
#include "platform/UiServices.h"

namespace platform {

// Answers messages and file requests with Qt dialogs, mapping directories through the drive map,
// which is held by reference and must outlive this object.
class QtUiServices : public UiServices {
public:
    explicit QtUiServices(const DriveMap& drives) : m_drives(drives) {}
    MessageResult showMessage(const Message& message, QWidget* owner = nullptr) override;
    // Override cursors stack in Qt, so each true needs its own false.
    void setBusy(bool busy) override;
    std::optional<SaveFileAnswer> askSaveFile(const SaveFileRequest& request,
                                              QWidget* owner = nullptr) override;
    OpenFilesAnswer askOpenFiles(const OpenFilesRequest& request, QWidget* owner = nullptr) override;

private:
    const DriveMap& m_drives;
};

} // namespace platform

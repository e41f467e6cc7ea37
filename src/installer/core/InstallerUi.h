// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the install flow and the processes ask of the installer's windows. The window
// implementation (installer/windows) shows the message dialog, the status dialog, the wait
// window and the main window; SilentInstallerUi answers for an unattended run. The flow never
// touches a widget: it calls these operations and reads the continue flag.
//
// Texts use "\n\r" as their line break, as the string table holds them.

#include <QString>

#include <cstdint>

namespace installer {

struct CopyStatus;

// Button numbers of the message dialog, which are also its results. 0: closed without a button.
enum DialogResult : int {
    ResultClosed = 0,
    ResultOk = 1,
    ResultCancel = 2,
    ResultAbort = 3,
    ResultRetry = 4,
    ResultIgnore = 5,
    ResultYes = 6,
    ResultNo = 7,
};

// The help button's number; it never ends the dialog.
constexpr int HelpButtonId = 500;

// Style code of the message dialog: the low 4 bits choose the button set (any other value
// than 0-4 gives OK), 0x100 makes the second button the default, 0x2000 adds the source field.
namespace MessageStyle {
constexpr unsigned Ok = 0;
constexpr unsigned OkCancel = 1;
constexpr unsigned AbortRetryIgnore = 2;
constexpr unsigned YesNoCancel = 3;
constexpr unsigned YesNo = 4;
constexpr unsigned ButtonSetMask = 0x0F;
constexpr unsigned SecondDefault = 0x100;
constexpr unsigned SourceField = 0x2000;
} // namespace MessageStyle

// Which window owns a dialog or message box (it is disabled while the dialog runs).
enum class DialogOwner { None, WaitWindow, MainWindow, StatusDialog };

// Control numbers of the status dialog's lines: value lines 101-104, label lines 201-204.
enum class StatusLine : int {
    Value1 = 101,
    Value2 = 102,
    Value3 = 103,
    Value4 = 104,
    Label1 = 201,
    Label2 = 202,
    Label3 = 203,
    Label4 = 204,
};

enum class BeepKind { Exclamation, Hand };

class InstallerUi {
public:
    virtual ~InstallerUi() = default;

    // The message dialog: blocks until a button or a close request ends it; returns the result
    // (0-7). With MessageStyle::SourceField, sourceDirectory must be given: the dialog appends
    // a backslash when it lacks one, shows it for editing and, on OK, stores the edited text
    // without one trailing backslash.
    virtual int showMessageDialog(const QString& text, const QString& title, unsigned style,
                                  std::uint32_t helpContext, DialogOwner owner,
                                  QString* sourceDirectory = nullptr) = 0;

    // A plain failure: the platform message box with the stop icon and, unless told otherwise,
    // the title 406 "Install Error". An owner that does not exist at the moment (the status
    // dialog before Install) means no owner; the same holds for the message dialog.
    virtual void showErrorBox(const QString& text, DialogOwner owner, const QString& title = {}) = 0;

    virtual void beep(BeepKind kind) = 0;

    // A line for the unattended run's standard error and log (one per installed file, notes
    // about skipped files); windows show nothing for it.
    virtual void note(const QString& /*line*/) {}

    // The wait window of start-up: shown with its text and the first slice, advanced once per
    // step, destroyed when the main window is up.
    virtual void startWait() = 0;
    virtual void advanceWait() = 0;
    virtual void stopWait() = 0;

    // The status dialog "WORKING", owned by the main window, from Install until the end of
    // the installation. Its Cancel asks 624 and clears the continue flag on Yes; the running
    // process notices at its next message pump. Returns false when it cannot be created.
    virtual bool createStatusDialog() = 0;
    virtual void setStatusTitle(const QString& title) = 0;
    virtual void setStatusText(StatusLine line, const QString& text) = 0;
    // The value lines for a file being copied (see CopyStatus); by default set at once.
    virtual void setCopyStatus(const CopyStatus& status);
    // Draws the percentage bar; only when the whole percent changed unless forced. Returns 0
    // when there was nothing to draw on, else 1; callers may ignore it.
    virtual int drawProgressBar(std::uint32_t done, std::uint32_t total, bool force) = 0;
    virtual void destroyStatusDialog() = 0;

    // The main window (and the desktop window that follows it) around the processes.
    virtual void hideMainWindow() = 0;
    virtual void showMainWindow() = 0;
};

} // namespace installer

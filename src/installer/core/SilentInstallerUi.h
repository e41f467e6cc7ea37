// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's windows for an unattended run (and for tests): every question takes its
// default button unless an answer was queued, every message is written with its title to
// standard error and the log, and nothing waits for a person. What was shown is recorded.

#include "installer/core/CopyStatus.h"
#include "installer/core/InstallerUi.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace installer {

struct ShownMessage {
    QString title;
    QString text;
    unsigned style = 0; // the message dialog's style; 0 for an error box
    std::uint32_t helpContext = 0;
    bool errorBox = false; // the platform's stop-icon box rather than the message dialog
    int result = 0;
};

// The button a style code makes the default: the first of its set, or the second with 0x100.
int defaultButton(unsigned style);

class SilentInstallerUi : public InstallerUi {
public:
    // write receives each line meant for standard error and the log (no line break at its end).
    explicit SilentInstallerUi(std::function<void(const QString& line)> write = {});

    int showMessageDialog(const QString& text, const QString& title, unsigned style,
                          std::uint32_t helpContext, DialogOwner owner,
                          QString* sourceDirectory = nullptr) override;
    void showErrorBox(const QString& text, DialogOwner owner, const QString& title = {}) override;
    void beep(BeepKind) override {}
    void note(const QString& line) override;

    void startWait() override {}
    void advanceWait() override { ++m_waitAdvances; }
    void stopWait() override {}

    bool createStatusDialog() override;
    void setStatusTitle(const QString& title) override;
    void setStatusText(StatusLine line, const QString& text) override;
    // Kept as it is: its texts are made only if asked for (statusText).
    void setCopyStatus(const CopyStatus& status) override;
    int drawProgressBar(std::uint32_t done, std::uint32_t total, bool force) override;
    void destroyStatusDialog() override { m_statusShown = false; }

    void hideMainWindow() override { m_mainWindowShown = false; }
    void showMainWindow() override { m_mainWindowShown = true; }

    // The next questions answer these in order instead of their default buttons.
    void queueAnswer(int result) { m_answers.push_back(result); }
    // Called after each message dialog with the result it gave (tests use it to cancel).
    void setAfterDialog(std::function<void(const ShownMessage&)> hook) { m_afterDialog = std::move(hook); }

    const QList<ShownMessage>& messages() const { return m_messages; }
    const QStringList& notes() const { return m_notes; }
    bool statusShown() const { return m_statusShown; }
    bool mainWindowShown() const { return m_mainWindowShown; }
    QString statusTitle() const { return m_statusTitle; }
    QString statusText(StatusLine line) const;
    int waitAdvances() const { return m_waitAdvances; }

private:
    void record(const ShownMessage& message);
    // The copy status kept, turned into its lines, before a line is set.
    void settleCopyStatus();
    void storeStatusText(StatusLine line, const QString& text);

    std::function<void(const QString&)> m_write;
    std::function<void(const ShownMessage&)> m_afterDialog;
    std::deque<int> m_answers;
    QList<ShownMessage> m_messages;
    QStringList m_notes;
    QString m_statusTitle;
    QList<std::pair<StatusLine, QString>> m_statusLines;
    std::optional<CopyStatus> m_copyStatus; // set after the lines in m_statusLines
    bool m_statusShown = false;
    bool m_mainWindowShown = true;
    int m_waitAdvances = 0;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status dialog "WORKING" shown while the processes run: four label lines, four value
// lines (a line too long for the dialog ends in an ellipsis), the percentage bar and Cancel.
// Cancel, Escape and the window's close all ask for cancelRequested(); whoever owns the dialog
// asks the user and lowers the continue flag. The layout is the dialog template's, in units of
// the dialog font.

#include "installer/core/InstallerUi.h"

#include <QDialog>
#include <QMap>

#include <cstdint>

class QLabel;
class QPushButton;

namespace installer {

class ProgressBarFrame;
class ProgressBarState;
struct WindowResources;

class StatusDialog : public QDialog {
    Q_OBJECT
public:
    StatusDialog(const WindowResources& resources, ProgressBarState& progress);

    void setLine(StatusLine line, const QString& text);
    // The whole text of the line, also where it is shown cut short.
    QString line(StatusLine line) const;
    ProgressBarFrame* progressBar() const { return m_bar; }

signals:
    void cancelRequested();

public slots:
    // Escape and the close box come here; the dialog stays until it is destroyed.
    void reject() override;

private:
    QMap<StatusLine, QLabel*> m_lines;
    QMap<StatusLine, QString> m_texts;
    ProgressBarFrame* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace installer

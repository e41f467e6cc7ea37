// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtUiServices.h"

#include "platform/widgets/HelpKeyFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

namespace platform {
namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQtButton(MessageResult result) {
    switch (result) {
    case MessageResult::Ok:
        return QMessageBox::Ok;
    case MessageResult::Cancel:
        return QMessageBox::Cancel;
    case MessageResult::Yes:
        return QMessageBox::Yes;
    case MessageResult::No:
        return QMessageBox::No;
    case MessageResult::Retry:
        return QMessageBox::Retry;
    case MessageResult::Abort:
        return QMessageBox::Abort;
    case MessageResult::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// "Text Files    (*.txt)|*.txt|All Files (*.*)|*.*" -> "Text Files    (*.txt);;All Files (*.*)": each
// description is shown as it is written; Qt reads the patterns from the parentheses at its end,
// so they are added only when the description does not already end with them.
QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList qtFilters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString inParentheses = QLatin1Char('(') + patterns + QLatin1Char(')');
        qtFilters << (parts[i].endsWith(inParentheses) ? parts[i]
                                                       : parts[i] + QLatin1Char(' ') + inParentheses);
    }
    return qtFilters.join(QStringLiteral(";;"));
}

// The folder the dialog starts in: the mapped directory, or its nearest existing parent when it
// does not exist yet (a log folder that the first append creates).
QString existingFolder(QString hostPath) {
    while (!hostPath.isEmpty() && !QFileInfo(hostPath).isDir()) {
        const QString parent = QFileInfo(hostPath).path();
        if (parent == hostPath)
            break;
        hostPath = parent;
    }
    return hostPath;
}

// The files chosen in a file dialog of the owner's; empty when cancelled. The dialog carries
// its request's help context, so that F1 in it opens the help of what it is asked for, and
// the option's check box below the file type row when there is one.
OpenFilesAnswer chooseFiles(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                            QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode,
                            int helpContext, const QString& optionText = {}) {
    QFileDialog dialog(owner, title, start, toQtFilter(filter));
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    // An existing file is a normal answer (the log is appended to), so no overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (helpContext != 0)
        setHelpContext(&dialog, helpContext);
    QCheckBox* option = nullptr;
    if (!optionText.isEmpty()) {
        // A check box has room only in Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        option = new QCheckBox(optionText, &dialog);
        option->setObjectName(QStringLiteral("OpenFilesOption"));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles(), option && option->isChecked()};
}

} // namespace

MessageResult QtUiServices::showMessage(const Message& message, QWidget* owner) {
    QMessageBox box(toQtIcon(message.icon), message.title, displayText(message.text), QMessageBox::NoButton,
                    owner ? owner : QApplication::activeWindow());
    const int count = buttonCount(message.buttons);
    for (int i = 0; i < count; ++i) {
        const auto button = toQtButton(buttonAt(message.buttons, i));
        box.addButton(button);
        if (i == message.defaultButton)
            box.setDefaultButton(button);
    }
    const int clicked = box.exec();
    for (int i = 0; i < count; ++i) {
        const MessageResult result = buttonAt(message.buttons, i);
        if (clicked == toQtButton(result))
            return result;
    }
    // Escape or the close box: the set's Cancel (or No) when it has one, else its only button.
    for (const MessageResult fallback : {MessageResult::Cancel, MessageResult::No})
        for (int i = 0; i < count; ++i)
            if (buttonAt(message.buttons, i) == fallback)
                return fallback;
    return buttonAt(message.buttons, 0);
}

void QtUiServices::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<SaveFileAnswer> QtUiServices::askSaveFile(const SaveFileRequest& request, QWidget* owner) {
    QString start = existingFolder(m_drives.toHostPath(request.initialDirectory));
    if (!request.initialName.isEmpty())
        start += QLatin1Char('/') + request.initialName;
    const QStringList chosen = chooseFiles(owner, request.title, start, request.filter,
                                           QFileDialog::AcceptSave, QFileDialog::AnyFile, request.helpContext)
                                   .files;
    if (chosen.isEmpty())
        return std::nullopt;
    const QFileInfo info(chosen.front());
    QString directory = m_drives.toDosPath(info.absolutePath());
    if (directory.size() > 3 && directory.endsWith(QLatin1Char('\\')))
        directory.chop(1);
    return SaveFileAnswer{info.fileName(), directory};
}

OpenFilesAnswer QtUiServices::askOpenFiles(const OpenFilesRequest& request, QWidget* owner) {
    const QString start = existingFolder(m_drives.toHostPath(request.initialDirectory));
    return chooseFiles(owner, request.title, start, request.filter, QFileDialog::AcceptOpen,
                       request.many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile,
                       request.helpContext, request.option);
}

} // namespace platform

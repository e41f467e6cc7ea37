// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/FileInUseQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace installer {

QMessageBox* fileInUseQuestion(const QString& path, const QString& holder) {
    const QString user = holder.isEmpty() ? QStringLiteral("a running program") : holder;
    // The box has no parent, so the caller must delete it. Passing both values to one arg() call
    // fills the places in a single pass: a path that itself contains "%2" stays as it is.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Uninstall"),
                                QStringLiteral("%1 is in use by %2 and cannot be removed while it runs.\n\n"
                                               "End that program and choose Retry, or choose Skip to keep the "
                                               "file for now: uninstalling again removes it.")
                                    .arg(path, user));
    box->setObjectName(QStringLiteral("FileInUse"));
    QPushButton* retry = box->addButton(QStringLiteral("&Retry"), QMessageBox::AcceptRole);
    retry->setObjectName(QStringLiteral("Retry"));
    QPushButton* skip = box->addButton(QStringLiteral("&Skip"), QMessageBox::RejectRole);
    skip->setObjectName(QStringLiteral("Skip"));
    box->setDefaultButton(retry);
    // Escape and the title bar's close button count as Skip, so dismissing the question never asks
    // for another try.
    box->setEscapeButton(skip);
    return box;
}

bool askToRetryFileInUse(const QString& path, const QString& holder) {
    const std::unique_ptr<QMessageBox> box(fileInUseQuestion(path, holder));
    box->exec();
    // The buttons are custom, so the answer is read from clickedButton() rather than from exec()'s
    // result; Retry is found by the object name set in fileInUseQuestion, and the two must match.
    return box->clickedButton() == box->findChild<QPushButton*>(QStringLiteral("Retry"));
}

} // namespace installer

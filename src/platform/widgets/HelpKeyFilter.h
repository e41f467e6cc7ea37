// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// F1 opens help at the context of the focused control: the nearest widget up the parent chain
// that carries a help context (set with setHelpContext) decides.

#include <QObject>
#include <QString>

class QWidget;

namespace platform {

class HelpService;

void setHelpContext(QWidget* widget, int context);
// 0 when neither the widget nor a parent carries one.
int helpContextOf(const QWidget* widget);

class HelpKeyFilter : public QObject {
    Q_OBJECT
public:
    HelpKeyFilter(HelpService& help, QString helpFile, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpService& m_help;
    QString m_helpFile;
};

} // namespace platform

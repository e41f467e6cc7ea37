// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's own message dialog (window "OstrelMessage"): its text with the program icon,
// one of five button sets, an optional Help button and an optional field for a new source
// directory. It sizes itself to its text and runs in a nested loop while its owner is
// disabled; a button ends it with its number, a close request with 0.

#include "installer/core/MessagePump.h"
#include "installer/windows/MessageButtons.h"

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace installer {

struct WindowResources;

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    // sourceDirectory is shown in the source field when the style asks for it; it should
    // already end with a backslash.
    MessageDialog(const WindowResources& resources, const QString& text, const QString& title, unsigned style,
                  std::uint32_t helpContext, const QString& sourceDirectory = {});

    // Shows the dialog and waits for its result; owner (may be null) is disabled meanwhile,
    // then enabled again and raised.
    int run(QWidget* owner);
    // The source field's text (empty without the field).
    QString sourceText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(int result);
    QPushButton* addButton(const QString& caption, const QFont& font);

    const WindowResources& m_resources;
    MessageButtons m_set;
    std::uint32_t m_helpContext;
    QList<QPushButton*> m_buttons;
    QLineEdit* m_source = nullptr;
    ModalMessageLoop m_loop;
    int m_result = 0;
};

// The source directory as the field shows it: with a trailing backslash.
QString sourceWithBackslash(const QString& sourceDirectory);
// The field's text as the new source directory: at most 65 characters, one trailing
// backslash removed.
QString sourceFromField(const QString& fieldText);

} // namespace installer

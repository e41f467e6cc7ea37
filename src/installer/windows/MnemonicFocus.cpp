// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MnemonicFocus.h"

#include <QAbstractButton>
#include <QEvent>

namespace installer {
namespace {

class MnemonicFocus : public QObject {
public:
    explicit MnemonicFocus(QAbstractButton* button) : QObject(button), m_button(button) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only the button's own mnemonic reaches it as a shortcut event.
        if (event->type() == QEvent::Shortcut && (m_button->focusPolicy() & Qt::ClickFocus))
            m_button->setFocus(Qt::ShortcutFocusReason);
        return false;
    }

private:
    QAbstractButton* m_button;
};

} // namespace

void focusOnMnemonic(QAbstractButton* button) {
    new MnemonicFocus(button);
}

} // namespace installer

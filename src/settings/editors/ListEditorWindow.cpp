// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/editors/ListEditorWindow.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowFrame.h"

#include <QPushButton>

namespace settings {

// Gives the list editor windows their common frame, buttons, opening sequence and reporting. A
// derived window passes its texts and size in twips as a Frame, then places its buttons with
// addButton and addQuitButton. The kind and the host reference are stored for later use, so the
// host must outlive the window.
ListEditorWindow::ListEditorWindow(ListKind kind, ListEditorHost& host, const Frame& frame, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_host(host) {
    setObjectName(QString::fromLatin1(frame.objectName));
    setWindowTitle(QString::fromLatin1(frame.caption));
    // Fixed border, neither minimise nor maximise box.
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::Close));
    setFixedSize(platform::twips(this, frame.widthTwips), platform::twips(this, frame.heightTwips));
    platform::setHelpContext(this, frame.helpContext);
}

// The derived window's prepareOpening runs first, so any notice it shows is answered before this
// window appears.
void ListEditorWindow::openFromMenu() {
    prepareOpening();
    platform::showModal(this);
}

QPushButton* ListEditorWindow::addButton(const char* name, const char* caption, int left, int top, int width,
                                         int height) {
    QPushButton* button = platform::createButtonTwips(this, QString::fromLatin1(name),
                                                      QString::fromLatin1(caption), left, top, width, height);
    // Push buttons in a dialog are autoDefault unless told otherwise, and Enter would then press
    // whichever has the focus. A window that wants a default button sets it itself.
    button->setAutoDefault(false);
    return button;
}

// Quit hides the window without destroying it, so the object and the contents of its boxes remain
// for another opening.
void ListEditorWindow::addQuitButton(int left, int top, int width, int height) {
    connect(addButton("Quit", "Quit", left, top, width, height), &QPushButton::clicked, this, &QWidget::hide);
}

// Refusals come first, one message box each, then the save result. That result is handed over even
// when it is empty, so a host's reportSaveFailure must accept one that holds no error.
void ListEditorWindow::tell(const ListEdit& edit, const QString& messageTitle) {
    for (const QString& text : edit.messages)
        m_host.ui().showMessage(
            {messageTitle, text, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok}, this);
    m_host.reportSaveFailure(windowTitle(), edit.saveFailure);
}

} // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MessageDialog.h"

#include "installer/core/InstallerUi.h"
#include "installer/core/StringTable.h"
#include "installer/windows/MainWindowLayout.h"
#include "installer/windows/MessageDialogLayout.h"
#include "installer/windows/MessageText.h"
#include "installer/windows/OwnedModalRun.h"
#include "installer/windows/TextFit.h"
#include "installer/windows/UpperCaseValidator.h"
#include "installer/windows/WindowResources.h"
#include "platform/widgets/WindowFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace installer {

// Builds the message dialog, runs it and reports the answer. The constructor works in a fixed
// order: it wraps and measures the text, finds a button width for all captions, computes the
// layout and then creates the controls in its rectangles. run() blocks in a nested loop until a
// button, Escape or a close request reaches finish(), which stores the result and ends the loop.
// sourceText() can still be read afterwards, as the field lives as long as the dialog. The two
// free functions convert a directory to and from the form with a trailing backslash.
QString sourceWithBackslash(const QString& sourceDirectory) {
    return sourceDirectory.endsWith(QLatin1Char('\\')) ? sourceDirectory
                                                       : sourceDirectory + QLatin1Char('\\');
}

// The cut comes before the backslash test. Of 66 characters ending in a backslash, the cut itself
// drops that backslash, while a short "C:\" loses it in the second step and becomes "C:".
QString sourceFromField(const QString& fieldText) {
    QString source = fieldText.left(65);
    if (source.endsWith(QLatin1Char('\\')))
        source.chop(1);
    return source;
}

// Keeps a reference to resources, which must outlive the dialog because the Help button and F1
// read it later. The controls are children of the dialog and are deleted with it.
MessageDialog::MessageDialog(const WindowResources& resources, const QString& text, const QString& title,
                             unsigned style, std::uint32_t helpContext, const QString& sourceDirectory)
    : m_resources(resources), m_set(MessageButtons::fromStyle(style)), m_helpContext(helpContext) {
    setObjectName(QStringLiteral("OstrelMessage"));
    setWindowTitle(title);
    // A dialog frame with a title and nothing to close, size or minimize it with.
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::None));

    auto* message = new MessageText(text, resources.fonts.system, this);
    message->setObjectName(QStringLiteral("MessageText"));
    // A dialog as wide as its longest line (a long path) could push its buttons off the
    // screen: beyond three quarters of the screen's width the text wraps.
    if (const QScreen* shown = screen())
        message->wrapAt(messageTextWidthWithin(resources.scale, shown->availableGeometry().width() * 3 / 4));

    // Captions stand in the order of the set with Help at the end; the loops below rely on this
    // when they use captions[i] and captions.last().
    QStringList captions;
    for (const int button : m_set.buttons)
        captions << installer::tableText(buttonCaptionId(button));
    if (resources.helpAvailable)
        captions << installer::tableText(buttonCaptionId(HelpButtonId));
    const QFont& buttonFont = resources.fonts.button;

    MessageDialogShape shape;
    // Measured after wrapAt(), which can change both the width and the height.
    shape.text = message->textSize();
    shape.buttonCount = int(m_set.buttons.size());
    shape.helpAvailable = resources.helpAvailable;
    shape.sourceField = m_set.sourceField;
    shape.buttonWidth = buttonWidthFor(resources, buttonFont, captions);
    const MessageDialogLayout layout(shape, resources.scale);
    const QSize client = layout.clientSize();
    setFixedSize(client);
    const MessageDialogGeometry g = layout.place(client);

    auto* icon = new QLabel(this);
    icon->setPixmap(resources.programIcon.pixmap(32, 32));
    icon->setGeometry(QRect(g.icon, QSize(32, 32)));
    icon->setAccessibleName(QStringLiteral("Program icon"));
    message->setGeometry(g.text);

    for (int i = 0; i < m_set.buttons.size(); ++i) {
        const int number = m_set.buttons[i];
        QPushButton* button = addButton(captions[i], buttonFont);
        button->setObjectName(QStringLiteral("Button%1").arg(number));
        button->setGeometry(g.buttons[i]);
        // The number is captured by value because the loop variable is gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, number] { finish(number); });
        m_buttons.append(button);
    }
    if (resources.helpAvailable) {
        QPushButton* help = addButton(captions.last(), buttonFont);
        help->setObjectName(QStringLiteral("Button500"));
        help->setGeometry(g.help);
        connect(help, &QPushButton::clicked, this, [this] { m_resources.showHelp(int(m_helpContext)); });
    }

    if (m_set.sourceField) {
        auto* label = new QLabel(installer::tableText(618), this);
        label->setObjectName(QStringLiteral("SourceLabel"));
        label->setFont(resources.fonts.label);
        m_source = new QLineEdit(sourceDirectory, this);
        m_source->setObjectName(QStringLiteral("SourceEdit"));
        m_source->setFont(resources.fonts.normal);
        // Room for 65 characters of directory and the trailing backslash, matching the cut in
        // sourceFromField().
        m_source->setMaxLength(66);
        m_source->setValidator(new UpperCaseValidator(m_source));
        m_source->setGeometry(g.sourceEdit);
        label->setBuddy(m_source);
        // The label may grow into the gap before the field, never over it.
        QRect labelRect = widenToFit(g.sourceLabel, captionWidth(label->font(), label->text()), false);
        // Ends at the last pixel before the field, even if that cuts a long caption.
        labelRect.setRight(std::min(labelRect.right(), g.sourceEdit.left() - 1));
        label->setGeometry(labelRect);
    }

    // m_buttons runs parallel to m_set.buttons and leaves Help out, so the set's index applies
    // directly.
    QPushButton* defaultButton = m_buttons[m_set.defaultIndex];
    defaultButton->setDefault(true);
    defaultButton->setFocus();
}

QPushButton* MessageDialog::addButton(const QString& caption, const QFont& font) {
    auto* button = new QPushButton(caption, this);
    button->setFont(font);
    return button;
}

// The answer comes from m_result, which finish() fills before it ends the loop.
int MessageDialog::run(QWidget* owner) {
    RunOwnedModal(*this, owner, m_loop, m_buttons[m_set.defaultIndex]);
    return m_result;
}

QString MessageDialog::sourceText() const {
    return m_source ? m_source->text() : QString();
}

// Outside run() there is no loop to end, so the result is just recorded.
void MessageDialog::finish(int result) {
    m_result = result;
    if (m_loop.isRunning())
        m_loop.end(result);
}

// Ends the loop as well, since otherwise run() would keep waiting behind a closed window.
// RunOwnedModal() hides the dialog instead of closing it, so a button's answer is not overwritten
// here.
void MessageDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    finish(ResultClosed);
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Handled here even when nothing happens: QDialog's own Escape would reject and hide the
    // dialog without going through finish(), leaving the loop running.
    case Qt::Key_Escape:
        // Escape answers Cancel where the set has one, and does nothing otherwise.
        if (m_set.buttons.contains(ResultCancel))
            finish(ResultCancel);
        return;
    case Qt::Key_F1:
        m_resources.showHelp(int(m_helpContext));
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace installer

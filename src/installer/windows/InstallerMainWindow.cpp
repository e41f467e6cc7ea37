// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/InstallerMainWindow.h"

#include "installer/core/InstallerUi.h"
#include "installer/core/StringTable.h"
#include "installer/windows/AccessibleRoles.h"
#include "installer/windows/FocusToolTip.h"
#include "installer/windows/MainWindowLayout.h"
#include "installer/windows/MnemonicFocus.h"
#include "installer/windows/PlaceWindow.h"
#include "installer/windows/TextFit.h"
#include "installer/windows/UpperCaseValidator.h"
#include "installer/windows/WindowResources.h"
#include "platform/widgets/WindowFrame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

namespace installer {
namespace {

// The widest disk-space figure the lines make room for.
const QString ElevenDigits = QStringLiteral("99999999999");

// Sets an option's state as a program does, not as a click: radio buttons leave the others
// alone, so a script may start several of them selected and a mask may clear them all.
void setOptionState(QAbstractButton* button, bool checked) {
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

// Room for an option's text: its button less what the style adds around a text (indicator,
// gap and margins), as the button's own size hint counts it.
int optionTextRoom(const QAbstractButton* button, bool radio) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text(); // the gap after the indicator counts only with a text
    const auto type = radio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox;
    const int chrome = button->style()->sizeFromContents(type, &option, QSize(0, 0), button).width();
    return button->width() - chrome;
}

// An option text wider than its button ends in an ellipsis rather than in cut letters; the
// whole text stays its tool tip (shown also when the keyboard comes to it) and the name a
// screen reader speaks.
void fitOptionText(QAbstractButton* button, bool radio) {
    const QString text = button->text();
    const QString shown = elidedCaption(button->font(), text, optionTextRoom(button, radio));
    if (shown == text)
        return;
    button->setText(shown);
    const QString whole = shownCaption(text);
    // Screen readers would take the tool tip's markup as the description: that is the plain text.
    button->setToolTip(wrappingToolTip(whole));
    button->setAccessibleName(whole);
    button->setAccessibleDescription(whole);
    showToolTipOnFocus(button);
}

// "&Options" moves the focus to the first option, as the old dialog manager did, rather than
// to the option focused last as a group box would.
class OptionsGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            const auto buttons = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
            for (QAbstractButton* button : buttons) {
                if (button->isEnabled()) {
                    button->setFocus(Qt::ShortcutFocusReason);
                    return true;
                }
            }
        }
        return QGroupBox::event(event);
    }
};

} // namespace

InstallerMainWindow::InstallerMainWindow(const WindowResources& resources, const MainWindowSettings& settings,
                                         const QString& title, const QString& sourceDirectory,
                                         MainWindowCommands& commands, InstallerUi& ui)
    : m_resources(resources), m_settings(settings), m_commands(commands), m_ui(ui) {
    setObjectName(QStringLiteral("Ostrel"));
    setWindowTitle(title);
    setWindowIcon(resources.programIcon);
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::MinimizeAndClose, Qt::Window));

    const bool hasOptions = settings.optionCount > 0;
    MainWindowShape shape;
    shape.buttonWidth = buttonWidthFor(resources, resources.fonts.button,
                                       {tableText(900), tableText(901), tableText(902), tableText(907),
                                        tableText(908), tableText(909), tableText(913)});
    shape.extraWidth = settings.extraWidth;
    shape.extraHeight = settings.extraHeight;
    shape.optionCount = settings.optionCount;
    shape.hasMinOptions = hasOptions && !settings.minimumMask.isEmpty();
    shape.showSourceDir = settings.showSourceDir;
    shape.browseShown = !settings.hideBrowseButton;
    shape.helpAvailable = resources.helpAvailable;
    const QFont& normal = resources.fonts.normal;
    shape.extraWidth =
        extraWidthToFit(shape, resources.scale,
                        {std::max(captionWidth(normal, tableText(640)), captionWidth(normal, tableText(641))),
                         captionWidth(normal, ElevenDigits)});
    auto* icon = new QLabel(this);
    icon->setPixmap(resources.programIcon.pixmap(32, 32));
    icon->setAccessibleName(QStringLiteral("Program icon"));

    auto* windowText = new QLabel(settings.windowText, this);
    windowText->setObjectName(QStringLiteral("WindowText"));
    windowText->setTextFormat(Qt::PlainText);
    windowText->setFont(resources.fonts.text);
    windowText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    windowText->setWordWrap(true);
    // A host font larger than the script's author saw would cut the text off: the text area
    // grows until the wrapped text fits, as if "ExtraWindowHight" had been raised.
    const MainWindowLayout asWritten(shape, resources.scale);
    const QRect textArea = asWritten.place(asWritten.clientSize()).text;
    const int textHeight = windowText->heightForWidth(textArea.width());
    if (textHeight > textArea.height())
        shape.extraHeight = std::max(shape.extraHeight, resources.scale.pointsDown(textHeight) - 40);
    // But never past the screen: a longer text scrolls in its area.
    const int grownHeight = shape.extraHeight;
    shape.extraHeight = extraHeightWithin(shape, resources.scale, availableClientHeight());

    const MainWindowLayout layout(shape, resources.scale);
    const QSize client = layout.clientSize();
    setFixedSize(client);
    const MainWindowGeometry g = layout.place(client);
    icon->setGeometry(QRect(g.icon, QSize(32, 32)));
    if (shape.extraHeight < grownHeight)
        scrollText(windowText, g.text);
    else
        windowText->setGeometry(g.text);

    if (hasOptions) {
        createOptions(g);
    } else {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("BlackLine"));
        setAccessibleRole(line, QAccessible::Separator);
        line->setAutoFillBackground(true);
        QPalette black = line->palette();
        black.setColor(QPalette::Window, Qt::black);
        line->setPalette(black);
        line->setGeometry(g.blackLine);
    }
    PlaceWindow(this, 0);
    keepOnScreen();

    createSpaceLines(g);
    if (settings.showSourceDir) {
        m_source = createDirectoryRow(tableText(649), g.sourceLabel, g.sourceEdit, sourceDirectory,
                                      QStringLiteral("SourceEdit"));
        if (shape.browseShown) {
            QPushButton* browse = createButton(913, g.sourceBrowse, QStringLiteral("SourceBrowse"));
            connect(browse, &QPushButton::clicked, this,
                    [this] { chooseDirectory(DirectoryChoice::Source); });
        }
    }
    m_destination = createDirectoryRow(tableText(650), g.destinationLabel, g.destinationEdit,
                                       settings.startDestDir, QStringLiteral("DestinationEdit"));
    if (shape.browseShown) {
        QPushButton* browse = createButton(909, g.destinationBrowse, QStringLiteral("DestinationBrowse"));
        connect(browse, &QPushButton::clicked, this,
                [this] { chooseDirectory(DirectoryChoice::Destination); });
    }

    QPushButton* installButton = createButton(900, g.install, QStringLiteral("InstallButton"));
    installButton->setDefault(true);
    connect(installButton, &QPushButton::clicked, this, &InstallerMainWindow::install);
    connect(createButton(901, g.exit, QStringLiteral("ExitButton")), &QPushButton::clicked, this,
            &InstallerMainWindow::quitRequested);
    if (resources.helpAvailable)
        connect(createButton(902, g.help, QStringLiteral("HelpButton")), &QPushButton::clicked, this,
                [this] { m_resources.showHelp(100); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { m_resources.showHelp(100); });

    connect(m_destination, &QLineEdit::textChanged, this, &InstallerMainWindow::recomputeDiskSpace);
    installButton->setFocus();
    // The space lines are filled once the window runs.
    QTimer::singleShot(0, this, &InstallerMainWindow::recomputeDiskSpace);
}

int InstallerMainWindow::availableClientHeight() const {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return QWIDGETSIZE_MAX;
    // The frame's title bar comes on top of the client area.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return shown->availableGeometry().height() - titleBar;
}

void InstallerMainWindow::keepOnScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QRect available = shown->availableGeometry();
    if (y() < available.top())
        move(x(), available.top());
}

void InstallerMainWindow::scrollText(QLabel* windowText, const QRect& area) {
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("WindowTextArea"));
    scroller->setAccessibleName(QStringLiteral("Explanatory text"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->setWidgetResizable(true);
    scroller->setBackgroundRole(QPalette::Window);
    scroller->setGeometry(area);
    scroller->setWidget(windowText);
}

void InstallerMainWindow::createOptions(const MainWindowGeometry& g) {
    auto* group = new OptionsGroupBox(tableText(617), this);
    group->setObjectName(QStringLiteral("OptionsGroup"));
    group->setFont(m_resources.fonts.label);
    group->setGeometry(g.optionsGroup);
    for (int i = 0; i < m_settings.options.size() && i < g.options.size(); ++i) {
        const InstallOption& option = m_settings.options[i];
        // Inside the group box, so that its mnemonic "&Options" moves to the first of them.
        QAbstractButton* button = m_settings.showAsRadio
                                      ? static_cast<QAbstractButton*>(new QRadioButton(option.text, group))
                                      : new QCheckBox(option.text, group);
        button->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        button->setFont(m_resources.fonts.normal);
        button->setGeometry(g.options[i].translated(-g.optionsGroup.topLeft()));
        fitOptionText(button, m_settings.showAsRadio);
        focusOnMnemonic(button);
        setOptionState(button, option.initiallySelected);
        // Every change of state counts, however it came: mouse, keys or a screen reader's
        // toggle action (which clicks nothing).
        connect(button, &QAbstractButton::toggled, this,
                [this, button](bool checked) { optionToggled(button, checked); });
        if (m_settings.showAsRadio) {
            // A click on one already selected still selects it alone, however many the script
            // started selected.
            connect(button, &QAbstractButton::clicked, this, [this, button] {
                if (selectAlone(button))
                    recomputeDiskSpace();
            });
        }
        m_options.append(button);
    }
    if (!g.normal.isNull()) {
        connect(createButton(907, g.normal, QStringLiteral("NormalButton")), &QPushButton::clicked, this,
                [this] { applyMask(m_settings.normalMask); });
        connect(createButton(908, g.minimum, QStringLiteral("MinimumButton")), &QPushButton::clicked, this,
                [this] { applyMask(m_settings.minimumMask); });
    }
}

void InstallerMainWindow::createSpaceLines(const MainWindowGeometry& g) {
    m_required = createSpaceLine(640, g.requiredLabel, g.requiredValue, g.requiredUnit);
    m_required->setObjectName(QStringLiteral("RequiredSpace"));
    m_free = createSpaceLine(641, g.freeLabel, g.freeValue, g.freeUnit);
    m_free->setObjectName(QStringLiteral("FreeSpace"));
}

QLabel* InstallerMainWindow::createSpaceLine(int captionId, const QRect& captionRect, const QRect& valueRect,
                                             const QRect& unitRect) {
    const QFont& normal = m_resources.fonts.normal;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Today's drives hold more kilobytes than 40 points of digits show: the figure gets room
    // for eleven, and its caption moves left to make way.
    const QRect value = widenToFit(valueRect, captionWidth(normal, ElevenDigits), true);
    createStatic(tableText(captionId), captionRect.translated(value.left() - valueRect.left(), 0), normal,
                 right);
    QLabel* figure = createStatic(QString(), value, normal, right);
    figure->setAccessibleName(tableText(captionId));
    createStatic(tableText(642), unitRect, m_resources.fonts.button, Qt::AlignLeft | Qt::AlignVCenter);
    return figure;
}

QLabel* InstallerMainWindow::createStatic(const QString& text, const QRect& rect, const QFont& font,
                                          Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    const bool rightAligned = alignment & Qt::AlignRight;
    label->setGeometry(widenToFit(rect, captionWidth(font, text), rightAligned));
    return label;
}

QLineEdit* InstallerMainWindow::createDirectoryRow(const QString& caption, const QRect& labelRect,
                                                   const QRect& editRect, const QString& text,
                                                   const QString& name) {
    auto* label = new QLabel(caption, this);
    label->setFont(m_resources.fonts.label);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFont(m_resources.fonts.normal);
    edit->setMaxLength(66);
    edit->setValidator(new UpperCaseValidator(edit));
    edit->setText(text);
    edit->setGeometry(editRect);
    label->setBuddy(edit);
    // The label may take the gap before its field, never the field itself.
    QRect rect = widenToFit(labelRect, captionWidth(label->font(), caption), false);
    rect.setRight(std::min(rect.right(), editRect.left() - 1));
    label->setGeometry(rect);
    return edit;
}

QPushButton* InstallerMainWindow::createButton(int captionId, const QRect& rect, const QString& name) {
    auto* button = new QPushButton(tableText(captionId), this);
    button->setObjectName(name);
    button->setFont(m_resources.fonts.button);
    button->setGeometry(rect);
    focusOnMnemonic(button);
    return button;
}

QString InstallerMainWindow::optionString() const {
    QList<bool> states;
    for (const QAbstractButton* button : m_options)
        states.append(button->isChecked());
    return optionStringOf(states);
}

void InstallerMainWindow::recomputeDiskSpace() {
    const SpaceFigures figures = m_commands.recomputeDiskSpace(m_destination->text(), optionString());
    m_required->setText(figureText(figures, &SpaceFigures::requiredKb));
    m_free->setText(figureText(figures, &SpaceFigures::freeKb));
}

void InstallerMainWindow::optionToggled(QAbstractButton* button, bool checked) {
    if (m_settingStates)
        return;
    if (m_settings.showAsRadio) {
        // The one turned on speaks for the change; the one turned off with it stays quiet.
        if (!checked)
            return;
        selectAlone(button);
    }
    recomputeDiskSpace();
}

bool InstallerMainWindow::selectAlone(QAbstractButton* button) {
    const QScopedValueRollback setting(m_settingStates, true);
    bool changed = false;
    for (QAbstractButton* other : std::as_const(m_options)) {
        if (other != button && other->isChecked()) {
            setOptionState(other, false);
            changed = true;
        }
    }
    return changed;
}

void InstallerMainWindow::applyMask(const QString& mask) {
    QList<bool> states;
    for (const QAbstractButton* button : m_options)
        states.append(button->isChecked());
    states = applyOptionMask(mask, states);
    {
        const QScopedValueRollback setting(m_settingStates, true);
        for (int i = 0; i < m_options.size(); ++i)
            setOptionState(m_options[i], states[i]);
    }
    recomputeDiskSpace();
}

void InstallerMainWindow::install() {
    std::optional<QString> source;
    if (m_source)
        source = m_source->text();
    switch (m_commands.install(source, m_destination->text(), optionString())) {
    case InstallOutcome::Completed:
        emit quitRequested();
        break;
    case InstallOutcome::Aborted:
        // Back for another try: the space lines are refreshed once the window runs again.
        QTimer::singleShot(0, this, &InstallerMainWindow::recomputeDiskSpace);
        break;
    case InstallOutcome::Refused:
        break;
    }
}

void InstallerMainWindow::chooseDirectory(DirectoryChoice which) {
    if (const std::optional<QString> path = m_commands.chooseDirectory(which))
        (which == DirectoryChoice::Source ? m_source : m_destination)->setText(*path);
}

void InstallerMainWindow::showAbout() {
    m_ui.showMessageDialog(tableText(615), tableText(607), MessageStyle::Ok, 200, DialogOwner::MainWindow);
}

void InstallerMainWindow::closeEvent(QCloseEvent* event) {
    // Disabled while a message dialog it owns is open; the window manager's close button
    // still reaches it then, and the question must be answered first.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    emit quitRequested();
}

void InstallerMainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The old system menu's one extra item.
    QMenu menu(this);
    connect(menu.addAction(tableText(607)), &QAction::triggered, this, &InstallerMainWindow::showAbout);
    menu.exec(event->globalPos());
}

} // namespace installer

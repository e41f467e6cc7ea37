// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/DirectoryBrowser.h"

#include "installer/core/StringTable.h"
#include "installer/windows/BrowserEntryDelegate.h"
#include "installer/windows/BrowserLayout.h"
#include "installer/windows/BrowserPictures.h"
#include "installer/windows/MnemonicFocus.h"
#include "installer/windows/OwnedModalRun.h"
#include "installer/windows/TextFit.h"
#include "installer/windows/UpperCaseValidator.h"
#include "installer/windows/WindowResources.h"
#include "platform/UiServices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace installer {
namespace {

// Runs the modal dialog in which a directory is picked. BrowseDirectory builds a DirectoryBrowser,
// ties it to the owner's window and calls run, which waits until finish stores a result and ends
// m_loop. Double-clicks, Space, Backspace and drive choices go to the model; when it reports a
// change, showCurrentDirectory reads the directory back and refills the edit field and the list.
// m_entries matches the list row for row, so a list row serves as an index for the model. Typed
// text moves neither list nor model and is only read back at the end.
BrowserPicture drivePicture(DriveKindCode kind) {
    switch (kind) {
    case DriveKindCode::Removable:
        return BrowserPicture::RemovableDrive;
    case DriveKindCode::Remote:
        return BrowserPicture::RemoteDrive;
    case DriveKindCode::Fixed:
        break;
    }
    return BrowserPicture::FixedDrive;
}

BrowserPicture folderPicture(DirectoryKind kind) {
    switch (kind) {
    case DirectoryKind::OnPath:
        return BrowserPicture::OpenFolder;
    case DirectoryKind::Current:
        return BrowserPicture::CurrentFolder;
    case DirectoryKind::Subdirectory:
        break;
    }
    return BrowserPicture::ClosedFolder;
}

// The buddy must exist already: the caption's "&" letter moves the focus to it, and it takes the
// caption as its accessible name, "&Drives:" becoming "Drives". The parent owns the label.
QLabel* createLabel(const QString& text, const QFont& font, const QRect& rect, QWidget* buddy,
                    const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setGeometry(rect);
    label->setBuddy(buddy);
    // Lists take no name from their label: a screen reader says the caption instead.
    buddy->setAccessibleName(QString(text).remove(u'&').remove(u':'));
    return label;
}

} // namespace

// Builds the controls from top to bottom, since the height of the explanation decides where the
// rest goes. The lists are filled last, when the edit field, both lists and their delegates exist.
DirectoryBrowser::DirectoryBrowser(const BrowserServices& services, const QString& text, const QString& title,
                                   std::uint32_t helpContext)
    : m_resources(services.resources), m_model(services.drives, services.volumes),
      m_helpContext(helpContext) {
    setObjectName(QStringLiteral("OstrelBrowse"));
    setWindowTitle(title);
    // A dialog frame with a title and a system menu that only moves it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const WindowFonts& fonts = m_resources.fonts;
    // The captions of the buttons that will be shown decide the common button width, so Help
    // counts only when it is available.
    QStringList captions{installer::tableText(903), installer::tableText(904)};
    if (m_resources.helpAvailable)
        captions << installer::tableText(902);
    auto* explanation = new QLabel(platform::displayText(text), this);
    explanation->setObjectName(QStringLiteral("BrowseText"));
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    explanation->setFont(fonts.text);
    // A host font taller than the layout's pushes the rows below the explanation down rather
    // than cutting it off.
    const int bw = buttonWidthFor(m_resources, fonts.button, captions);
    // The first layout serves only to learn the text width; the second is built with the extra
    // height. If 42 units are 68 pixels and the text needs 80, growth is 12; a shorter text gives
    // 0.
    const int textHeight = explanation->heightForWidth(BrowserLayout(bw, m_resources.scale).textWidth());
    const int growth = std::max(0, textHeight - m_resources.scale.y(42));
    const BrowserLayout layout(bw, m_resources.scale, growth);
    const QSize client = layout.clientSize();
    setFixedSize(client);
    const BrowserGeometry g = layout.place(client);
    explanation->setGeometry(g.text);

    auto* icon = new QLabel(this);
    icon->setPixmap(m_resources.programIcon.pixmap(32, 32));
    icon->setGeometry(QRect(g.icon, QSize(32, 32)));
    icon->setAccessibleName(QStringLiteral("Program icon"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("SelectedEdit"));
    m_edit->setFont(fonts.normal);
    // The same limit that DirectoryBrowserModel::enter applies to a directory before going into
    // it.
    m_edit->setMaxLength(MaxBrowsePath);
    m_edit->setValidator(new UpperCaseValidator(m_edit));
    m_edit->setGeometry(g.selectedEdit);
    createLabel(installer::tableText(645), fonts.label, g.selectedLabel, m_edit,
                QStringLiteral("SelectedLabel"), this);

    // Both lists draw their entries in rows of the larger of the font's height and a picture's.
    const int itemHeight = std::max(QFontMetrics(fonts.normal).height(), BrowserPictureSize);
    m_directories = new QListWidget(this);
    m_directories->setObjectName(QStringLiteral("DirectoryList"));
    m_directories->setFont(fonts.normal);
    m_directories->setUniformItemSizes(true);
    m_directories->setItemDelegate(new BrowserEntryDelegate(itemHeight, m_directories));
    m_directories->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_directories->setGeometry(g.directoryList);
    // Lets eventFilter see the list's key presses before the list handles them.
    m_directories->installEventFilter(this);
    createLabel(installer::tableText(643), fonts.label, g.directoriesLabel, m_directories,
                QStringLiteral("DirectoriesLabel"), this);
    connect(m_directories, &QListWidget::itemDoubleClicked, this, &DirectoryBrowser::enterSelected);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("DriveList"));
    m_drives->setFont(fonts.normal);
    m_drives->setItemDelegate(new BrowserEntryDelegate(itemHeight, m_drives));
    m_drives->setIconSize(QSize(BrowserPictureSize, BrowserPictureSize));
    // The layout's list height only sets how many rows drop down, at least one even if a row is
    // taller than that height. The closed box gets its own height below.
    m_drives->setMaxVisibleItems(std::max(1, g.driveList.height() / itemHeight));
    m_drives->setGeometry(g.driveList.x(), g.driveList.y(), g.driveList.width(),
                          std::max(m_drives->sizeHint().height(), m_resources.scale.y(14)));
    createLabel(installer::tableText(644), fonts.label, g.drivesLabel, m_drives,
                QStringLiteral("DrivesLabel"), this);

    // The number becomes part of the object name; connecting the button is left to the caller.
    const auto addButton = [&](int captionId, const QRect& rect, int number) {
        auto* button = new QPushButton(installer::tableText(captionId), this);
        button->setObjectName(QStringLiteral("Button%1").arg(number));
        button->setFont(fonts.button);
        button->setGeometry(rect);
        focusOnMnemonic(button);
        return button;
    };
    QPushButton* ok = addButton(903, g.ok, 1);
    ok->setDefault(true);
    // The buttons call finish directly, since run returns m_result and not the dialog's own result
    // code.
    connect(ok, &QPushButton::clicked, this, [this] { finish(1); });
    connect(addButton(904, g.cancel, 2), &QPushButton::clicked, this, [this] { finish(2); });
    if (m_resources.helpAvailable) {
        connect(addButton(902, g.help, 500), &QPushButton::clicked, this,
                [this] { m_resources.showHelp(int(m_helpContext)); });
    }

    fillDrives();
    showCurrentDirectory();
    // activated comes only from the user's choice, so selecting a row from code does not lead back
    // into driveChosen.
    connect(m_drives, &QComboBox::activated, this, &DirectoryBrowser::driveChosen);
    setTabOrder(m_edit, m_directories);
    setTabOrder(m_directories, m_drives);
    setTabOrder(m_drives, ok);
    m_edit->setFocus();
}

void DirectoryBrowser::fillDrives() {
    m_drives->clear();
    for (const DriveEntry& entry : m_model.driveEntries()) {
        const QPixmap picture = browserPicture(drivePicture(entry.kind));
        m_drives->addItem(QIcon(picture), entry.text);
        const int row = m_drives->count() - 1;
        m_drives->setItemData(row, picture, EntryPictureRole);
        // The same indent as a directory at level 0.
        m_drives->setItemData(row, 4, EntryIndentRole);
        m_drives->setItemData(row, entry.itemData(), EntryDataRole);
    }
    selectDriveRow(m_model.currentDrive());
}

// Finds the row by the start of its text: for C it looks for "c:", which matches "c:  label".
// Without a match findText gives -1 and the box shows no selection. Signals are held back
// meanwhile.
void DirectoryBrowser::selectDriveRow(QChar letter) {
    const QSignalBlocker blocker(m_drives);
    m_drives->setCurrentIndex(m_drives->findText(QString(letter.toLower()) + u':', Qt::MatchStartsWith));
}

// Replaces m_entries and the list's rows together and in the same order. They must stay in step,
// because enterSelected and enterParent pass row numbers that the model looks up in m_entries.
void DirectoryBrowser::fillDirectories(const QString& path) {
    m_entries = m_model.directoryEntries(path);
    m_directories->setUpdatesEnabled(false);
    m_directories->clear();
    for (const DirectoryEntry& entry : m_entries) {
        // Given the list as parent, the item appends itself and belongs to the list, so clear
        // deletes it.
        auto* item = new QListWidgetItem(entry.text, m_directories);
        item->setData(EntryPictureRole, browserPicture(folderPicture(entry.kind)));
        // Four per level, starting at four: the root gets 4, a directory at level 2 gets 12.
        item->setData(EntryIndentRole, (entry.level + 1) * 4);
        item->setData(EntryDataRole, entry.itemData());
        if (entry.kind == DirectoryKind::Current)
            m_directories->setCurrentItem(item);
    }
    // Done after setCurrentItem, which may scroll the list itself and would otherwise undo this
    // position.
    m_directories->scrollToItem(m_directories->item(DirectoryBrowserModel::topRow(m_entries)),
                                QAbstractItemView::PositionAtTop);
    m_directories->setUpdatesEnabled(true);
}

// Field and list are filled from one reading of the model, so they show the same directory. Text
// typed into the field before is replaced.
void DirectoryBrowser::showCurrentDirectory() {
    const QString directory = m_model.currentDirectory();
    m_edit->setText(directory);
    fillDirectories(directory);
}

void DirectoryBrowser::driveChosen(int row) {
    // The entry's text begins with the drive letter in lower case; the model is given the
    // upper-case one.
    const QChar letter = m_drives->itemText(row).front().toUpper();
    if (!m_model.changeDrive(letter)) {
        // The box already shows the refused drive, so its selection is put back to the one still
        // current.
        selectDriveRow(m_model.currentDrive());
        return;
    }
    showCurrentDirectory();
    // Overrides the position fillDirectories chose, so that a newly chosen drive is shown from its
    // root.
    m_directories->scrollToTop();
}

// With no row selected currentRow is -1, which the model refuses; after any refusal the field and
// list stay as they are.
void DirectoryBrowser::enterSelected() {
    if (m_model.enter(m_entries, m_directories->currentRow()))
        showCurrentDirectory();
}

// Path entries stand in order from the root down, so the row before the current directory is its
// parent. Row 0 means the root is current, and a list without a current entry gives a row equal to
// its size; neither goes anywhere.
void DirectoryBrowser::enterParent() {
    const auto current = std::find_if(m_entries.cbegin(), m_entries.cend(), [](const DirectoryEntry& entry) {
        return entry.kind == DirectoryKind::Current;
    });
    const int row = int(current - m_entries.cbegin());
    if (row > 0 && row < m_entries.size() && m_model.enter(m_entries, row - 1))
        showCurrentDirectory();
}

bool DirectoryBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_directories && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Space in the directory list is a double-click, and keeps its usual handling too.
        if (key == Qt::Key_Space)
            enterSelected();
        // Backspace goes up a level, as in the desktop's file dialogs; at the root it does nothing.
        if (key == Qt::Key_Backspace) {
            enterParent();
            // Consumed even at the root, so the list does not handle the key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Keys other than F1 go to QDialog, where Escape calls reject and so ends the browser with 2.
void DirectoryBrowser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1)
        m_resources.showHelp(int(m_helpContext));
    else
        QDialog::keyPressEvent(event);
}

// Blocks until finish has ended m_loop, then returns the result stored there.
int DirectoryBrowser::run(QWidget* owner) {
    RunOwnedModal(*this, owner, m_loop);
    return m_result;
}

QString DirectoryBrowser::selectedText() const {
    return m_edit->text();
}

// The result is stored before the loop ends, because run reads it as soon as the wait is over.
// With no loop running the call only stores it.
void DirectoryBrowser::finish(int result) {
    m_result = result;
    if (m_loop.isRunning())
        m_loop.end(result);
}

// Does not call QDialog::closeEvent, which would go through reject and report 2; closing the
// window has to report 0.
void DirectoryBrowser::closeEvent(QCloseEvent* event) {
    event->accept();
    finish(0);
}

int BrowseDirectory(QWidget* owner, const QString& text, const QString& title, QString& path,
                    std::uint32_t helpContext, const BrowserServices& services) {
    DirectoryBrowser browser(services, text, title, helpContext);
    if (owner && owner->window()->windowHandle()) {
        // winId creates the native window; before that windowHandle is null and there would be
        // nothing to set the transient parent on. An owner without a native window of its own
        // skips this step.
        browser.winId();
        browser.windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    const int result = browser.run(owner);
    // Results 0 and 2 leave the caller's path as it was.
    if (result == 1)
        path = browser.selectedText();
    return result;
}

// Cancelling and closing both give nullopt. OK gives the field's text even if it is empty. An
// owner destroyed in the meantime has become null in m_owner, and the browser then opens without
// one.
std::optional<QString> BrowserDirectoryChooser::choose(DirectoryChoice which) {
    const bool destination = which == DirectoryChoice::Destination;
    QString path;
    if (BrowseDirectory(m_owner, tableText(destination ? 648 : 647), tableText(646), path,
                        destination ? 1500 : 1600, m_services) != 1)
        return std::nullopt;
    return path;
}

} // namespace installer

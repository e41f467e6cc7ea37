// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/WindowWiring.h"

#include "mainwin/MainForm.h"
#include "settings/editors/ListAddWindow.h"
#include "settings/editors/ListRemoveWindow.h"

#include <array>

namespace mainwin {
namespace {

using settings::ListKind;

std::size_t slotOf(ListKind kind) {
    return std::size_t(kind);
}

// The six editor windows, each made at its first opening as a child of the main window and
// kept (hidden) between openings. They edit the program's lists in place.
class ListEditorWindows : public QObject, public settings::ListEditorHost {
public:
    ListEditorWindows(MainForm& form, state::AppContext& context, state::ProgramState& state)
        : QObject(&form), m_form(form), m_context(context), m_state(state) {}

    settings::ListAddWindow& addWindow(ListKind kind) {
        settings::ListAddWindow*& window = m_add[slotOf(kind)];
        if (!window)
            window = new settings::ListAddWindow(kind, *this, &m_form);
        return *window;
    }

    settings::ListRemoveWindow& removeWindow(ListKind kind) {
        settings::ListRemoveWindow*& window = m_remove[slotOf(kind)];
        if (!window)
            window = new settings::ListRemoveWindow(kind, *this, &m_form);
        return *window;
    }

    platform::UiServices& ui() override { return m_context.ui; }
    const settings::SettingsFile& settingsFile() override { return m_state.file(); }
    settings::ValueList& list(ListKind kind) override { return m_state.list(kind); }

    // A removal window refills its list box whenever it opens, so only the main window's
    // displays and a grid list's add window (rebuilt after a removal) need telling here.
    void listChanged(ListKind kind, settings::ListChange change) override {
        switch (kind) {
        case ListKind::Courses:
            m_form.refillDistanceBox();
            return;
        case ListKind::DistanceGrid:
            m_form.fillDistanceGrid();
            break;
        case ListKind::TimeGrid:
            m_form.fillTimeGrid();
            break;
        }
        if (change == settings::ListChange::Removed && m_add[slotOf(kind)])
            m_add[slotOf(kind)]->reset();
    }

    void reportSaveFailure(const QString& title, const settings::SaveResult& failure) override {
        m_form.reportSaveFailure(title, failure);
    }

private:
    MainForm& m_form;
    state::AppContext& m_context;
    state::ProgramState& m_state;
    std::array<settings::ListAddWindow*, 3> m_add{};
    std::array<settings::ListRemoveWindow*, 3> m_remove{};
};

} // namespace

void wireListEditors(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    auto* windows = new ListEditorWindows(form, context, state);
    struct Item {
        const char* addMenu;
        const char* removeMenu;
        ListKind kind;
    };
    const Item items[] = {
        {"MnuCommonAdd", "MnuCommonSub", ListKind::Courses},
        {"MnuDistAdd", "MnuDistRemove", ListKind::DistanceGrid},
        {"MnuTimeAdd", "MnuTimeRemove", ListKind::TimeGrid},
    };
    for (const Item& item : items) {
        const ListKind kind = item.kind;
        form.setMenuHandler(QString::fromLatin1(item.addMenu),
                            [windows, kind] { windows->addWindow(kind).openFromMenu(); });
        form.setMenuHandler(QString::fromLatin1(item.removeMenu),
                            [windows, kind] { windows->removeWindow(kind).openFromMenu(); });
    }
}

} // namespace mainwin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's one continue flag: 1 while the installation may go on, 0 once a step has
// failed or the user has cancelled. A failing step reports its own message and clears it; every
// later step sees it cleared and does nothing. One instance lives for the whole run and is
// handed by reference to everything that tests or clears it.

namespace installer {

class ContinueFlag {
public:
    bool isSet() const { return m_set; }
    // The flag as the operations report it: 1 or 0.
    int value() const { return m_set ? 1 : 0; }
    void set() { m_set = true; }
    void clear() { m_set = false; }
    void assign(bool set) { m_set = set; }

private:
    bool m_set = false; // 0 during start-up; the main window sets it when it is created
};

} // namespace installer

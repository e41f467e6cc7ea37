// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window asks of the install flow: the disk-space figures while the options and
// the destination change, the Install command, and a directory chosen with the browser.
// FlowCommands serves them from InstallFlow and a DirectoryChooser; tests give their own.

#include "installer/core/InstallFlow.h"

#include <QString>

#include <optional>

namespace installer {

enum class DirectoryChoice { Destination, Source };

class MainWindowCommands {
public:
    virtual ~MainWindowCommands() = default;
    virtual SpaceFigures recomputeDiskSpace(const QString& destinationText, const QString& optionString) = 0;
    // sourceText is the source field's text when the field is shown.
    virtual InstallOutcome install(const std::optional<QString>& sourceText, const QString& destinationText,
                                   const QString& optionString) = 0;
    // The directory the user picked, or nothing when cancelled.
    virtual std::optional<QString> chooseDirectory(DirectoryChoice which) = 0;
};

// Picks a directory for the Browse buttons: the chosen path, or nothing when cancelled.
class DirectoryChooser {
public:
    virtual ~DirectoryChooser() = default;
    virtual std::optional<QString> choose(DirectoryChoice which) = 0;
};

class FlowCommands : public MainWindowCommands {
public:
    FlowCommands(InstallFlow& flow, DirectoryChooser& chooser) : m_flow(flow), m_chooser(chooser) {}

    SpaceFigures recomputeDiskSpace(const QString& destinationText, const QString& optionString) override {
        return m_flow.recomputeDiskSpace(destinationText, optionString, UnknownFreeSpace::Reported);
    }
    InstallOutcome install(const std::optional<QString>& sourceText, const QString& destinationText,
                           const QString& optionString) override {
        return m_flow.install(sourceText, destinationText, optionString);
    }
    std::optional<QString> chooseDirectory(DirectoryChoice which) override { return m_chooser.choose(which); }

private:
    InstallFlow& m_flow;
    DirectoryChooser& m_chooser;
};

} // namespace installer

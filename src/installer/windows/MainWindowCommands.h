#pragma once
// What the main window asks of the install flow: the disk-space figures while the options and
// the destination change, the Install command, and a directory chosen with the browser.
// FlowCommands serves them from InstallFlow; tests give their own.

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
    // Whether a browser is there to choose with; the Browse buttons are disabled otherwise.
    virtual bool canChooseDirectory() const { return true; }
};

class FlowCommands : public MainWindowCommands {
public:
    explicit FlowCommands(InstallFlow& flow) : m_flow(flow) {}

    SpaceFigures recomputeDiskSpace(const QString& destinationText, const QString& optionString) override {
        return m_flow.recomputeDiskSpace(destinationText, optionString);
    }
    InstallOutcome install(const std::optional<QString>& sourceText, const QString& destinationText,
                           const QString& optionString) override {
        return m_flow.install(sourceText, destinationText, optionString);
    }
    // The directory browser is not built yet: the Browse buttons stay disabled until it is.
    std::optional<QString> chooseDirectory(DirectoryChoice) override { return std::nullopt; }
    bool canChooseDirectory() const override { return false; }

private:
    InstallFlow& m_flow;
};

} // namespace installer

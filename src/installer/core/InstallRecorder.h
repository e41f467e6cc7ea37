// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an installation did to the system, told as it happens: the installation record and the
// dry run's listing listen; the copy engine, the directory maker and the system integration
// tell. In debug mode, which writes nothing, they tell what would be done (only the dry run's
// listing listens then). The base listens to nothing, so a step without a recorder costs nothing.

#include <QString>

#include <cstdint>

namespace installer {

// What the copy engine did with one selected file.
enum class FileAction {
    Copy,   // copied as it is
    Expand, // expanded from a compressed source
    Append, // appended to the existing file
    Keep,   // the existing file stays (newer, in use, or the user's choice)
    Skip,   // the source was missing and skipped
    Fail,   // the copy failed or was cancelled
};

struct FileEvent {
    QString source;      // DOS path
    QString destination; // DOS path
    QString hostPath;    // the destination on the host
    FileAction action = FileAction::Copy;
    bool written = false;  // the destination's content was written (never in debug mode)
    bool replaced = false; // an earlier file was in its place
    std::uint64_t bytes = 0;
    QString note;      // the existing-file check's words
    QByteArray sha256; // of the written content, when the writer digested it on the way
};

// One [IniModifications] value as it was before its write.
struct IniChange {
    // In the record's order (see RecordEntry::Before); SectionOnly: the section without the key.
    enum class Before { Value, NoKey, NoFile, SectionOnly };
    QString file; // DOS path
    QString section;
    QString key;
    QString value;
    Before before = Before::NoKey;
    // With Before::Value: the text after the key's "=", blanks and quotes included (see
    // ProfileDocument::valueText).
    QString previous;
};

// A key the stand-in registration editor set, as it was before: one of REG.DAT (file its DOS
// path, key the registry key) or a default application of mimeapps.list (file its host path,
// key the MIME type, value the handler list).
struct KeyChange {
    QString file;
    QString key;
    QString value;
    IniChange::Before before = IniChange::Before::NoKey;
    QString previous; // with Before::Value
};

// A written file is told (fileHandled) once its temporary copy is whole and before it is renamed
// into place; flush() comes before the renames, which go in batches.
class InstallRecorder {
public:
    virtual ~InstallRecorder() = default;
    // Told before the folder is made, where the record can already say so.
    virtual void directoryCreated(const QString& /*dosPath*/) {}
    // The folders told of are there now.
    virtual void directoriesMade() {}
    // A temporary copy of the file at destination (DOS path) is about to be made at
    // temporaryHostPath.
    virtual void temporaryStarting(const QString& /*destination*/, const QString& /*temporaryHostPath*/) {}
    virtual void fileHandled(const FileEvent& /*event*/) {}
    // What was told so far is made durable: the renames it names follow.
    virtual void flush() {}
    virtual void menuFileWritten(const QString& /*hostPath*/, bool /*replaced*/) {}
    virtual void iniValueChanged(const IniChange& /*change*/) {}
    virtual void registrationMerged(const QString& /*dosPath*/) {}
    // What the stand-in registration editor writes, told as it writes it.
    virtual void registryKeyChanged(const KeyChange& /*change*/) {}
    virtual void associationFileWritten(const QString& /*hostPath*/, bool /*replaced*/) {}
    virtual void defaultApplicationChanged(const KeyChange& /*change*/) {}
    // A file the installation brought, or found in place, rewritten in place afterwards.
    virtual void fileRewritten(const QString& /*dosPath*/, const QString& /*hostPath*/) {}
    // Debug mode: the shell commands the program group would be made with.
    virtual void menuCommands(const QString& /*commands*/) {}
    // The run after install's program; notStartedBecause says why it is not started, if so.
    virtual void programToStart(const QString& /*commandLine*/, const QString& /*notStartedBecause*/) {}

    // True once the record could not be written: what it was told since is on no disk, so
    // nothing it names may be done. A recorder that writes nothing never fails.
    virtual bool failedToWrite() const { return false; }

    // The recorder that records nothing.
    static InstallRecorder& none() {
        static InstallRecorder nothing;
        return nothing;
    }
};

// The session's place for a recorder: forwards to the one plugged in, else to none.
class RecorderSlot : public InstallRecorder {
public:
    void plug(InstallRecorder& recorder) { m_recorder = &recorder; }
    void directoryCreated(const QString& dosPath) override { m_recorder->directoryCreated(dosPath); }
    void directoriesMade() override { m_recorder->directoriesMade(); }
    void temporaryStarting(const QString& destination, const QString& temporaryHostPath) override {
        m_recorder->temporaryStarting(destination, temporaryHostPath);
    }
    void fileHandled(const FileEvent& event) override { m_recorder->fileHandled(event); }
    void flush() override { m_recorder->flush(); }
    void menuFileWritten(const QString& hostPath, bool replaced) override {
        m_recorder->menuFileWritten(hostPath, replaced);
    }
    void iniValueChanged(const IniChange& change) override { m_recorder->iniValueChanged(change); }
    void registrationMerged(const QString& dosPath) override { m_recorder->registrationMerged(dosPath); }
    void registryKeyChanged(const KeyChange& change) override { m_recorder->registryKeyChanged(change); }
    void associationFileWritten(const QString& hostPath, bool replaced) override {
        m_recorder->associationFileWritten(hostPath, replaced);
    }
    void defaultApplicationChanged(const KeyChange& change) override {
        m_recorder->defaultApplicationChanged(change);
    }
    void fileRewritten(const QString& dosPath, const QString& hostPath) override {
        m_recorder->fileRewritten(dosPath, hostPath);
    }
    void menuCommands(const QString& commands) override { m_recorder->menuCommands(commands); }
    void programToStart(const QString& commandLine, const QString& notStartedBecause) override {
        m_recorder->programToStart(commandLine, notStartedBecause);
    }
    bool failedToWrite() const override { return m_recorder->failedToWrite(); }

private:
    InstallRecorder* m_recorder = &none();
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registration process: each [RegistrationFiles] entry whose option mask passes is
// rewritten with its expansion tokens replaced (line by line, CR LF line ends, a last line
// without a line feed kept so, the file's date kept; written whole and renamed into place, and
// told to the recorder, whose digest is then the new content's), then merged by "REGLOAD.EXE /S
// file", else "REGEDIT.EXE /S file", through the program starter, else by the stand-in
// registration editor. 410 (with the REGEDIT command line) when no merge can run at all; a
// rewrite that fails stops the installation with 409 and its reason.

#include "installer/core/InstallProcess.h"
#include "installer/integration/ProcessContext.h"

#include <QByteArray>

namespace platform {
class DriveMap;
class ProgramStarter;
} // namespace platform

namespace installer {

class RegistrationEditor;
class TemporaryCopies;

// The file's bytes with every line's tokens expanded (a line whose expansion fails stays as it
// was), each line ended by CR LF except a last one that had no line feed. Text that is not
// UTF-8 is taken byte for byte (Windows-1252 files keep their bytes).
QByteArray expandRegistrationText(const QByteArray& bytes, const ScriptConventions& script);

class RegistrationProcess : public InstallProcess {
public:
    RegistrationProcess(const ProcessContext& context, const platform::DriveMap& drives,
                        TemporaryCopies& copies, platform::ProgramStarter& starter,
                        RegistrationEditor& standIn);
    void run() override;

private:
    bool rewrite(const QString& file);
    void mergeFile(const QString& file);

    void showFile(const QString& file);

    ProcessContext m_context;
    const platform::DriveMap& m_drives;
    TemporaryCopies& m_copies;
    platform::ProgramStarter& m_starter;
    RegistrationEditor& m_standIn;
};

} // namespace installer

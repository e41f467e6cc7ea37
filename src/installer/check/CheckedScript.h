// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script as the checks read it: its values read as the installer reads them (the same
// profile reader, buffer sizes and token expansion), the line each section and key stands on,
// and the findings the checks add. Faults every check can meet while reading a value (an
// unknown token, a value or field past its limit, an option mask longer than the main window's
// options) are found here.

#include "installer/check/Finding.h"
#include "installer/script/ScriptValues.h"
#include "platform/ProfileDocument.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class DriveMap;
}

namespace installer::check {

QString fold(const QString& text);
QString withoutTrailingBackslash(QString dosPath);
// A key within its section, without regard to case.
QString keyId(const QString& section, const QString& key);
// A section and key as findings name them: "[FileCopy] 3", "[FileCopys]".
QString where(const QString& section, const QString& key = {});

class CheckedScript {
public:
    // sourceDirectory: the DOS folder holding the script, as the installer holds it.
    CheckedScript(const QByteArray& script, const platform::DriveMap& drives, const QString& sourceDirectory);

    const platform::ProfileDocument& document() const { return m_document; }
    const std::vector<platform::ProfileDocument::OutlineEntry>& outline() const { return m_outline; }
    const TokenValues& tokens() const { return m_tokens; }
    // The findings so far, in the order the checks added them.
    std::vector<Finding>& findings() { return m_findings; }

    void add(int line, QString where, QString message);

    bool hasSection(const QString& section) const;
    // The line of the section's first header; 0 when there is none.
    int sectionLine(const QString& section) const;
    // The line of the key's first value in the section's first header; 0 when there is none.
    int keyLine(const QString& section, const QString& key) const;
    // The key's line where it has one, else its section's.
    int lineOf(const QString& section, const QString& key = {}) const;

    // The value as the script holds it.
    QString raw(const QString& section, const QString& key) const;
    // The value as a process reads it: cut to the 400-character buffer.
    QString read(const QString& section, const QString& key) const;
    // The value with its tokens expanded; an unknown token or a result past 400 characters is
    // reported. The value as it stands when it cannot be expanded.
    QString expand(const QString& section, const QString& key, const QString& value);
    QStringList split(const QString& section, const QString& key, int count, const QString& value);

    // The main window's option buttons, which the option masks of the lists choose from.
    void setOptionCount(int count) { m_optionCount = count; }
    void checkOptionMask(const QString& section, const QString& key, const QString& value);
    // Numbered keys of the section after the one that ended its walk: no process reaches them.
    void reportUnreached(const QString& section, int end, const QString& reason);

private:
    void indexLines();
    void prepareTokens(const platform::DriveMap& drives, const QString& sourceDirectory);

    platform::ProfileDocument m_document;
    std::vector<platform::ProfileDocument::OutlineEntry> m_outline;
    QHash<QString, int> m_sectionLines; // first header of each section, by folded name
    QHash<QString, int> m_keyLines;     // first key of each name in that section
    TokenValues m_tokens;
    int m_optionCount = 0;
    std::vector<Finding> m_findings;
};

} // namespace installer::check

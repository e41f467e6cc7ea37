// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value conventions every process of the installer shares, as pure functions of their
// inputs: option masks, argument lists and expansion tokens. ScriptConventions wraps them with
// the continue flag and the over-length message.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>

namespace installer {

// True when the value's option mask (the text after its first "{") selects it for the option
// string: an empty option string, a value without "{", and "{}" always select; otherwise some
// position must hold "1" in both, comparing at most 400 positions.
bool optionMaskSelects(QStringView value, QStringView optionString);

struct SplitResult {
    QStringList fields; // always exactly count fields; on failure those filled so far
    bool ok = true;     // false when a field would grow past 400 characters
};

// Splits the argument list "(f1,f2,...)" of a value into count fields. Text before the first
// "(" is ignored; a comma right after "(" is skipped; the list ends at ")" or the end of the
// value; a comma after the last wanted field ends it too. No quoting: a field cannot hold "," or ")".
SplitResult splitArgumentList(int count, QStringView value);

// The same split as pieces of the value, which must outlive them: no field is copied.
struct SplitViews {
    QVarLengthArray<QStringView, 8> fields; // exactly count fields (none for a count below 1)
    bool ok = true;
};
SplitViews splitArgumentViews(int count, QStringView value);

// What the tokens "[X]" stand for.
struct TokenValues {
    QString windowsDirectory;     // [W], and its drive for [D]
    QString systemDirectory;      // [S]
    QString sourceDirectory;      // [R]
    QString destinationDirectory; // [T]
    QString optionString;         // [O]

    bool operator==(const TokenValues&) const = default;
};

// Replaces each "[X]" token (a "[", any one character, a "]"): D drive of the Windows
// directory, N line feed, O option string, Q tab, R source, S system directory, T destination,
// W Windows directory (letters in either case); any other X removes the token. Substituted
// text is not scanned again. Empty when the result would pass 400 characters.
std::optional<QString> expandTokenText(QStringView value, const TokenValues& tokens);

// A field read as a decimal number the way the old run-time library did: leading white space,
// an optional sign, then digits up to the first other character; no digits give 0. Values
// past the 32-bit range are held at its ends.
qint32 decimalNumber(QStringView text);

} // namespace installer

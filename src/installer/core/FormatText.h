// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills a string-table text's printf conversions (%s, %c, %d, %ld, %u, %Fs, with an optional
// width) with the given texts in order; "%%" is a percent sign. A conversion without an
// argument left becomes empty, so a bad table entry can never read past the arguments.

#include <QString>
#include <QStringList>

namespace installer {

QString formatText(const QString& pattern, const QStringList& args);
// The table text with that number, filled.
QString formatMessage(int id, const QStringList& args = {});

} // namespace installer

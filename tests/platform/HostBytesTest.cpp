// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HostBytes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using platform::HostBytes;
using platform::StringFromHostBytes;
using platform::PrintableHostString;

// Every name of bytes comes back as the same bytes; valid UTF-8 reads as its text, and each byte
// of a sequence that is not well-formed UTF-8 is kept on its own and shown escaped.
TEST(HostBytes, AnyBytesComeBackAsThemselves) {
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"run.gpx", QStringLiteral("run.gpx")},
        {"", QString()},
        {"lauf\xc3\xa4.gpx", QStringLiteral("lauf\u00e4.gpx")},       // UTF-8
        {"lauf\xe4.gpx", QStringLiteral("lauf\\xe4.gpx")},            // Latin-1
        {"\xe4\xf6\xfc", QStringLiteral("\\xe4\\xf6\\xfc")},          // no UTF-8 lead takes them
        {"\xc3", QStringLiteral("\\xc3")},                            // cut short at the end
        {"\xe2\x82x", QStringLiteral("\\xe2\\x82x")},                 // cut short within
        {"\xc0\xaf", QStringLiteral("\\xc0\\xaf")},                   // overlong "/"
        {"\xe0\x80\xaf", QStringLiteral("\\xe0\\x80\\xaf")},          // overlong in three bytes
        {"\xed\xa0\x80", QStringLiteral("\\xed\\xa0\\x80")},          // a surrogate
        {"\xef\xbb\xbfrun.gpx", QStringLiteral("\ufeffrun.gpx")},     // a byte-order mark first
        {"\xe4\xef\xbb\xbf", QStringLiteral("\\xe4\ufeff")},          // one after a kept byte
        {"\xed\xb2\x80", QStringLiteral("\\xed\\xb2\\x80")},          // the code point of a kept byte
        {"\xf4\x90\x80\x80", QStringLiteral("\\xf4\\x90\\x80\\x80")}, // past U+10FFFF
        {"\xf0\x9f\x8f\x83.fit", QStringLiteral("\U0001F3C3.fit")},   // a pair of surrogates
        {"\xf0\x9f\x8f\x83\xe4", QStringLiteral("\U0001F3C3\\xe4")},  // a kept byte after a pair
        {"\x80\xbf", QStringLiteral("\\x80\\xbf")},                   // continuations alone
        {"\xef\xbf\xbd", QStringLiteral("\ufffd")},                   // U+FFFD itself is text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = StringFromHostBytes(c.bytes);
        EXPECT_EQ(HostBytes(name), c.bytes);
        EXPECT_EQ(PrintableHostString(name), c.shown);
    }
}

} // namespace

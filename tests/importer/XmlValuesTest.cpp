// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/XmlValues.h"

#include <gtest/gtest.h>

namespace {

using importer::ReadXmlMSecs;
using importer::ReadXmlNumber;
using importer::ReadXmlTime;

// The byte readers take the forms watches write by a path of their own: each must read a text as
// the QString and QDateTime readers do, the forms it hands on to them included.
TEST(XmlValues, TimesFromBytesReadAsTheTextReaderReadsThem) {
    const char* texts[] = {
        "2024-05-01T07:30:00Z",
        "2024-05-01T07:30:00.5Z",
        "2024-05-01T07:30:00.25Z",
        "2024-05-01T07:30:00.123Z",
        "2024-05-01T07:30:00.1234Z",
        "2024-05-01T07:30:00.9999Z",
        "2024-05-01T07:30:00.Z",
        " \t2024-05-01T07:30:00Z\r\n",
        // Offsets east and west, the widest there are, and one past them.
        "2024-05-01T07:30:00+02:00",
        "2024-05-01T07:30:00.250-01:30",
        "2024-05-01T07:30:00+14:00",
        "2024-05-01T07:30:00-12:00",
        "2024-05-01T07:30:00+15:00",
        "2024-05-01T07:30:00+02:60",
        "2024-05-01T07:30:00+0200",
        // Calendar edges: leap days, month ends, the epoch's either side, the first and last years.
        "2024-02-29T12:00:00Z",
        "2023-02-29T12:00:00Z",
        "2000-02-29T12:00:00Z",
        "1900-02-29T12:00:00Z",
        "2024-04-31T12:00:00Z",
        "2024-12-31T23:59:59Z",
        "2025-01-01T00:00:00Z",
        "1969-12-31T23:59:59.999Z",
        "1970-01-01T00:00:00Z",
        "0001-01-01T00:00:00Z",
        "9999-12-31T23:59:59Z",
        "0000-01-01T00:00:00Z",
        // Out of range and other forms.
        "2024-13-01T07:30:00Z",
        "2024-05-00T07:30:00Z",
        "2024-05-01T24:00:00Z",
        "2024-05-01T07:60:00Z",
        "2024-05-01T07:30:60Z",
        "2024-05-01T07:30Z",
        "2024-05-01 07:30:00Z",
        "2024-05-01T07:30:00",
        "2024-05-01T07:30:00.25",
        "2024-05-01t07:30:00",
        "2024-05-01",
        "2024-5-01T07:30:00Z",
        "yesterday",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto fromText = ReadXmlTime(QString::fromUtf8(text));
        const auto fromBytes = ReadXmlMSecs(QByteArrayView(text));
        ASSERT_EQ(fromBytes.has_value(), fromText.has_value());
        if (fromText) {
            EXPECT_EQ(*fromBytes, fromText->toMSecsSinceEpoch());
        }
    }
    EXPECT_EQ(ReadXmlMSecs("2024-05-01T07:30:00.5+02:00"), 1714541400500);
}

TEST(XmlValues, NumbersFromBytesReadAsTheTextReaderReadsThem) {
    const char* texts[] = {
        "47.1234567",
        "-8.0000001",
        " 8.5\n",
        "0",
        "-0",
        "+5.5",
        "+-1",
        "--1",
        "-3.",
        ".5",
        "1e3",
        "1.5E-7",
        "1e400",
        "1e-400",
        "nan",
        "inf",
        "-infinity",
        "0x10",
        "1,5",
        "1 5",
        "12abc",
        "",
        " ",
        "+",
        "\xC2\xA0"
        "8",        // a no-break space before the digit
        "\xD9\xA1", // an Arabic-Indic digit one
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadXmlNumber(QByteArrayView(text)), ReadXmlNumber(QString::fromUtf8(text)));
    }
    EXPECT_EQ(ReadXmlNumber(QByteArrayView("47.1234567")), 47.1234567);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileDocument.h"

#include "ByteText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

namespace {

using platform::ProfileDocument;
using platformtest::escaped;

// A byte literal that may hold NUL bytes.
template <std::size_t N> QByteArray B(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

std::string text(const std::optional<QString>& value) {
    return value ? "\"" + value->toStdString() + "\"" : std::string("(missing)");
}

TEST(ProfileDocument, ParseAndSerializeKeepEveryByte) {
    const QByteArray inputs[] = {
        B(""),
        B("\r\n\r\n"),
        B("[a]\r\nk=1"),
        B("[a]\nk=1\r\nj=2\n"),
        B("\xEF\xBB\xBF[a]\r\n"),
        B("[a]\r\nk=ab\0cd\r\n\0\0\r\n"),
        B("[a]\r\r\nk=1\r\r\n\x1A"),
        B("k=\xC3\x28\r\n[\xE9]\r\n"),
        B("\n\n\n"),
        B("\r"),
    };
    for (const QByteArray& input : inputs)
        EXPECT_EQ(escaped(ProfileDocument::parse(input).serialize()), escaped(input));
}

TEST(ProfileDocument, Reads) {
    struct Row {
        QByteArray file;
        const char* section;
        const char* key;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        // Names match without regard to case, Unicode letters included; both are trimmed.
        {B("[General Information]\r\nMain Time=26:58.38\r\n"), "general information", "MAIN TIME",
         "26:58.38"},
        {B("[\xC3\x9C"
           "ber]\r\n\xC3\x84=1\r\n"),
         "\xC3\xBC"
         "ber",
         "\xC3\xA4", "1"},
        {B("  [ a ]  \r\n\t k \t= \t v w \t\r\n"), " a ", "k ", "v w"},
        {B("[a] trailing text\r\nk=1\r\n"), "a", "k", "1"},
        // White space around values includes CR and ^Z.
        {B("[a]\r\nk=1\r\r\n"), "a", "k", "1"},
        {B("[a]\r\nk=1\x1A"), "a", "k", "1"},
        // One pair of double quotes around the whole value is removed.
        {B("[a]\r\nk=\"quoted\"\r\n"), "a", "k", "quoted"},
        {B("[a]\r\nk=  \"  spaced  \"  \r\n"), "a", "k", "  spaced  "},
        {B("[a]\r\nk=\"\r\n"), "a", "k", "\""},
        {B("[a]\r\nk=\"a\r\n"), "a", "k", "\"a"},
        {B("[a]\r\nk=\"\"\r\n"), "a", "k", ""},
        {B("[a]\r\nk=\"a\" \"b\"\r\n"), "a", "k", "a\" \"b"},
        {B("[a]\r\nk=\r\n"), "a", "k", ""},
        {B("[a]\r\nk=x=y\r\n"), "a", "k", "x=y"},
        {B("[a]\r\n=v\r\n"), "a", "", "v"},
        // Missing section or key.
        {B("[a]\r\nk=1\r\n"), "b", "k", std::nullopt},
        {B("[a]\r\nk=1\r\n"), "a", "j", std::nullopt},
        {B(""), "a", "k", std::nullopt},
        // Keys before any section, comments and garbage are no keys.
        {B("k=1\r\n[a]\r\n"), "a", "k", std::nullopt},
        {B("[a]\r\n;k=1\r\n"), "a", ";k", std::nullopt},
        {B("[a]\r\n  ; k=1\r\n"), "a", "k", std::nullopt},
        {B("[a]\r\ngarbage\r\nk=1\r\n"), "a", "garbage", std::nullopt},
        {B("[a]\r\ngarbage\r\nk=1\r\n"), "a", "k", "1"},
        // "[" without "]" is skipped: the keys after it stay in the section before.
        {B("[a]\r\n[broken\r\nk=1\r\n"), "a", "k", "1"},
        // The first matching key, in the first matching section only.
        {B("[a]\r\nk=1\r\nK=2\r\n[A]\r\nk=3\r\nj=4\r\n"), "a", "k", "1"},
        {B("[a]\r\nk=1\r\n[A]\r\nj=4\r\n"), "a", "j", std::nullopt},
        // A NUL ends a line's text.
        {B("[a]\r\nk=ab\0cd\r\n"), "a", "k", "ab"},
        {B("[a]\r\nk\0=1\r\n"), "a", "k", std::nullopt},
        {B("[a\0]\r\nk=1\r\n"), "a", "k", std::nullopt},
        {B("[a]\r\nk=\0\r\n"), "a", "k", ""},
        // Line ends: LF, CRLF, a lone CR, mixed; CRs before a CR LF are white space in the line.
        {B("[a]\nk=1\r\nj=2\n"), "a", "j", "2"},
        {B("[a]\rk=1\r\n"), "a", "k", "1"},
        {B("[a]\rx=1\ry=2"), "a", "x", "1"},
        {B("[a]\rx=1\ry=2"), "a", "y", "2"},
        {B("[a]\rx=1\r\ry=2\r"), "a", "y", "2"},
        {B("[a]\r\nx=1\r\r\r\ny=2"), "a", "x", "1"},
        {B("[a]\r\nx=1\r\r\r\ny=2"), "a", "y", "2"},
        // A BOM is not part of the first section name.
        {B("\xEF\xBB\xBF[a]\r\nk=1\r\n"), "a", "k", "1"},
        // Not UTF-8: Windows-1252, the bytes 0x80-0x9F included.
        {B("[a]\r\nk=Caf\xE9 \x80 \x93q\x94\r\n"), "a", "k",
         "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {B("[a]\r\nk=\xC3\x28\r\n"), "a", "k", "\xC3\x83("},
        {B("[a]\r\nk=\x81\x8D\r\n"), "a", "k", QString(QChar(0x81)) + QChar(0x8D)},
        // Overlong and surrogate forms are no UTF-8.
        {B("[a]\r\nk=\xC0\xAF\r\n"), "a", "k", "\xC3\x80\xC2\xAF"},
        {B("[a]\r\nk=\xED\xA0\x80\r\n"), "a", "k", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << escaped(row.file));
        const auto actual = ProfileDocument::parse(row.file).value(row.section, row.key);
        EXPECT_EQ(text(actual), text(row.expected));
    }
}

TEST(ProfileDocument, EncodingDetection) {
    EXPECT_TRUE(ProfileDocument::parse(B("[a]\r\nk=v\r\n")).isUtf8());
    EXPECT_TRUE(ProfileDocument::parse(B("\xEF\xBB\xBF[a]\r\nk=\xC3\xA9\r\n")).isUtf8());
    EXPECT_TRUE(ProfileDocument::parse(B("k=\xF0\x9F\x98\x80")).isUtf8());
    EXPECT_FALSE(ProfileDocument::parse(B("k=\xE9")).isUtf8());
    EXPECT_FALSE(ProfileDocument::parse(B("k=\xF0\x9F\x98")).isUtf8());     // cut short
    EXPECT_FALSE(ProfileDocument::parse(B("k=\xF4\x90\x80\x80")).isUtf8()); // past U+10FFFF
}

// One write on a file: the exact bytes that must come out, and the value that must read back.
struct WriteRow {
    const char* name;
    QByteArray input;
    const char* section;
    const char* key;
    QString value;
    QByteArray expected;
    QString readBack;
};

void PrintTo(const WriteRow& row, std::ostream* os) {
    *os << row.name;
}

class ProfileDocumentWrite : public ::testing::TestWithParam<WriteRow> {};

TEST_P(ProfileDocumentWrite, ChangesOnlyTheOneKey) {
    const WriteRow& row = GetParam();
    ProfileDocument doc = ProfileDocument::parse(row.input);
    ASSERT_TRUE(doc.setValue(row.section, row.key, row.value));
    const QByteArray output = doc.serialize();
    EXPECT_EQ(escaped(output), escaped(row.expected));
    EXPECT_EQ(text(doc.value(row.section, row.key)), text(row.readBack));
    EXPECT_EQ(text(ProfileDocument::parse(output).value(row.section, row.key)), text(row.readBack));
}

const QString LongX(10000, u'x');
const QString LongY(10000, u'y');

const WriteRow WriteRows[] = {
    {"CommentsAndBlankLines", B("; top\r\n[General]\r\n; note\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n"), "general",
     "a", "5", B("; top\r\n[General]\r\n; note\r\nA=5\r\n\r\n[Other]\r\nB=2\r\n"), "5"},
    {"OddSpacingKeepsKeySpelling", B("  [ General ]  \n  Main Time  =  26:58.38   \n"), "GENERAL",
     "main time", "1:00", B("  [ General ]  \n  Main Time  =1:00\n"), "1:00"},
    // The value follows the "=" as written: old blanks after it would change " 0" into "  0".
    {"ReplacedNumberTextKeepsItsOneBlank", B("[a]\r\nk= 0\r\n"), "a", "k", "-1", B("[a]\r\nk=-1\r\n"), "-1"},
    {"NumberTextReadsTrimmed", B("[a]\r\nk=1\r\n"), "a", "k", " 3", B("[a]\r\nk= 3\r\n"), "3"},
    {"MixedLineEndsUseTheDominant", B("[a]\r\nx=1\ny=2\r\n"), "a", "z", "3", B("[a]\r\nx=1\ny=2\r\nz=3\r\n"),
     "3"},
    {"DominantLf", B("[a]\nx=1\ny=2\r\n"), "b", "k", "v", B("[a]\nx=1\ny=2\r\n\n[b]\nk=v\n"), "v"},
    {"ReplaceKeepsLineEnd", B("[a]\r\nx=1\ny=2\r\n"), "a", "x", "9", B("[a]\r\nx=9\ny=2\r\n"), "9"},
    {"NoFinalNewlineAddKey", B("[a]\nx=1"), "a", "y", "2", B("[a]\nx=1\ny=2"), "2"},
    {"NoFinalNewlineAddSection", B("[a]\nx=1"), "b", "k", "v", B("[a]\nx=1\n\n[b]\nk=v"), "v"},
    {"NoFinalNewlineReplace", B("[a]\nx=1"), "a", "x", "22", B("[a]\nx=22"), "22"},
    {"AddAfterLastKeyBeforeBlanksAndComments", B("[a]\r\nx=1\r\n\r\n; about b\r\n[b]\r\ny=2\r\n"), "A", "n",
     "3", B("[a]\r\nx=1\r\nn=3\r\n\r\n; about b\r\n[b]\r\ny=2\r\n"), "3"},
    {"AddToSectionWithoutKeys", B("[a]\r\n\r\n[b]\r\n"), "a", "k", "1", B("[a]\r\nk=1\r\n\r\n[b]\r\n"), "1"},
    {"AddSectionAfterBlankLine", B("[a]\r\nk=1\r\n\r\n"), "b", "j", "2",
     B("[a]\r\nk=1\r\n\r\n[b]\r\nj=2\r\n"), "2"},
    {"NewFile", B(""), "General", "Main Dist", "10.0", B("[General]\r\nMain Dist=10.0\r\n"), "10.0"},
    {"DuplicatesFirstWins", B("[a]\r\nk=1\r\nk=2\r\n[A]\r\nk=3\r\n"), "a", "K", "9",
     B("[a]\r\nk=9\r\nk=2\r\n[A]\r\nk=3\r\n"), "9"},
    {"DuplicateSectionAddsToTheFirst", B("[a]\r\nk=1\r\n[A]\r\nj=3\r\n"), "a", "j", "4",
     B("[a]\r\nk=1\r\nj=4\r\n[A]\r\nj=3\r\n"), "4"},
    {"GarbageLinesKept", B("[a]\r\ngarbage line\r\n[broken\r\nk=1\r\n"), "a", "k", "2",
     B("[a]\r\ngarbage line\r\n[broken\r\nk=2\r\n"), "2"},
    {"KeysBeforeSectionsIgnored", B("k=1\r\n[a]\r\n"), "a", "k", "2", B("k=1\r\n[a]\r\nk=2\r\n"), "2"},
    {"BomKept", B("\xEF\xBB\xBF[a]\r\nk=1\r\n"), "a", "k", "\xC3\xA9", B("\xEF\xBB\xBF[a]\r\nk=\xC3\xA9\r\n"),
     "\xC3\xA9"},
    {"BomOnly", B("\xEF\xBB\xBF"), "a", "k", "v", B("\xEF\xBB\xBF[a]\r\nk=v\r\n"), "v"},
    {"Cp1252StaysCp1252", B("[a]\r\nname=Caf\xE9\r\nk=1\r\n"), "a", "k", "\xC3\xBC \xE2\x82\xAC",
     B("[a]\r\nname=Caf\xE9\r\nk=\xFC \x80\r\n"), "\xC3\xBC \xE2\x82\xAC"},
    {"Cp1252ConvertedOnceToUtf8", B("[a]\r\nname=Caf\xE9\r\nk=1\r\n"), "a", "k", "\xC5\x82",
     B("[a]\r\nname=Caf\xC3\xA9\r\nk=\xC5\x82\r\n"), "\xC5\x82"},
    // Found by fuzzing: the key was encoded in Windows-1252 before the value converted the file.
    {"Cp1252NamesEncodedAfterConversion", B("[a]\r\nk=\xE9\r\n"), "a", "\xC3\x8D", "\xC5\x82",
     B("[a]\r\nk=\xC3\xA9\r\n\xC3\x8D=\xC5\x82\r\n"), "\xC5\x82"},
    // Found by fuzzing: a U+FEFF at the start of a value was dropped on reading.
    {"ByteOrderMarkStartingAValue", B(""), "a", "k", QChar(0xFEFF) + QString("1"),
     B("[a]\r\nk=\xEF\xBB\xBF"
       "1\r\n"),
     QChar(0xFEFF) + QString("1")},
    {"Cp1252SectionNameConverts", B("[\xE9]\r\n"), "\xE2\x98\x83", "k", "v",
     B("[\xC3\xA9]\r\n\r\n[\xE2\x98\x83]\r\nk=v\r\n"), "v"},
    {"NulBytesKept", B("[a]\r\nk=ab\0cd\r\n\0\r\nj=1\r\n"), "a", "j", "2",
     B("[a]\r\nk=ab\0cd\r\n\0\r\nj=2\r\n"), "2"},
    {"NulLineReplacedWhole", B("[a]\r\nk=ab\0cd\r\n"), "a", "k", "x", B("[a]\r\nk=x\r\n"), "x"},
    {"LongValueKept", B("[a]\r\nk=") + LongX.toLatin1() + B("\r\nj=1\r\n"), "a", "j", "2",
     B("[a]\r\nk=") + LongX.toLatin1() + B("\r\nj=2\r\n"), "2"},
    {"LongValueWritten", B("[a]\r\nk=1\r\n"), "a", "k", LongY, B("[a]\r\nk=") + LongY.toLatin1() + B("\r\n"),
     LongY},
    {"InvalidUtf8Kept", B("[a]\r\nk=\xC3\x28\r\nj=\xFF\r\n"), "a", "j", "1",
     B("[a]\r\nk=\xC3\x28\r\nj=1\r\n"), "1"},
    {"CtrlZAtEnd", B("[a]\r\nk=1\r\n\x1A"), "a", "j", "2", B("[a]\r\nk=1\r\nj=2\r\n\x1A"), "2"},
    {"TrailingCrReplaced", B("[a]\r\nk=1\r\r\nj=2\r\n"), "a", "k", "3", B("[a]\r\nk=3\r\nj=2\r\n"), "3"},
    {"LoneCrLinesKeptAndAddedTo", B("[a]\rx=1\ry=2\r"), "a", "z", "3", B("[a]\rx=1\ry=2\rz=3\r"), "3"},
    {"LoneCrLineReplaced", B("[a]\rx=1\ry=2"), "a", "x", "9", B("[a]\rx=9\ry=2"), "9"},
    {"LoneCrLastLineGetsABlankLineOfItsOwn", B("[a]\r\nx=1\r\nk=2\r"), "b", "y", "3",
     B("[a]\r\nx=1\r\nk=2\r\r[b]\r\ny=3\r\n"), "3"},
    {"EmptyKeyName", B("[IniMods]\r\n"), "IniMods", "", "v", B("[IniMods]\r\n=v\r\n"), "v"},
    {"EmptyValue", B("[a]\r\nk=1\r\n"), "a", "k", "", B("[a]\r\nk=\r\n"), ""},
    {"NamesTrimmed", B(""), " a ", " k ", "v", B("[a]\r\nk=v\r\n"), "v"},
    // Safety: CR, LF and NUL in a value or name become blanks, so no line or key can be added.
    {"LineBreaksInValueBecomeBlanks", B("[a]\r\nk=1\r\n"), "a", "k", "1\r\n[evil]\r\nx=2",
     B("[a]\r\nk=1  [evil]  x=2\r\n"), "1  [evil]  x=2"},
    {"NulInValueBecomesBlank", B(""), "a", "k", QString::fromLatin1(B("a\0b")), B("[a]\r\nk=a b\r\n"), "a b"},
    {"LineBreakInSectionName", B(""), "a\nb", "k", "v", B("[a b]\r\nk=v\r\n"), "v"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ProfileDocumentWrite, ::testing::ValuesIn(WriteRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileDocument, RemovingTheLastKeyRemovesOrKeepsTheHeader) {
    using enum ProfileDocument::EmptySection;
    struct Row {
        QByteArray input;
        ProfileDocument::EmptySection emptySection;
        QByteArray expected;
        bool sectionLeft;
    };
    const Row rows[] = {
        {B("[a]\r\nk=1\r\n\r\n[b]\r\nj=2\r\n"), Remove, B("[b]\r\nj=2\r\n"), false},
        {B("[a]\r\nk=1\r\n\r\n[b]\r\nj=2\r\n"), Keep, B("[a]\r\n\r\n[b]\r\nj=2\r\n"), true},
        {B("[b]\r\nj=2\r\n\r\n[a]\r\nk=1\r\n"), Remove, B("[b]\r\nj=2\r\n"), false},
        {B("[b]\r\nj=2\r\n\r\n[a]\r\nk=1\r\n"), Keep, B("[b]\r\nj=2\r\n\r\n[a]\r\n"), true},
        {B("[a]\r\n; note\r\nk=1\r\n"), Remove, B("[a]\r\n; note\r\n"), true},
        {B("[a]\rk=1\rj=2\r"), Remove, B("[a]\rj=2\r"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(escaped(row.input));
        ProfileDocument doc = ProfileDocument::parse(row.input);
        ASSERT_TRUE(doc.removeKey("A", "K", row.emptySection));
        EXPECT_EQ(escaped(doc.serialize()), escaped(row.expected));
        EXPECT_FALSE(doc.value("a", "k"));
        EXPECT_EQ(doc.hasSection("a"), row.sectionLeft);
    }
}

// What an uninstall does to a file another tool wrote: a key or section added, then removed, and
// a value changed, then given its old text back, leave every byte as it was, whatever the file's
// line ends, its last line end and its blanks and quotes around values.
TEST(ProfileDocument, EditsUndoneLeaveTheBytesAsTheyWere) {
    struct Row {
        const char* name;
        QByteArray input;
        const char* section;
        const char* key;
    };
    const Row rows[] = {
        {"key added to a last line without line end", B("[a]\nx=1"), "a", "new"},
        {"key added to a header without line end", B("[a]"), "a", "new"},
        {"section added after a last line without line end", B("[a]\nx=1"), "b", "new"},
        {"section added after CR LF lines without final line end", B("[a]\r\nx=1"), "b", "new"},
        {"section added after lone CR lines without final line end", B("[a]\rx=1\ry=2"), "b", "new"},
        {"key added after a byte-order mark only", B("\xEF\xBB\xBF"), "a", "new"},
        {"blanks and quotes around a changed value", B("[a]\n  x  =  \"  1  \"  \n; c\n# d\n"), "a", "x"},
        {"blank after the equals sign, no final line end", B("[a]\r\nx = 1"), "a", "x"},
        {"changed value in the first of two sections of a name", B("[a]\nx = 1\n[A]\nx = 2\n"), "A", "X"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ProfileDocument original = ProfileDocument::parse(row.input);
        const std::optional<QString> before = original.valueText(row.section, row.key);
        const bool sectionBefore = original.hasSection(row.section);
        ProfileDocument doc = original;
        ASSERT_TRUE(doc.setValue(row.section, row.key, "changed"));
        if (before) {
            ASSERT_TRUE(doc.setValue(row.section, row.key, *before));
            EXPECT_EQ(text(doc.value(row.section, row.key)), text(original.value(row.section, row.key)));
            EXPECT_EQ(ProfileDocument::valueOfText(*before), *original.value(row.section, row.key));
        } else {
            ASSERT_TRUE(doc.removeKey(row.section, row.key,
                                      sectionBefore ? ProfileDocument::EmptySection::Keep
                                                    : ProfileDocument::EmptySection::Remove));
        }
        EXPECT_EQ(escaped(doc.serialize()), escaped(row.input));
    }
}

// The index finds every key of a large file, the first of each name in the first section of each
// name, without regard to case; and a write between them leaves the others where they were.
TEST(ProfileDocument, ManyKeysInManySections) {
    QByteArray input;
    for (int s = 0; s < 30; ++s) {
        input += "[S" + QByteArray::number(s % 20) + "]\r\n";
        for (int k = 0; k < 200; ++k)
            input += "Key" + QByteArray::number(k) + "=" + QByteArray::number(s * 1000 + k) + "\n";
    }
    ProfileDocument doc = ProfileDocument::parse(input);
    ASSERT_TRUE(doc.setValue("s3", "KEY7", "changed"));
    ASSERT_TRUE(doc.setValue("s3", "new", "added"));
    for (int s = 0; s < 20; ++s) {
        for (int k = 0; k < 200; k += 13) {
            const QString expected =
                s == 3 && k == 7 ? QStringLiteral("changed") : QString::number(s * 1000 + k);
            EXPECT_EQ(text(doc.value(QStringLiteral("s%1").arg(s), QStringLiteral("key%1").arg(k))),
                      text(expected));
        }
    }
    EXPECT_EQ(text(doc.value("S3", "New")), "\"added\"");
    EXPECT_FALSE(doc.value("s20", "key1"));
}

// A section's keys are indexed at its first read; every kind of edit after such reads must leave
// the document reading as its own bytes parsed anew, in the edited section and in those after it.
TEST(ProfileDocument, EditsAfterReadsReadAsTheBytesParsedAnew) {
    const QByteArray input =
        B("[a]\r\nk=1\r\nj=22\r\n; note\r\nm=3\r\n[b]\r\nk=4\r\nx=\xE9\r\n\r\n[A]\r\nn=5\r\n[c]\r\nq=6");
    struct Edit {
        const char* name;
        std::function<void(ProfileDocument&)> apply;
    };
    const Edit edits[] = {
        {"longer value", [](ProfileDocument& doc) { doc.setValue("a", "k", "a much longer value"); }},
        {"shorter value", [](ProfileDocument& doc) { doc.setValue("a", "j", ""); }},
        {"new key", [](ProfileDocument& doc) { doc.setValue("a", "new", "7"); }},
        {"new section", [](ProfileDocument& doc) { doc.setValue("d", "k", "8"); }},
        {"removed key", [](ProfileDocument& doc) { doc.removeKey("a", "j"); }},
        {"removed section", [](ProfileDocument& doc) { doc.removeKey("c", "q"); }},
        {"conversion to UTF-8",
         [](ProfileDocument& doc) {
             doc.setValue("c", "q", "\xC5\x82");
             doc.setValue("a", "m", "33");
         }},
    };
    const char* sections[] = {"a", "b", "c", "d"};
    const char* keys[] = {"k", "j", "m", "n", "q", "x", "new"};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ProfileDocument doc = ProfileDocument::parse(input);
        for (const char* section : sections) {
            for (const char* key : keys)
                doc.value(section, key);
        }
        edit.apply(doc);
        const ProfileDocument fresh = ProfileDocument::parse(doc.serialize());
        for (const char* section : sections) {
            EXPECT_EQ(doc.hasSection(section), fresh.hasSection(section)) << section;
            for (const char* key : keys)
                EXPECT_EQ(text(doc.value(section, key)), text(fresh.value(section, key)))
                    << section << "/" << key;
        }
    }
}

// Long runs of edits on one document, whose key indexes follow each edit, against the same edit
// on the bytes parsed anew: both must give the same bytes, and every read must be as a parse of
// them finds it.
TEST(ProfileDocument, ManyEditsMatchTheSameEditsOnTheBytesParsedAnew) {
    const QByteArray inputs[] = {
        // Duplicate keys (the first counts), a comment and a blank line inside a section.
        B("[a]\r\nk=1\r\nj=2\r\nK=3\r\nk=4\r\n; c\r\n\r\n[b]\r\nk=5\r\nk=6\r\n"),
        // No final line end, after a key and after a header.
        B("[a]\r\nk=1\r\n[b]\r\nj=2"),
        B("[a]"),
        // The same section twice: only the first is read, the second's keys never.
        B("[a]\nk=1\n[b]\nk=2\n[A]\nk=3\nj=4\n"),
        // Lone CR line ends, and CRs before an LF that join lines.
        B("[a]\rk=1\r\r[b]\rk=2\r"),
        B("[a]\r\nk=1\r\r\n\n[b]\r\nj=2\r\n"),
        // A header right after the last key, and one right after another header.
        B("[a]\r\nk=1\r\n[b]\r\n[c]\r\nk=2"),
        // Windows-1252, converted once a value needs it.
        B("[a]\r\nk=\xE9\r\n[b]\r\nj=1\r\n"),
        B("\xEF\xBB\xBF[a]\r\nk=1\r\n"),
    };
    const QString sections[] = {"a", "b", "c", "A"};
    QStringList keys = {"k", "K", "j", " k ", "x", "\xC3\xA9"};
    for (int i = 0; i < 12; ++i)
        keys.append(QStringLiteral("n%1").arg(i));
    const QString values[] = {"", "v", "a longer value", "\xC5\x82", "\"q\""};

    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(escaped(input));
        std::minstd_rand random(7);
        const auto pick = [&random](const auto& list) { return list[random() % std::size(list)]; };
        ProfileDocument doc = ProfileDocument::parse(input);
        for (int step = 0; step < 400; ++step) {
            // Reads build the indexes of the sections they look in, some of them.
            for (const QString& section : sections) {
                if (random() % 3 != 0)
                    doc.value(section, pick(keys));
            }
            const QString section = pick(sections);
            const QString key = pick(keys);
            const QString value = pick(values);
            const unsigned kind = random() % 5;
            const std::function<void(ProfileDocument&)> edit = [&](ProfileDocument& target) {
                if (kind < 3)
                    target.setValue(section, key, value);
                else
                    target.removeKey(section, key,
                                     kind == 3 ? ProfileDocument::EmptySection::Keep
                                               : ProfileDocument::EmptySection::Remove);
            };
            ProfileDocument anew = ProfileDocument::parse(doc.serialize());
            edit(doc);
            edit(anew);
            SCOPED_TRACE(::testing::Message() << "step " << step << ": " << kind << " " << section.toStdString()
                                              << "/" << key.toStdString());
            ASSERT_EQ(escaped(doc.serialize()), escaped(anew.serialize()));
            const ProfileDocument fresh = ProfileDocument::parse(doc.serialize());
            for (const QString& probeSection : sections) {
                ASSERT_EQ(doc.hasSection(probeSection), fresh.hasSection(probeSection));
                for (const QString& probeKey : keys)
                    ASSERT_EQ(text(doc.value(probeSection, probeKey)), text(fresh.value(probeSection, probeKey)))
                        << probeSection.toStdString() << "/" << probeKey.toStdString();
            }
        }
    }
}

TEST(ProfileDocument, InjectedLinesAreNoKeys) {
    ProfileDocument doc = ProfileDocument::parse(B("[a]\r\n"));
    doc.setValue("a", "k", "1\r\n[evil]\r\nx=2\nj=3");
    EXPECT_FALSE(doc.value("evil", "x"));
    EXPECT_FALSE(doc.value("a", "j"));
}

TEST(ProfileDocument, NamesThatCannotReadBackAreRefused) {
    struct Row {
        const char* section;
        const char* key;
    };
    const Row rows[] = {{"a]b", "k"}, {"a", "k=x"}, {"a", ";k"}, {"a", " [k"}};
    const QByteArray input = B("[a]\r\nk=1\r\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.section << " / " << row.key);
        EXPECT_FALSE(ProfileDocument::storageProblem(row.section, row.key).isEmpty());
        ProfileDocument doc = ProfileDocument::parse(input);
        EXPECT_FALSE(doc.setValue(row.section, row.key, "v"));
        EXPECT_EQ(escaped(doc.serialize()), escaped(input));
    }
    EXPECT_TRUE(ProfileDocument::storageProblem("[a", "k]").isEmpty());
}

// A Windows-1252 file whose only non-UTF-8 byte is replaced must not turn into a UTF-8 file
// that reads its other lines differently.
TEST(ProfileDocument, Cp1252FileThatWouldLookLikeUtf8IsConverted) {
    const QByteArray input = B("[a]\r\nother=\xC3\xA9\r\nk=\xE9\r\n");
    ProfileDocument doc = ProfileDocument::parse(input);
    ASSERT_FALSE(doc.isUtf8());
    const auto before = doc.value("a", "other");
    ASSERT_EQ(text(before), "\"\xC3\x83\xC2\xA9\"");
    doc.setValue("a", "k", "x");
    const ProfileDocument reread = ProfileDocument::parse(doc.serialize());
    EXPECT_EQ(text(reread.value("a", "other")), text(before));
    EXPECT_EQ(text(reread.value("a", "k")), "\"x\"");
    EXPECT_TRUE(reread.isUtf8());
}

TEST(ProfileDocument, Cp1252RoundTripsEveryByte) {
    QByteArray all = "[a]\r\nk=";
    for (int b = 0x80; b <= 0xFF; ++b)
        all.append(char(b));
    ProfileDocument doc = ProfileDocument::parse(all);
    ASSERT_FALSE(doc.isUtf8());
    const QString value = *doc.value("a", "k");
    doc.setValue("a", "k", value);
    EXPECT_FALSE(doc.isUtf8());
    EXPECT_EQ(escaped(doc.serialize()), escaped(all));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/script/ScriptConventions.h"
#include "installer/script/ScriptValues.h"

#include "support/FileEvents.h"
#include "support/TempDriveRoot.h"

#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace installer;

// Checks the script-reading rules at two levels. The plain tests pass text straight to free
// functions that split argument lists, match option masks, expand bracketed tokens and read
// numbers. The fixture tests write a real script file and go through ScriptConventions, which
// works on the script, the shared install state and a sink that receives over-long values. Tests
// change the state between calls and expect the next call to see it, whereas new file content is
// seen only after writeScript makes the script object again. show joins a field list into one
// text, so a mismatch prints the whole list.
QString show(const QStringList& fields) {
    return QLatin1Char('[') + fields.join(QStringLiteral("|")) + QLatin1Char(']');
}

// Keeps the reported values in order of arrival, so a test can check both how often a report came
// and which text it named.
class RecordingSink : public ValueLengthSink {
public:
    void valueTooLong(const QString& value) override { values.append(value); }
    QStringList values;
};

// A script copy on disk, read through the profile service as the installer reads it: once,
// when the script is made, so each script written makes a new one.
class ScriptFixture : public ::testing::Test {
protected:
    // Must stay above path, whose initialiser calls root.tempDir(): members are initialised in the
    // order they are declared.
    testsupport::TempDriveRoot root;
    QString path = root.tempDir() + QStringLiteral("/script.inf");
    InstallState state;
    RecordingSink sink;
    // Optional because the script can be made only once its file has been written, and has to be
    // made again for each new content.
    std::optional<InstallScript> script;
    // Built from *script, so it is declared after script and destroyed before it.
    std::optional<ScriptConventions> conventions;

    // Sets the continue flag first, since with it cleared the operations report failure. The empty
    // script at the end gives each test a working conventions object even if it writes no script
    // of its own.
    void SetUp() override {
        state.continueFlag.set();
        state.windowsDirectory = QStringLiteral("C:\\WINDOWS");
        state.systemDirectory = QStringLiteral("C:\\WINDOWS\\SYSTEM");
        state.sourceDirectory = QStringLiteral("A:\\");
        state.destinationDirectory = QStringLiteral("D:\\PROG");
        state.optionString = QString();
        writeScript({});
    }
    void writeScript(const QByteArray& bytes) {
        testsupport::writeAll(path, bytes);
        // The old conventions object was built from the script that emplace is about to destroy,
        // so it goes first and is rebuilt last. The file has to be written before emplace, because
        // the script reads it while being made.
        conventions.reset();
        script.emplace(path);
        conventions.emplace(*script, state, sink);
    }
};

struct SplitCase {
    // The number of fields asked for. The result has this many whatever the text holds: missing
    // ones are empty and surplus ones are dropped.
    int count;
    const char* value;
    QStringList fields;
    bool ok;
};

TEST(SplitArguments, ArgumentLists) {
    const QString a400(400, u'a');
    const QString b400(400, u'b');
    // One comma directly after "(" is skipped, so "(,X)" gives "X" first; in "(,,X)" the second
    // comma then ends an empty first field. A comma further in keeps its empty field, as in
    // "(A,,B)". The first ")" ends the list and an inner "(" is plain text, which is why
    // "(A,(B),C)" yields "A" and "(B". A list left open, or no list at all, still counts as ok.
    const SplitCase cases[] = {
        {2, "(,X)", {"X", ""}, true},
        {3, "(A,,B)", {"A", "", "B"}, true},
        {2, "(A,B,C)", {"A", "B"}, true},
        {1, "(A", {"A"}, true},
        {2, "no list here", {"", ""}, true},
        {2, "text before (A, B )", {"A", " B "}, true},
        {2, "{01}(A,B)", {"A", "B"}, true},
        {2, "()", {"", ""}, true},
        {3, "(A)after,B", {"A", "", ""}, true},
        {2, "(A,(B),C)", {"A", "(B"}, true},
        {1, "(,,X)", {""}, true},
        {7,
         "(1500,A:\\F.TXT,C:\\DIR,Desc,0,Disk 1,0)",
         {"1500", "A:\\F.TXT", "C:\\DIR", "Desc", "0", "Disk 1", "0"},
         true},
    };
    for (const SplitCase& c : cases) {
        const SplitResult result = splitArgumentList(c.count, QString::fromUtf8(c.value));
        EXPECT_EQ(show(result.fields), show(c.fields)) << c.count << " " << c.value;
        EXPECT_EQ(result.ok, c.ok) << c.value;
    }
}

TEST(SplitArguments, FieldLimitIs400Characters) {
    const QString a400(400, u'a');
    SplitResult exact = splitArgumentList(1, QLatin1Char('(') + a400 + QLatin1Char(')'));
    EXPECT_TRUE(exact.ok);
    // Exactly 400 characters come back whole, so the limit is inclusive.
    EXPECT_EQ(exact.fields[0], a400);

    // The 401st character fails; the fields filled so far keep what they hold.
    SplitResult over = splitArgumentList(3, QStringLiteral("(A,") + a400 + QStringLiteral("a,C)"));
    EXPECT_FALSE(over.ok);
    ASSERT_EQ(over.fields.size(), 3);
    EXPECT_EQ(over.fields[0], QStringLiteral("A"));
    EXPECT_EQ(over.fields[1], a400);
    // The split stops at the character that does not fit, so "C" is not reached, yet its field is
    // there and empty.
    EXPECT_EQ(over.fields[2], QString());
}

// A value passes when some position holds "1" in both the mask and the option string. For
// "(a){011}" with "010" that is the second position; "{101}" with "010" has no such position and
// fails. A value with no mask, or with an empty one, passes.
struct MaskCase {
    const char* value;
    const char* options;
    bool passes;
};

TEST(OptionMaskPasses, Masks) {
    const MaskCase cases[] = {
        {"(a){011}", "010", true},
        {"(a){101}", "010", false},
        {"(a){}", "010", true},
        {"(a)", "010", true},
        {"(a){000}", "", true},
        {"{0}(a)", "1", false},
        {"(C:\\X.INI,Sec,Key,{0 value)", "1", false}, // a "{" inside the list is the mask
        {"{1", "1", true},                            // the mask ends with the value
        {"{01}", "1", false},                         // the option string ends first
        {"{x1}", "01", true},
        {"{1}1", "01", false},  // "}" ends the mask
        {"{0}{1}", "1", false}, // only the first "{" counts
        {"{11111111111111111111}", "00000000000000000001", true},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(optionMaskSelects(QString::fromUtf8(c.value), QString::fromUtf8(c.options)), c.passes)
            << c.value << " with " << c.options;
}

TEST(OptionMaskPasses, ComparesAtMost400Positions) {
    // The only "1" among the options is the 401st character. The mask has a "1" there too, but
    // that position is not compared, so nothing matches; with 399 zeros the "1" is the 400th and
    // still counts.
    const QString options = QString(400, u'0') + QLatin1Char('1');
    const QString mask = QLatin1Char('{') + QString(401, u'1') + QLatin1Char('}');
    EXPECT_FALSE(optionMaskSelects(mask, options));
    EXPECT_TRUE(optionMaskSelects(mask, QString(399, u'0') + QLatin1Char('1')));
}

struct TokenCase {
    const char* value;
    const char* expanded;
};

TEST(ExpandTokens, Tokens) {
    // The initialiser is positional: the values stand for [w], [s], [r], [t] and [o] in that
    // order. Reordering the members of TokenValues would swap them here without a compile error.
    const TokenValues tokens{QStringLiteral("C:\\WINDOWS"), QStringLiteral("C:\\WINDOWS\\SYSTEM"),
                             QStringLiteral("A:\\"), QStringLiteral("D:\\PROG"), QStringLiteral("0101")};
    // A token is exactly one character between brackets, in either case. An unknown one vanishes,
    // so "a[x]b" becomes "ab", while "[ab]" and an unclosed "[a" stay as text. In "[[w]]" the
    // first "[" starts no token and is kept, then [w] is replaced. In "[]]" the middle "]" is
    // itself the unknown character, so nothing is left. [d] gives the drive of the Windows
    // directory.
    const TokenCase cases[] = {
        {"[t]\\FILE", "D:\\PROG\\FILE"},
        {"[T]\\FILE", "D:\\PROG\\FILE"},
        {"a[x]b", "ab"},
        {"[ab]", "[ab]"},
        {"abc[", "abc["},
        {"[a", "[a"},
        {"[d]|[D]", "C:|C:"},
        {"one[N]two", "one\ntwo"},
        {"a[q]b", "a\tb"},
        {"[o]", "0101"},
        {"[r]install.inf", "A:\\install.inf"},
        {"[s]", "C:\\WINDOWS\\SYSTEM"},
        {"[w]\\WIN.INI", "C:\\WINDOWS\\WIN.INI"},
        {"[[w]]", "[C:\\WINDOWS]"},
        {"[]]", ""},
        {"", ""},
    };
    for (const TokenCase& c : cases) {
        const std::optional<QString> result = expandTokenText(QString::fromUtf8(c.value), tokens);
        ASSERT_TRUE(result.has_value()) << c.value;
        EXPECT_EQ(*result, QString::fromUtf8(c.expanded)) << c.value;
    }
}

TEST(ExpandTokens, SubstitutedTextIsNotScannedAgain) {
    TokenValues tokens;
    // The inserted text looks like a token itself. A second pass over the result would turn it
    // into C:\WINDOWS.
    tokens.destinationDirectory = QStringLiteral("[W]");
    tokens.windowsDirectory = QStringLiteral("C:\\WINDOWS");
    EXPECT_EQ(expandTokenText(u"[t]", tokens).value_or(QString()), QStringLiteral("[W]"));
}

TEST_F(ScriptFixture, ExpansionLimitIs400Characters) {
    // "C:\WINDOWS" is 10 characters: 390 + 10 = 400 fits, one more does not.
    QString fits = QString(390, u'a') + QStringLiteral("[w]");
    EXPECT_TRUE(conventions->ExpandTokens(fits));
    EXPECT_EQ(fits.size(), 400);
    EXPECT_TRUE(sink.values.isEmpty());

    const QString tooLong = QString(391, u'a') + QStringLiteral("[w]");
    QString value = tooLong;
    // 391 + 10 = 401 characters. On failure the value is left exactly as it was passed in, not
    // half expanded, and the sink gets that same unexpanded text.
    EXPECT_FALSE(conventions->ExpandTokens(value));
    EXPECT_EQ(value, tooLong);
    ASSERT_EQ(sink.values.size(), 1);
    EXPECT_EQ(sink.values[0], tooLong);
    // Reporting is all it does: clearing the flag is the caller's business.
    EXPECT_TRUE(state.continueFlag.isSet());
}

TEST_F(ScriptFixture, OverLongSplitNamesTheWholeValue) {
    const QString value = QStringLiteral("(") + QString(401, u'z') + QStringLiteral(")");
    QStringList fields;
    EXPECT_FALSE(conventions->SplitArguments(2, value, fields));
    // The list has the requested size even after a failure, so a caller can index it without
    // checking first.
    EXPECT_EQ(fields.size(), 2);
    ASSERT_EQ(sink.values.size(), 1);
    // The report carries the value with its parentheses, not just the field that overflowed.
    EXPECT_EQ(sink.values[0], value);
}

TEST_F(ScriptFixture, ClearedFlagFailsEveryOperation) {
    writeScript("[FileCopy]\r\n1=(10,A:\\X,C:\\Y)\r\n");
    state.continueFlag.clear();
    // The section does hold an entry 1, so the 0 comes from the cleared flag and not from an empty
    // list.
    EXPECT_EQ(conventions->CountEntries(QStringLiteral("FileCopy")), 0);
    // "(a)" has no mask and would pass with the flag set.
    EXPECT_FALSE(conventions->OptionMaskPasses(QStringLiteral("(a)")));
    // Expansion and split still do their work (start-up relies on it) but report failure.
    QString value = QStringLiteral("[t]");
    EXPECT_FALSE(conventions->ExpandTokens(value));
    EXPECT_EQ(value, QStringLiteral("D:\\PROG"));
    QStringList fields;
    EXPECT_FALSE(conventions->SplitArguments(1, QStringLiteral("(A)"), fields));
    EXPECT_EQ(fields, QStringList{QStringLiteral("A")});
}

struct CountCase {
    const char* script;
    const char* options;
    int count;
};

TEST_F(ScriptFixture, CountEntries) {
    // Counting looks up keys 1, 2, 3 and so on, and stops at the first one that is missing or
    // empty. An entry whose mask fails is left out without ending the list: with options "10",
    // entry 1 passes, entry 2 with {01} does not, and entry 3 has no mask, which makes 2. A
    // repeated key counts once.
    const CountCase cases[] = {
        {"[FileCopy]\r\n1=(a)\r\n2=(b)\r\n4=(d)\r\n", "", 2}, // a gap ends the list
        {"[filecopy]\r\nKEY=x\r\n1=(a)\r\n2=(b)\r\n3=(c)\r\n", "", 3},
        {"[FileCopy]\r\n1=(a){10}\r\n2=(b){01}\r\n3=(c)\r\n", "10", 2},
        {"[FileCopy]\r\n1=(a){10}\r\n2=(b){01}\r\n3=(c){}\r\n", "01", 2},
        {"[FileCopy]\r\n01=(a)\r\n", "", 0}, // keys are written without leading zeros
        {"[Other]\r\n1=(a)\r\n", "", 0},     // a missing section has no entries
        {"[FileCopy]\r\n1=\r\n2=(b)\r\n", "", 0},
        {"[FileCopy]\r\n1=(a)\r\n1=(dup)\r\n2=(b)\r\n", "", 2},
    };
    for (const CountCase& c : cases) {
        writeScript(c.script);
        // Set after writeScript has built the conventions object, so this also relies on the
        // option string being read from the state at each call.
        state.optionString = QString::fromUtf8(c.options);
        EXPECT_EQ(conventions->CountEntries(QStringLiteral("FileCopy")), c.count) << c.script;
    }
}

// The copy is read once, when the script is made: a count of 2,000 entries opens it no more.
TEST_F(ScriptFixture, EveryKeyComesFromOneReadOfTheCopy) {
    QByteArray bytes = "[FileCopy]\r\n";
    for (int i = 1; i <= 2000; ++i)
        bytes += QByteArray::number(i) + "=(10,A:\\X" + QByteArray::number(i) + ",C:\\Y){1}\r\n";
    // Made after SetUp has written its empty script, so those opens are not counted, and before
    // writeScript, so that its opens are.
    testsupport::FileEvents events(root.tempDir());
    writeScript(bytes);
    EXPECT_EQ(events.opens(QStringLiteral("script.inf")), 2); // the test's write and the one read
    state.optionString = QStringLiteral("1");
    EXPECT_EQ(conventions->CountEntries(QStringLiteral("FileCopy")), 2000);
    EXPECT_EQ(script->readString(QStringLiteral("FileCopy"), QStringLiteral("2000")),
              QStringLiteral("(10,A:\\X2000,C:\\Y){1}"));
    // Each call to opens covers the time since the previous one: the two opens above are already
    // taken, and neither the count nor the single read may add another.
    EXPECT_EQ(events.opens(QStringLiteral("script.inf")), 0);
}

TEST_F(ScriptFixture, ValuesAreCutToTheirBuffers) {
    writeScript("[MainWindow]\r\nWindowText=" + QByteArray(10000, 'x') + "\r\nWindowTitleText=" +
                QByteArray(100, 't') + "\r\n[FileCopy]\r\nMinOptions={" + QByteArray(40, '1') + "}\r\n");
    // Without a size argument a read is cut at 399 characters. The other reads pass a size of
    // their own and keep 64 of 100 and 20 of 42 characters. The lower-case names show that
    // sections and keys match in any case.
    EXPECT_EQ(script->readString("mainwindow", "windowtext").size(), 399);
    EXPECT_EQ(script->readString("MainWindow", "WindowTitleText", "Install", TitleBufferSize).size(), 64);
    EXPECT_EQ(script->readString("FileCopy", "MinOptions", "", MinOptionsBufferSize).size(), 20);
    EXPECT_EQ(script->readString("MainWindow", "Missing", "Install"), QStringLiteral("Install"));
}

TEST_F(ScriptFixture, GarbageScriptsReadAsMissingKeys) {
    const QByteArray garbage[] = {
        QByteArray("\x00\xff\xfe[FileCopy\x00]\r\n1=\xc3\x28\xa0\xa1\r\n\x1a", 22),
        QByteArray(5000, '\xff'),
        QByteArray("[FileCopy]\r\n1=(\xe9t\xe9,A:\\\xff,C:\\)\r\n"),
        QByteArray("[[[[\r\n===\r\n]]]]=\r\n"),
    };
    for (const QByteArray& bytes : garbage) {
        writeScript(bytes);
        const int count = conventions->CountEntries(QStringLiteral("FileCopy"));
        // The count itself is left open for such input; what matters is that the calls return and
        // that the split still delivers seven fields.
        EXPECT_GE(count, 0);
        QString value = script->readString(QStringLiteral("FileCopy"), QStringLiteral("1"));
        conventions->ExpandTokens(value);
        QStringList fields;
        conventions->SplitArguments(7, value, fields);
        EXPECT_EQ(fields.size(), 7);
        // None of the inputs has a [Basic] section, so the default comes back.
        EXPECT_EQ(script->readInt(QStringLiteral("Basic"), QStringLiteral("DebugMode"), 0), 0);
    }
}

// The copy list keeps each entry's expansion: a token value changed after a look must show at
// the next one, whichever token it is.
TEST_F(ScriptFixture, CopyListFollowsEveryTokenValue) {
    // Each field holds one token, so a stale expansion can be traced to the value that was missed.
    // The last puts a token in upper case between other letters.
    writeScript("[FileCopy]\r\n1=([r],[t],[d],[w],[s],[o],x[T]y)\r\n");
    state.optionString = QStringLiteral("1");
    struct Change {
        // A pointer to the state member to change, so that one loop can cover them all.
        QString InstallState::*member;
        const char* value;
        int field;
        const char* expected;
    };
    const Change changes[] = {
        {&InstallState::sourceDirectory, "B:\\DISK2", 0, "B:\\DISK2"},
        {&InstallState::destinationDirectory, "E:\\APP", 1, "E:\\APP"},
        {&InstallState::destinationDirectory, "F:\\APP", 6, "xF:\\APPy"},
        {&InstallState::windowsDirectory, "G:\\WIN", 2, "G:"},
        {&InstallState::windowsDirectory, "H:\\WIN", 3, "H:\\WIN"},
        {&InstallState::systemDirectory, "H:\\WIN\\SYS", 4, "H:\\WIN\\SYS"},
        {&InstallState::optionString, "01", 5, "01"},
    };
    for (const Change& c : changes) {
        // This look makes the list store an expansion with the old value. Without it the next look
        // would have nothing stale to return and the test would prove nothing.
        ASSERT_NE(conventions->copyListEntry(1), nullptr);
        state.*c.member = QString::fromUtf8(c.value);
        const CopyListEntry* entry = conventions->copyListEntry(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->field(c.field), QString::fromUtf8(c.expected)) << c.value;
        // Expanding the raw value afresh checks the whole stored text, not only the one field
        // named in the table.
        QString expanded = entry->value;
        conventions->ExpandTokens(expanded);
        EXPECT_EQ(entry->expanded, expanded) << c.value;
    }
    EXPECT_TRUE(sink.values.isEmpty());
}

// As ExpandTokens reports an over-long expansion each time it is asked, so does every look at
// the entry; the fields then come from the value as it stands.
TEST_F(ScriptFixture, CopyListReportsAnOverLongExpansionAtEveryLook) {
    // 380 + 10 ("C:\WINDOWS") + 11 = 401 characters expanded.
    const QByteArray value = "(A:\\X,C:\\Y," + QByteArray(380, 'a') + "[w])";
    writeScript("[FileCopy]\r\n1=" + value + "\r\n");
    for (int look = 1; look <= 2; ++look) {
        const CopyListEntry* entry = conventions->copyListEntry(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->expandedOk);
        EXPECT_EQ(entry->expanded, QString::fromUtf8(value));
        EXPECT_EQ(entry->field(1), QStringLiteral("C:\\Y"));
        // One report per look: the second look must add its own, even though the entry has not
        // changed.
        EXPECT_EQ(sink.values.size(), look);
        // value() returns an empty string when the index is out of range, so a missing report
        // fails the comparison instead of reading past the end of the list.
        EXPECT_EQ(sink.values.value(look - 1), QString::fromUtf8(value));
    }
    // A shorter Windows directory makes it fit: no report from then on.
    state.windowsDirectory = QStringLiteral("C:\\W");
    // "C:\W" is 4 characters, which brings the expansion to 396, within the limit. The entry is
    // asked for again, as the state is compared at each look.
    const CopyListEntry* entry = conventions->copyListEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->expandedOk);
    EXPECT_EQ(entry->field(2), QString(380, u'a') + QStringLiteral("C:\\W"));
    EXPECT_EQ(sink.values.size(), 2);
}

TEST_F(ScriptFixture, CopyListEndsAtTheFirstEmptyValue) {
    writeScript("[FileCopy]\r\n1=(1,A:\\X,C:\\Y)\r\n2=(2)\r\n3=\r\n4=(4,A:\\Z,C:\\Y)\r\n");
    // Indexed by entry number. Numbering starts at 1, so 0 has no entry; 3 is empty and ends the
    // list, which hides 4 although it has a value.
    const bool present[] = {false, true, true, false, false};
    for (int number = 0; number < 5; ++number)
        EXPECT_EQ(conventions->copyListEntry(number) != nullptr, present[number]) << number;
    EXPECT_EQ(conventions->copyListEntry(2)->field(0), QStringLiteral("2"));
    // A field beyond those the value supplies reads as empty.
    EXPECT_TRUE(conventions->copyListEntry(2)->field(1).isEmpty());
}

struct NumberCase {
    const char* text;
    qint32 value;
};

TEST(DecimalNumber, ReadsLikeTheOldRuntime) {
    // Leading blanks and tabs are skipped, one sign is accepted, and reading stops at the first
    // character that is not a digit, so "1 2" gives 1. Text without leading digits gives 0.
    // Numbers out of range are held at the ends of qint32; the lowest is written as a subtraction
    // because 2147483648 does not fit an int before the minus is applied.
    const NumberCase cases[] = {
        {"1500", 1500},
        {"  42abc", 42},
        {"-7", -7},
        {"+8", 8},
        {"", 0},
        {"abc", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"\t 12", 12},
        {"1 2", 1},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(decimalNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

} // namespace

/*
 * Tests reading and writing of settings files by the rules of the Windows profile functions: names
 * match in any case, absent entries give the caller's default, and a write touches one entry and
 * leaves the other bytes alone. The tests place raw bytes in a temporary configuration folder,
 * call the functions and compare the result or the bytes of the file. Tables of cases run against
 * one sample file, so a change to the sample can alter what several tests expect.
 */
#include "platform/profile.h"
#include "temp_config.h"
#include <QDir>
#include <QFile>
#include <climits>
#include <gtest/gtest.h>

using namespace profile;
using testsupport::mode_of;
using testsupport::TempConfig;

namespace {

// The settings file as a Windows program leaves it: CRLF lines, a comment, sections with
// spaces, keys in mixed case, blanks around values.
const QByteArray windows_file = "; Notavo workstation settings\r\n"
                                "[User Info]\r\n"
                                "Remember=true\r\n"
                                "UserName = JOHN SMITH \r\n"
                                "password=\"  quoted  \"\r\n"
                                "firsttime=False\r\n"
                                "\r\n"
                                "[Size Info]\r\n"
                                "Height=6510\r\n"
                                "Width=  -25\r\n"
                                "Left=abc\r\n"
                                "Top=12px\r\n"
                                "Empty=\r\n"
                                "Plus=+7\r\n"
                                "Huge=99999999999\r\n"
                                "HugeNegative=-99999999999\r\n"
                                "Sign=-\r\n"
                                "Quoted=\"15\"\r\n"
                                "NoValueLine\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "Height=1\r\n";

// put and contents reach the file directly, not through the functions under test, so a mistake in
// reading cannot hide one in writing.
class ProfileFile : public ::testing::Test {
  protected:
    QString ini() const { return config.folder() + "/notavo.ini"; }

    // Makes the folder first, since a new TempConfig has none. The file is replaced as a whole. A
    // failed ASSERT here leaves only this helper; the test calling it goes on.
    void put(const QByteArray& bytes) const {
        QDir().mkpath(config.folder());
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // ASSERT macros need a void function, so a file that cannot be opened is returned as empty
    // bytes.
    QByteArray contents() const {
        QFile f(ini());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    TempConfig config;
};

} // namespace

TEST_F(ProfileFile, SettingsFolderIsUnderTheConfigurationFolder) {
    EXPECT_EQ(settings_folder(), config.home() + "/notavo");
    EXPECT_EQ(file_path("notavo.ini"), config.home() + "/notavo/notavo.ini");
    // A bare file name is put in lower case, which makes both spellings one file.
    EXPECT_EQ(file_path("notavo.INI"), file_path("notavo.ini"));
    // A name with a slash comes back unchanged, case included, even if it is relative as in the
    // next line.
    EXPECT_EQ(file_path("/some/where/Mixed.INI"), "/some/where/Mixed.INI");
    EXPECT_EQ(file_path("sub/Mixed.ini"), "sub/Mixed.ini");
}

// An expected "<default>" means the entry must count as absent, which differs from an entry
// present with an empty value.
struct StringRead {
    const char* section;
    const char* key;
    const char* expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a case would be printed as the raw bytes of its pointers.
void PrintTo(const StringRead& r, std::ostream* os) {
    *os << "[" << r.section << "] " << r.key << " -> \"" << r.expected << "\"";
}

class ProfileStringRead : public ProfileFile, public ::testing::WithParamInterface<StringRead> {};

TEST_P(ProfileStringRead, ReadsAsWindowsDoes) {
    put(windows_file);
    const StringRead& r = GetParam();
    EXPECT_EQ(GetPrivateProfileString(r.section, r.key, "<default>", "notavo.INI"), r.expected);
}

// Blanks around a value go, so " JOHN SMITH " reads as "JOHN SMITH", while quotes are removed and
// the blanks inside them stay. "Empty=" is present and gives "", but NoValueLine has no equals
// sign and counts as absent. Height is not found through User Info, though other sections have it,
// and "UserInfo" is not "User Info": blanks inside a name matter.
INSTANTIATE_TEST_SUITE_P(Reads, ProfileStringRead,
                         ::testing::Values(StringRead{"User Info", "remember", "true"},
                                           StringRead{"user info", "REMEMBER", "true"},
                                           StringRead{"USER INFO", "username", "JOHN SMITH"},
                                           StringRead{"User Info", "password", "  quoted  "},
                                           StringRead{"Size Info", "Height", "6510"},
                                           StringRead{"Size Info", "Empty", ""},
                                           StringRead{"Size Info", "NoValueLine", "<default>"},
                                           StringRead{"User Info", "Height", "<default>"},
                                           StringRead{"User Info", "missing", "<default>"},
                                           StringRead{"No Such Section", "remember", "<default>"},
                                           StringRead{"Other", "Height", "1"},
                                           StringRead{"UserInfo", "remember", "<default>"}));

struct IntRead {
    const char* key;
    int expected;
};

void PrintTo(const IntRead& r, std::ostream* os) {
    *os << r.key << " -> " << r.expected;
}

class ProfileIntRead : public ProfileFile, public ::testing::WithParamInterface<IntRead> {};

TEST_P(ProfileIntRead, ReadsTheNumberTheValueBeginsWith) {
    put(windows_file);
    const IntRead& r = GetParam();
    // The default -1234 is no number the sample holds, so a result of -1234 shows that the default
    // was used.
    EXPECT_EQ(GetPrivateProfileInt("size info", r.key, -1234, "notavo.ini"), r.expected);
}

// Reading stops at the first character that is not part of a number: "12px" gives 12, "abc" and a
// lone "-" give 0. An empty value gives the default instead of 0. Numbers outside the range of int
// stop at INT_MAX or INT_MIN rather than wrapping, and quotes are removed first, so "15" in quotes
// is 15.
INSTANTIATE_TEST_SUITE_P(Reads, ProfileIntRead,
                         ::testing::Values(IntRead{"height", 6510}, IntRead{"Width", -25},
                                           IntRead{"Left", 0}, IntRead{"Top", 12},
                                           IntRead{"Empty", -1234}, IntRead{"Missing", -1234},
                                           IntRead{"Plus", 7}, IntRead{"Huge", INT_MAX},
                                           IntRead{"HugeNegative", INT_MIN}, IntRead{"Sign", 0},
                                           IntRead{"Quoted", 15}));

TEST_F(ProfileFile, MissingFileReadsAsTheDefault) {
    EXPECT_EQ(GetPrivateProfileString("User Info", "remember", "", "notavo.ini"), "");
    EXPECT_EQ(GetPrivateProfileString("User Info", "remember", "dflt", "notavo.ini"), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("Size Info", "Height", 0, "notavo.INI"), 0);
    EXPECT_EQ(GetPrivateProfileInt("Size Info", "Height", 77, "notavo.INI"), 77);
    EXPECT_FALSE(QFile::exists(ini())) << "reading never creates the file";
}

TEST_F(ProfileFile, AValueReadsAsAtMost254Characters) {
    const QString long_value(300, u'x');
    // 254 a's and 46 b's make 300 characters. A read that returns only a's shows that the end is
    // cut and exactly where.
    const QString marked = QString(254, u'a') + QString(46, u'b');
    ASSERT_TRUE(WritePrivateProfileString("User Info", "username", long_value, "notavo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("User Info", "marked", marked, "notavo.ini"));
    EXPECT_EQ(GetPrivateProfileString("User Info", "username", "", "notavo.ini"),
              QString(254, u'x'));
    EXPECT_EQ(GetPrivateProfileString("User Info", "marked", "", "notavo.ini"), QString(254, u'a'));
    EXPECT_TRUE(contents().contains(marked.toUtf8())) << "the file keeps the whole value";
}

TEST_F(ProfileFile, NamesDifferingInCaseAreOneFile) {
    ASSERT_TRUE(WritePrivateProfileString("Size Info", "Height", "7000", "notavo.ini"));
    EXPECT_EQ(GetPrivateProfileInt("Size Info", "Height", 0, "notavo.INI"), 7000);
    ASSERT_TRUE(WritePrivateProfileString("Size Info", "Height", "7100", "NOTAVO.INI"));
    EXPECT_EQ(GetPrivateProfileInt("Size Info", "Height", 0, "notavo.ini"), 7100);
    // Where file names are case-sensitive, a second spelling would leave a second file here.
    EXPECT_EQ(QDir(config.folder()).entryList(QDir::Files), QStringList{"notavo.ini"});
}

TEST_F(ProfileFile, WritingANewFileMakesAPrivateFolder) {
    // The folder must be absent, so that its mode below is the one the write gave it.
    ASSERT_FALSE(QFile::exists(config.folder()));
    ASSERT_TRUE(WritePrivateProfileString("User Info", "firsttime", "True", "notavo.ini"));
    // A new file gets plain LF line ends and no blank line before its first section.
    EXPECT_EQ(contents(), "[User Info]\nfirsttime=True\n");
    EXPECT_EQ(mode_of(config.folder()), 0700);
}

TEST_F(ProfileFile, ReplacingAValueKeepsEveryOtherLine) {
    put(windows_file);
    ASSERT_TRUE(WritePrivateProfileString("size info", "HEIGHT", "7200", "notavo.ini"));
    QByteArray expected = windows_file;
    // The first "Height" of Size Info changes, keeping its spelling; Other's stays.
    expected.replace("Height=6510\r\n", "Height=7200\r\n");
    // Compares the whole file, so the CRLF ends, the comment and the line without an equals sign
    // must survive as well.
    EXPECT_EQ(contents(), expected);
}

TEST_F(ProfileFile, ReplacingAValueWithBlanksAroundTheKey) {
    put(windows_file);
    ASSERT_TRUE(WritePrivateProfileString("User Info", "username", "ANN", "notavo.ini"));
    QByteArray expected = windows_file;
    // The line is written anew without the blanks around the equals sign, but the key keeps the
    // file's spelling, not the caller's.
    expected.replace("UserName = JOHN SMITH \r\n", "UserName=ANN\r\n");
    EXPECT_EQ(contents(), expected);
    EXPECT_EQ(GetPrivateProfileString("User Info", "USERNAME", "", "notavo.ini"), "ANN");
}

TEST_F(ProfileFile, ANewKeyGoesAtTheEndOfItsSection) {
    put(windows_file);
    ASSERT_TRUE(WritePrivateProfileString("User Info", "extra", "1", "notavo.ini"));
    QByteArray expected = windows_file;
    // The key goes after the last entry and before the blank line that parts the sections. It
    // takes the CRLF end the file uses.
    expected.replace("firsttime=False\r\n", "firsttime=False\r\nextra=1\r\n");
    EXPECT_EQ(contents(), expected);
}

TEST_F(ProfileFile, ANewSectionGoesAtTheEndOfTheFile) {
    put(windows_file);
    ASSERT_TRUE(WritePrivateProfileString("New Part", "Key", "v a l", "notavo.ini"));
    // A blank line is put before the new section, again with CRLF as in the rest of the file.
    EXPECT_EQ(contents(), windows_file + "\r\n[New Part]\r\nKey=v a l\r\n");
    EXPECT_EQ(GetPrivateProfileString("new part", "key", "", "notavo.ini"), "v a l");
}

TEST_F(ProfileFile, ALastLineWithoutLineEndIsEndedBeforeAdding) {
    // Without an added line end the new key would run into the old value, as "name=ax=1". This
    // file uses LF, so both additions do too.
    put("[User Info]\nname=a");
    ASSERT_TRUE(WritePrivateProfileString("User Info", "x", "1", "notavo.ini"));
    EXPECT_EQ(contents(), "[User Info]\nname=a\nx=1\n");
    ASSERT_TRUE(WritePrivateProfileString("Size Info", "Top", "5", "notavo.ini"));
    EXPECT_EQ(contents(), "[User Info]\nname=a\nx=1\n\n[Size Info]\nTop=5\n");
}

// Reading and writing have to choose the same section, or a value just written would not be read
// back.
TEST_F(ProfileFile, TheFirstOfTwoLikeNamedSectionsCounts) {
    put("[User Info]\nname=a\n[user info]\nname=b\n");
    EXPECT_EQ(GetPrivateProfileString("User Info", "name", "", "notavo.ini"), "a");
    ASSERT_TRUE(WritePrivateProfileString("User Info", "name", "c", "notavo.ini"));
    EXPECT_EQ(contents(), "[User Info]\nname=c\n[user info]\nname=b\n");
}

TEST_F(ProfileFile, BytesThatAreNotUtf8SurviveAWrite) {
    // The byte FC alone is not valid UTF-8, so the read takes it as Latin-1. The write changes
    // another section and must keep that byte, not turn it into the two bytes of UTF-8.
    const QByteArray latin1 = "[Other]\nname=M\xfcller\n[User Info]\nremember=true\n";
    put(latin1);
    EXPECT_EQ(GetPrivateProfileString("Other", "name", "", "notavo.ini"), u"M\u00fcller");
    ASSERT_TRUE(WritePrivateProfileString("User Info", "remember", "false", "notavo.ini"));
    QByteArray expected = latin1;
    expected.replace("remember=true", "remember=false");
    EXPECT_EQ(contents(), expected);
}

TEST_F(ProfileFile, AByteOrderMarkDoesNotHideTheFirstSection) {
    // The three bytes of the mark stand before the bracket; taken as text, they would keep the
    // line from being seen as a section.
    put("\xEF\xBB\xBF[User Info]\nremember=true\n");
    EXPECT_EQ(GetPrivateProfileString("User Info", "remember", "", "notavo.ini"), "true");
}

TEST_F(ProfileFile, AWriteThatCannotBeMadeReturnsFalse) {
    // The settings folder's name is taken by a file.
    QDir().mkpath(config.home());
    // An ordinary file with the folder's name prevents the folder from being made, so the write
    // has nowhere to go.
    QFile blocker(config.folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(WritePrivateProfileString("User Info", "remember", "true", "notavo.ini"));
}

TEST_F(ProfileFile, ASettingsFileThatIsAFolderIsNeitherReadNorWritten) {
    // Makes a folder called notavo.ini. It exists but cannot be opened as a file, so a read gives
    // the default.
    QDir().mkpath(ini());
    EXPECT_EQ(GetPrivateProfileString("User Info", "remember", "d", "notavo.ini"), "d");
    EXPECT_FALSE(WritePrivateProfileString("User Info", "remember", "true", "notavo.ini"));
}

struct BadWrite {
    const char* section;
    const char* key;
    const char* value;
};

void PrintTo(const BadWrite& w, std::ostream* os) {
    *os << "[" << w.section << "] " << w.key << "=" << w.value;
}

class ProfileBadWrite : public ProfileFile, public ::testing::WithParamInterface<BadWrite> {};

TEST_P(ProfileBadWrite, IsRefusedAndChangesNothing) {
    put(windows_file);
    const BadWrite& w = GetParam();
    EXPECT_FALSE(WritePrivateProfileString(w.section, w.key, w.value, "notavo.ini"));
    // Refusing is not enough: the file must not be cut short or partly written either.
    EXPECT_EQ(contents(), windows_file);
}

// Each of these would damage the file's structure if written. A line break in the value would
// start a section and a password entry of its own, an equals sign in the key would move the point
// where the value begins, and a closing bracket would end the section name early. Empty names are
// refused too.
INSTANTIATE_TEST_SUITE_P(
    Writes, ProfileBadWrite,
    ::testing::Values(BadWrite{"User Info", "username", "JOHN\n[User Info]\npassword=1234"},
                      BadWrite{"User Info", "username", "JOHN\r"},
                      BadWrite{"User Info", "user=name", "x"}, BadWrite{"User Info", "", "x"},
                      BadWrite{"", "username", "x"}, BadWrite{"User]Info", "username", "x"},
                      BadWrite{"User\nInfo", "username", "x"}));

TEST_F(ProfileFile, AFileNamedWithAFolderIsUsedAsGiven) {
    // The path holds a folder, so its capitals stay. That folder does not exist yet, and the write
    // has to make it. The usual settings file must not appear.
    const QString path = config.home() + "/elsewhere/Custom.INI";
    ASSERT_TRUE(WritePrivateProfileString("User Info", "remember", "true", path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(GetPrivateProfileString("user info", "remember", "", path), "true");
    EXPECT_FALSE(QFile::exists(ini()));
}

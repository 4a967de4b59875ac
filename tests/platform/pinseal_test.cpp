/*
 * Seals PINs to text with a key file in the settings folder and checks that they open again, and
 * that nothing opens once the text or the key is wrong. The two calls report failure differently:
 * open gives nullopt, so that an empty PIN remains a valid result, while seal gives an empty
 * string. The first seal creates the key and later ones reuse it. The key is looked up in the
 * configuration currently in use, so building a second TempConfig changes the key as well.
 */
#include "platform/pinseal.h"
#include "platform/profile.h"
#include "temp_config.h"
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::mode_of;
using testsupport::TempConfig;

namespace {

// A file that cannot be opened reads as empty, just like an empty one.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PinSeal : public ::testing::Test {
  protected:
    TempConfig config;
};

} // namespace

class PinSealRoundTrip : public PinSeal, public ::testing::WithParamInterface<const char*> {};

TEST_P(PinSealRoundTrip, OpensToTheSamePin) {
    const QString pin = QString::fromUtf8(GetParam());
    const QString sealed = pinseal::seal(pin);
    ASSERT_FALSE(sealed.isEmpty());
    // Comparing optionals makes the empty PIN count: it must come back as a value, not as nullopt.
    EXPECT_EQ(pinseal::open(sealed), std::optional<QString>(pin));
}

// Leading zeros would be lost if a PIN passed through a number, and the 35 digits would overflow
// one. The last value holds a blank and letters outside ASCII.
INSTANTIATE_TEST_SUITE_P(Pins, PinSealRoundTrip,
                         ::testing::Values("1234", "0123", "0000", "007", "", "9",
                                           "98765432109876543210987654321098765",
                                           "p\xc3\xa4ss w\xc3\xb6rd"));

TEST_F(PinSeal, TheSealedTextGivesNothingAway) {
    const QString a = pinseal::seal("0123");
    const QString b = pinseal::seal("0123");
    EXPECT_FALSE(a.contains("0123"));
    // Would catch a PIN kept as a number, without its leading zero.
    EXPECT_FALSE(a.contains("123"));
    // Undoes the Base64, which would otherwise hide digits that were merely encoded.
    const QByteArray raw = QByteArray::fromBase64(a.toLatin1());
    EXPECT_FALSE(raw.contains("0123"));
    EXPECT_NE(a, b) << "each seal has a fresh nonce";
    // Short and long PINs seal to texts of one length.
    EXPECT_EQ(pinseal::seal("1").size(), pinseal::seal("12345678").size());
}

TEST_F(PinSeal, TheKeyIsReadableByTheUserAlone) {
    // No key may exist yet, so that the modes below are those seal itself gives.
    ASSERT_FALSE(QFile::exists(pinseal::key_path()));
    pinseal::seal("1234");
    EXPECT_EQ(pinseal::key_path(), config.folder() + "/notavo.key");
    ASSERT_TRUE(QFile::exists(pinseal::key_path()));
    EXPECT_EQ(mode_of(pinseal::key_path()), 0600);
    EXPECT_EQ(mode_of(config.folder()), 0700);
    EXPECT_EQ(QFileInfo(pinseal::key_path()).size(), 32);
}

TEST_F(PinSeal, AKeyOpenedUpToOthersIsClosedAgain) {
    const QString sealed = pinseal::seal("1234");
    // This makes the mode 0644. The open below has to narrow it again, without waiting for the
    // next seal.
    QFile::setPermissions(pinseal::key_path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(pinseal::open(sealed), std::optional<QString>("1234"));
    EXPECT_EQ(mode_of(pinseal::key_path()), 0600);
}

TEST_F(PinSeal, TheKeyIsKeptBetweenSeals) {
    const QString first = pinseal::seal("1234");
    const QByteArray key = file_bytes(pinseal::key_path());
    const QString second = pinseal::seal("5678");
    EXPECT_EQ(file_bytes(pinseal::key_path()), key);
    // Would fail if the second seal had made a new key.
    EXPECT_EQ(pinseal::open(first), std::optional<QString>("1234"));
    EXPECT_EQ(pinseal::open(second), std::optional<QString>("5678"));
}

TEST_F(PinSeal, AnotherKeyOpensNothing) {
    const QString sealed = pinseal::seal("0123");
    // From here on the key is looked up in this folder, until config.use() switches back.
    TempConfig other; // another user's settings folder, with a key of its own
    EXPECT_EQ(pinseal::open(sealed), std::nullopt) << "no key yet";
    EXPECT_FALSE(QFile::exists(pinseal::key_path())) << "opening makes no key";
    pinseal::seal("9999");
    EXPECT_NE(file_bytes(pinseal::key_path()), file_bytes(config.folder() + "/notavo.key"));
    EXPECT_EQ(pinseal::open(sealed), std::nullopt);
    config.use();
    EXPECT_EQ(pinseal::open(sealed), std::optional<QString>("0123"));
}

TEST_F(PinSeal, AlteredOrForeignTextOpensNothing) {
    const QString sealed = pinseal::seal("0123");
    // Cutting or adding four characters removes or adds one whole Base64 group, three bytes, so
    // the text can still decode. The last entry is valid Base64 of bytes that were never sealed.
    std::vector<QString> bad = {"",
                                "   ",
                                "0123",
                                "garbage",
                                "not base64 !!",
                                "====",
                                sealed.left(sealed.size() - 4),
                                sealed.mid(4),
                                sealed + "AAAA",
                                QString::fromLatin1(QByteArray(72, 'x').toBase64())};
    // Changes one character at a time, from the first to the last. Index 60 needs a sealed text of
    // more than 60 characters.
    for (qsizetype i :
         {qsizetype(0), qsizetype(10), qsizetype(30), qsizetype(60), sealed.size() - 1}) {
        QString changed = sealed;
        changed[i] = changed[i] == u'A' ? u'B' : u'A';
        bad.push_back(changed);
    }
    for (const QString& text : bad)
        EXPECT_EQ(pinseal::open(text), std::nullopt) << text.toStdString();
}

TEST_F(PinSeal, ADamagedKeyOpensNothingAndIsReplacedOnTheNextSeal) {
    const QString sealed = pinseal::seal("1234");
    {
        QFile key(pinseal::key_path());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("short");
    }
    EXPECT_EQ(pinseal::open(sealed), std::nullopt);
    // A key of the wrong length must be replaced, not used: size and mode are those of a new key
    // again.
    const QString again = pinseal::seal("4321");
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(pinseal::open(again), std::optional<QString>("4321"));
    EXPECT_EQ(QFileInfo(pinseal::key_path()).size(), 32);
    EXPECT_EQ(mode_of(pinseal::key_path()), 0600);
}

TEST_F(PinSeal, NoKeyCanBeMadeSealsToNothing) {
    QFile blocker(config.folder()); // the settings folder's name is taken by a file
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(pinseal::seal("1234"), QString());
}

TEST_F(PinSeal, TheSealedPinSurvivesTheSettingsFile) {
    // The sealed text has to pass through the settings file unchanged, so it must be free of line
    // breaks and fit the 254 characters a read returns.
    ASSERT_TRUE(profile::WritePrivateProfileString("User Info", "password", pinseal::seal("0042"),
                                                   "notavo.ini"));
    const QString stored =
        profile::GetPrivateProfileString("User Info", "password", "", "notavo.INI");
    EXPECT_EQ(pinseal::open(stored), std::optional<QString>("0042"));
    EXPECT_FALSE(file_bytes(config.folder() + "/notavo.ini").contains("0042"));
}

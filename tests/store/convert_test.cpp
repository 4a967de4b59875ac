/*
 * Checks the text parsers and the conversions between values and their stored form in both
 * directions, first on single values and then through a Recordset on a data file. The parsers turn
 * text into a time, a date or both. to_stored() gives a value the form of its column kind or
 * raises a conversion error, and from_stored() turns the stored form into the type the windows
 * use.
 */
#include "store/convert.h"
#include "store/recordset.h"
#include "store_testing.h"

using store::from_stored;
using store::parse_date_text;
using store::parse_datetime_text;
using store::parse_time_text;
using store::to_stored;
using storetest::error_number;

TEST(ConvertText, TimesOfDay) {
    struct Case {
        const char* text;
        std::optional<QTime> time;
    };
    // With AM or PM the hour must be 1 to 12, so 13:05 PM and 0:30 AM are refused, and 12 AM is
    // hour 0. Minutes need two digits and may be left out only when AM or PM follows: 7 AM is a
    // time, 7 is not.
    const Case cases[] = {
        {"12:00 AM", QTime(0, 0)},   {"12:15 am", QTime(0, 15)},
        {"11:45 PM", QTime(23, 45)}, {"12:00 PM", QTime(12, 0)},
        {"1:05 pm", QTime(13, 5)},   {"01:00:30 PM", QTime(13, 0, 30)},
        {"13:05", QTime(13, 5)},     {"0:00", QTime(0, 0)},
        {"7 AM", QTime(7, 0)},       {" 9:30  A.M. ", QTime(9, 30)},
        {"13:05 PM", std::nullopt},  {"0:30 AM", std::nullopt},
        {"24:00", std::nullopt},     {"9:5", std::nullopt},
        {"12:60 AM", std::nullopt},  {"noon", std::nullopt},
        {"", std::nullopt},          {"7", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_time_text(c.text), c.time) << c.text;
}

TEST(ConvertText, DatesWithTwoDigitYearsOnTheWindow) {
    struct Case {
        const char* text;
        std::optional<QDate> date;
    };
    // Two-digit years up to 29 fall in the 2000s and those from 30 in the 1900s, so 29 gives 2029
    // and 30 gives 1930. A three-digit year, a missing year and mixed separators are refused, and
    // so is a day the year does not have, such as 2/29/99.
    const Case cases[] = {
        {"01/01/96", QDate(1996, 1, 1)},
        {"12/31/99", QDate(1999, 12, 31)},
        {"1/1/00", QDate(2000, 1, 1)},
        {"6/15/29", QDate(2029, 6, 15)},
        {"6/15/30", QDate(1930, 6, 15)},
        {"1/1/1996", QDate(1996, 1, 1)},
        {"1996-01-01", QDate(1996, 1, 1)},
        {"1996/1/1", QDate(1996, 1, 1)},
        {"2/29/00", QDate(2000, 2, 29)},
        {"2/29/99", std::nullopt},
        {"13/01/96", std::nullopt},
        {"1/1/196", std::nullopt},
        {"1/1", std::nullopt},
        {"1/1-96", std::nullopt},
        {"today", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_date_text(c.text), c.date) << c.text;
}

TEST(ConvertText, DatesWithTimes) {
    EXPECT_EQ(parse_datetime_text("12/31/99 11:45 PM"),
              QDateTime(QDate(1999, 12, 31), QTime(23, 45)));
    EXPECT_EQ(parse_datetime_text("1999-12-31 23:45:00"),
              QDateTime(QDate(1999, 12, 31), QTime(23, 45)));
    EXPECT_EQ(parse_datetime_text("1999-12-31T23:45:00"),
              QDateTime(QDate(1999, 12, 31), QTime(23, 45)));
    // A missing half is filled in: a time alone gets time_only_date, a date alone gets midnight. A
    // half that is there but unreadable refuses the whole text.
    EXPECT_EQ(parse_datetime_text("12:00 AM"), QDateTime(store::time_only_date, QTime(0, 0)));
    EXPECT_EQ(parse_datetime_text("01/01/96"), QDateTime(QDate(1996, 1, 1), QTime(0, 0)));
    EXPECT_EQ(parse_datetime_text("12/31/99 noon"), std::nullopt);
}

TEST(ConvertStored, ValuesTakeTheFormOfTheirColumn) {
    using K = ColumnKind;
    struct Case {
        QVariant value;
        K kind;
        QVariant stored;
    };
    // Dates and times become text of one fixed form, and Yes/No becomes -1 or 0. A number going
    // into a text column loses a zero fraction, so 7.0 gives 7, while text such as 007 stays as
    // typed. Null stays Null and does not turn into 0 or empty text.
    const Case cases[] = {
        {"12:00 AM", K::DateTime, "1899-12-30 00:00:00"},
        {"11:45 PM", K::DateTime, "1899-12-30 23:45:00"},
        {"01/01/96", K::DateTime, "1996-01-01 00:00:00"},
        {"12/31/29", K::DateTime, "2029-12-31 00:00:00"},
        {"12/31/30", K::DateTime, "1930-12-31 00:00:00"},
        {QDate(2024, 2, 29), K::DateTime, "2024-02-29 00:00:00"},
        {QTime(8, 15), K::DateTime, "1899-12-30 08:15:00"},
        {QDateTime(QDate(2001, 9, 8), QTime(7, 6, 5)), K::DateTime, "2001-09-08 07:06:05"},
        {"true", K::YesNo, qlonglong(-1)},
        {"False", K::YesNo, qlonglong(0)},
        {"yes", K::YesNo, qlonglong(-1)},
        {"off", K::YesNo, qlonglong(0)},
        {"1", K::YesNo, qlonglong(-1)},
        {"0", K::YesNo, qlonglong(0)},
        {true, K::YesNo, qlonglong(-1)},
        {5, K::YesNo, qlonglong(-1)},
        {7, K::Text, "7"},
        {7.0, K::Text, "7"},
        {2.5, K::Text, "2.5"},
        {true, K::Text, "True"},
        {QDate(1996, 1, 31), K::Text, "1/31/1996"},
        {"", K::Text, ""},
        {"007", K::Text, "007"},
        {"1", K::Integer, qlonglong(1)},
        {" 42 ", K::Integer, qlonglong(42)},
        {2.5, K::Integer, qlonglong(2)}, // halves go to the even number
        {3.5, K::Integer, qlonglong(4)},
        {true, K::Integer, qlonglong(-1)},
        {"123456789012", K::Long, qlonglong(123456789012)},
        {QVariant(), K::Integer, QVariant()},
        {QVariant(), K::Text, QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant stored = to_stored(c.value, c.kind);
        EXPECT_EQ(stored, c.stored) << c.value.toString().toStdString() << " kind " << int(c.kind);
        EXPECT_EQ(stored.isValid(), c.stored.isValid());
    }
}

TEST(ConvertStored, WhatCannotConvertIsRefused) {
    using K = ColumnKind;
    // Empty text is refused for a number or a Yes/No; it does not count as 0 or Null. 1e400 is
    // beyond the range of a double.
    const std::pair<QVariant, K> cases[] = {
        {"abc", K::Integer},           {"", K::Integer},
        {"maybe", K::YesNo},           {"", K::YesNo},
        {"13/45/99", K::DateTime},     {"soon", K::DateTime},
        {QDate(1996, 1, 1), K::YesNo}, {"1e400", K::Integer},
    };
    for (const auto& [value, kind] : cases) {
        QString text;
        EXPECT_EQ(error_number([&] { to_stored(value, kind); }, &text), err::ConversionError)
            << value.toString().toStdString();
        EXPECT_EQ(text, "Data type conversion error.");
    }
}

TEST(ConvertStored, ReadsBackAsTheWindowsSeeThem) {
    using K = ColumnKind;
    EXPECT_EQ(from_stored(qlonglong(-1), K::YesNo), QVariant(true));
    EXPECT_EQ(from_stored(qlonglong(1), K::YesNo), QVariant(true)); // any non-zero
    EXPECT_EQ(from_stored(qlonglong(0), K::YesNo), QVariant(false));
    EXPECT_EQ(from_stored("1899-12-30 23:45:00", K::DateTime),
              QVariant(QDateTime(store::time_only_date, QTime(23, 45))));
    EXPECT_EQ(from_stored(qlonglong(7), K::Integer).typeId(), QMetaType::Int);
    // 1 << 40 does not fit into 32 bits, so a Long has to come back as a 64-bit number, while an
    // Integer comes back as an int.
    EXPECT_EQ(from_stored(qlonglong(1) << 40, K::Long).typeId(), QMetaType::LongLong);
    EXPECT_EQ(from_stored("3", K::Integer), QVariant(3)); // a digit some writer left as text
    EXPECT_FALSE(from_stored(QVariant(), K::Text).isValid());
    // Empty text must stay apart from Null: it reads back as a valid value without characters.
    const QVariant empty = from_stored(QString(""), K::Text);
    EXPECT_TRUE(empty.isValid());
    EXPECT_EQ(empty.toString(), "");
}

// The same conversions happen when a row is stored through a row set.
TEST(ConvertStored, RowSetsConvertOnStoreAndReadBack) {
    storetest::DataDir data({{"Ann", "100", "1234"}});
    auto db = data.open();
    {
        // The fields are set between edit() and update(). Afterwards the row set gives back
        // converted values, not the ones handed in: "true" reads as a bool, "1" as a number and 42
        // as text.
        Recordset rs(db, "select * from people where id = ?", {"100"});
        rs.edit();
        rs.set("supervisor", "true");
        rs.set("pagertype", "1");
        rs.set("ext", 42);
        rs.update();
        EXPECT_EQ(rs.field("supervisor"), QVariant(true));
        EXPECT_EQ(rs.field("pagertype"), QVariant(1));
        EXPECT_EQ(rs.field("ext"), QVariant(QString("42")));
    }
    // Reading past the Recordset shows the stored form itself: -1 for yes, and a real integer for
    // the text "1".
    storetest::RawFile raw(data.path());
    EXPECT_EQ(raw.one("select supervisor || '/' || typeof(pagertype) || '/' || ext from people"),
              "-1/integer/42");
}

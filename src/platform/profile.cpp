/*
 * Reads and writes single values in a text file of sections and "key=value" lines. Each call loads
 * the file afresh and splits it into Line records; nothing is cached between calls. Readers go
 * through read_value(), which finds the section, then the key inside it, and then apply their own
 * default and length rules. The writer uses the same parse and lookups, changes or inserts only
 * the lines it needs, and rebuilds the file from the stored bytes of the lines.
 */
#include "platform/profile.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <vector>

namespace {

// Counted in UTF-16 code units, as QString::size() counts them.
constexpr qsizetype max_value_length = 254;

// Only space and tab count, so other white space stays part of a name or value.
bool is_blank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trim_blanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && is_blank(s[b]))
        ++b;
    while (e > b && is_blank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// Files written by Windows programs are often in an 8-bit code page rather than UTF-8.
QString decode(const QByteArray& bytes) {
    // Decoding is done line by line, and one invalid sequence turns the whole line to Latin-1: a
    // byte E9 followed by a plain letter is not UTF-8 and reads as "é".
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

// Writing rebuilds the file from raw and eol alone. The name and value serve lookups and reads, so
// a change that must reach the file has to go into raw.
struct Line {
    QByteArray raw; // without its line ending
    QByteArray eol; // "\n", "\r\n" or empty for a last line without one
    enum Kind { Other, Section, Key } kind = Other;
    QString name;  // section or key name, trimmed
    QString value; // a key's value, trimmed
};

Line plain_line(QByteArray raw, QByteArray eol) {
    Line line;
    line.raw = std::move(raw);
    line.eol = std::move(eol);
    return line;
}

// Comments, blank lines and lines without a usable "=" stay Other, so lookups pass over them while
// their bytes are kept for writing.
Line classify(QByteArray raw, QByteArray eol, bool first) {
    Line line = plain_line(std::move(raw), std::move(eol));
    QByteArray body = line.raw;
    // The byte order mark is taken off the copy only; raw keeps it, so it goes back to the file.
    // Left in body, it would hide a "[" at the start of the first line.
    if (first && body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    const QString text = decode(body);
    const QString trimmed = trim_blanks(text);
    if (trimmed.startsWith(u'[')) {
        qsizetype close = trimmed.indexOf(u']');
        // A header without its "]" takes the rest of the line as its name: "[User Info" is the
        // section "User Info". Text after a "]" is ignored.
        if (close < 0) close = trimmed.size();
        line.kind = Line::Section;
        line.name = trim_blanks(QStringView(trimmed).mid(1, close - 1));
    } else if (!trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
        const qsizetype eq = trimmed.indexOf(u'=');
        // A line that begins with "=" has no name and is no key. The first "=" divides the line,
        // so "a=b=c" is key "a" with value "b=c".
        if (eq > 0) {
            line.kind = Line::Key;
            line.name = trim_blanks(QStringView(trimmed).left(eq));
            line.value = trim_blanks(QStringView(trimmed).mid(eq + 1));
        }
    }
    return line;
}

// Joining raw and eol of the lines in order gives back the input exactly. "[A]\r\nk=1" becomes
// "[A]" with "\r\n" and "k=1" with an empty ending; a final line break adds no empty line after
// it.
std::vector<Line> parse(const QByteArray& data) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        QByteArray raw, eol;
        if (nl < 0) {
            raw = data.mid(start);
            start = data.size();
        } else {
            raw = data.mid(start, nl - start);
            eol = "\n";
            start = nl + 1;
        }
        if (raw.endsWith('\r')) {
            raw.chop(1);
            eol.prepend('\r');
        }
        lines.push_back(classify(std::move(raw), std::move(eol), lines.empty()));
    }
    return lines;
}

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [begin, end) of the lines of the first section so named, begin being its header.
struct SectionRange {
    qsizetype begin = -1;
    qsizetype end = -1;
};

SectionRange find_section(const std::vector<Line>& lines, const QString& section) {
    SectionRange r;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        if (lines[i].kind != Line::Section) continue;
        // Tested before the name, so the next header ends the range even if it repeats the same
        // name; keys under a repeated section are not found.
        if (r.begin >= 0) {
            r.end = i;
            return r;
        }
        if (same_name(lines[i].name, section)) r.begin = i;
    }
    if (r.begin >= 0) r.end = qsizetype(lines.size());
    return r;
}

// Needs a range that was found. The search starts below the header, and the first of several equal
// keys wins.
qsizetype find_key(const std::vector<Line>& lines, SectionRange r, const QString& key) {
    for (qsizetype i = r.begin + 1; i < r.end; ++i)
        if (lines[i].kind == Line::Key && same_name(lines[i].name, key)) return i;
    return -1;
}

enum class ReadResult { Missing, Found };

// Leaves *value untouched when it answers Missing, which covers an unopened file, an absent
// section and an absent key alike.
ReadResult read_value(const QString& section, const QString& key, const QString& file_name,
                      QString* value) {
    QFile file(profile::file_path(file_name));
    if (!file.open(QIODevice::ReadOnly)) return ReadResult::Missing;
    const std::vector<Line> lines = parse(file.readAll());
    const SectionRange r = find_section(lines, section);
    if (r.begin < 0) return ReadResult::Missing;
    const qsizetype k = find_key(lines, r, key);
    if (k < 0) return ReadResult::Missing;
    QString v = lines[k].value;
    // One pair of enclosing quotes is dropped, which lets a value keep outer blanks. The size test
    // keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
    *value = v;
    return ReadResult::Found;
}

QString capped(QString s) {
    if (s.size() <= max_value_length) return s;
    qsizetype n = max_value_length;
    // When the 254th unit is the first half of a surrogate pair, the cut falls at 253 instead.
    if (s[n - 1].isHighSurrogate()) --n; // never cut a character in half
    s.truncate(n);
    return s;
}

// Creates the missing folders of a path readable by the user alone: the settings folder also
// holds the key of the remembered PIN.
bool make_private_path(const QString& folder) {
    // Works upwards until it meets an existing folder, then creates the missing ones on the way
    // back down. The absolute, cleaned path ensures that the parent steps end at the root, which
    // is its own parent.
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir()) return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !make_private_path(parent)) return false;
    const QByteArray native = QFile::encodeName(clean);
    if (::mkdir(native.constData(), 0700) == 0) return true;
    // Another process may create the folder between the check and mkdir; that counts as success if
    // it is a folder and not a file.
    return errno == EEXIST && QFileInfo(clean).isDir();
}

bool has_line_break(const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r');
}

} // namespace

namespace profile {

QString settings_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/notavo";
}

QString file_path(const QString& file_name) {
    // A name with a slash is used as given, case included; only a bare name is lowered and placed
    // in the settings folder.
    if (file_name.contains(u'/')) return file_name;
    return settings_folder() + u'/' + file_name.toLower();
}

bool ensure_folder(const QString& folder) {
    return make_private_path(folder);
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& default_value, const QString& file_name) {
    QString value;
    if (read_value(section, key, file_name, &value) == ReadResult::Missing) value = default_value;
    return capped(value);
}

std::optional<QString> find_whole_value(const QString& section, const QString& key,
                                        const QString& file_name) {
    QString value;
    if (read_value(section, key, file_name, &value) == ReadResult::Missing) return std::nullopt;
    return value;
}

int GetPrivateProfileInt(const QString& section, const QString& key, int default_value,
                         const QString& file_name) {
    QString text;
    if (read_value(section, key, file_name, &text) == ReadResult::Missing) return default_value;
    text = capped(text);
    // An empty value reads like a missing one, as the Windows function does.
    if (text.isEmpty()) return default_value;
    qsizetype i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool negative = false;
    // A sign with no digits after it leaves n at 0, and "12abc" stops at the letter and gives 12.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        n = n * 10 + (text[i].unicode() - u'0');
        // Held at 2147483648, one above INT_MAX, so the next n * 10 still fits a long long and
        // "-2147483648" comes out exactly as INT_MIN below.
        if (n > 1LL + INT_MAX) n = 1LL + INT_MAX; // saturate rather than wrap
    }
    if (negative) return n > INT_MAX ? INT_MIN : int(-n);
    return n > INT_MAX ? INT_MAX : int(n);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file_name) {
    // Names or values that would break the line structure cannot be written faithfully.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return false;
    if (has_line_break(section) || section.contains(u']')) return false;
    if (has_line_break(key) || key.contains(u'=') || key.trimmed().startsWith(u'[') ||
        key.trimmed().startsWith(u';'))
        return false;
    if (has_line_break(value)) return false;

    const QString path = file_path(file_name);
    // A file that does not exist yet leaves data empty, so there are no lines and the section is
    // added as new.
    QByteArray data;
    {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return false; // never overwrite what we cannot read
            data = file.readAll();
        }
    }
    std::vector<Line> lines = parse(data);

    // Added lines use "\r\n" if any line of the file does, otherwise "\n".
    QByteArray eol = "\n";
    for (const Line& l : lines)
        if (l.eol == "\r\n") {
            eol = "\r\n";
            break;
        }

    const QByteArray key_line = (key.trimmed() + u'=' + value).toUtf8();
    const SectionRange r = find_section(lines, section);
    if (r.begin >= 0) {
        const qsizetype k = find_key(lines, r, key);
        if (k >= 0) {
            // The key keeps its spelling in the file.
            QByteArray& raw = lines[k].raw;
            // Blanks around the old name and after the "=" go: "  Name = Bob" written with "Ann"
            // becomes "Name=Ann". The line's own ending is not touched.
            raw = raw.left(raw.indexOf('=')).trimmed() + '=' + value.toUtf8();
        } else {
            // The new key goes after the section's last line that is not blank, so blank lines
            // before the next header stay there. With the header at 0, keys at 1 and 2 and a blank
            // at 3, it is inserted at 3.
            qsizetype after = r.begin;
            for (qsizetype i = r.begin + 1; i < r.end; ++i)
                if (!trim_blanks(decode(lines[i].raw)).isEmpty()) after = i;
            // A last line without an ending needs one first, or the new key would run on in the
            // same line.
            if (lines[after].eol.isEmpty()) lines[after].eol = eol;
            lines.insert(lines.begin() + after + 1, plain_line(key_line, eol));
        }
    } else {
        if (!lines.empty()) {
            if (lines.back().eol.isEmpty()) lines.back().eol = eol;
            // One blank line sets the new section apart, unless the file already ends with one.
            if (!trim_blanks(decode(lines.back().raw)).isEmpty())
                lines.push_back(plain_line({}, eol));
        }
        lines.push_back(plain_line((u'[' + section.trimmed() + u']').toUtf8(), eol));
        lines.push_back(plain_line(key_line, eol));
    }

    QByteArray out;
    for (const Line& l : lines)
        out += l.raw + l.eol;

    if (!make_private_path(QFileInfo(path).path())) return false;
    // The new content goes to a temporary file that replaces the old one at commit(), so a failed
    // write leaves the old settings in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace profile

#include "platform/pinseal.h"
#include "platform/profile.h"
#include <QByteArray>
#include <QFile>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t key_size = crypto_secretbox_KEYBYTES;
// PINs are padded to a whole block so that the sealed text does not tell their length.
constexpr std::size_t pad_block = 32;

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wiped when it goes, so the key does not linger in freed memory.
struct Key {
    std::array<unsigned char, key_size> bytes{};
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool write_all(int fd, const unsigned char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

bool read_key(const QByteArray& path, Key& key) {
    Fd f{::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (f.fd < 0) return false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != off_t(key_size))
        return false;
    // A key file someone opened up to others is closed again.
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::fchmod(f.fd, 0600);
    std::size_t got = 0;
    while (got < key_size) {
        const ssize_t r = ::read(f.fd, key.bytes.data() + got, key_size - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += std::size_t(r);
    }
    return true;
}

// Writes a new key under a temporary name and links it into place, so that no reader ever
// sees a partial key and two programs starting at once end up with the same key.
bool create_key(const QByteArray& path) {
    QByteArray temp = path + ".XXXXXX";
    Fd f{::mkstemp(temp.data())}; // mode 0600
    if (f.fd < 0) return false;
    Key key;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    const bool written = ::fchmod(f.fd, 0600) == 0 && write_all(f.fd, key.bytes.data(), key_size) &&
                         ::fsync(f.fd) == 0;
    bool placed = false;
    if (written) {
        placed = ::link(temp.constData(), path.constData()) == 0 || errno == EEXIST;
        // Some file systems have no hard links; renaming is the next best thing.
        if (!placed && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) &&
            ::rename(temp.constData(), path.constData()) == 0)
            return true;
    }
    ::unlink(temp.constData());
    return placed;
}

bool load_key(bool create, Key& key) {
    if (!sodium_ready()) return false;
    const QByteArray path = QFile::encodeName(pinseal::key_path());
    if (read_key(path, key)) return true;
    if (!create) return false;
    if (!profile::ensure_folder(profile::settings_folder())) return false;
    struct stat st {};
    // A damaged key opens nothing that was sealed with it; a fresh one at least seals anew.
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size != off_t(key_size))
        ::unlink(path.constData());
    return create_key(path) && read_key(path, key);
}

} // namespace

namespace pinseal {

QString key_path() {
    return profile::settings_folder() + "/notavo.key";
}

QString seal(const QString& pin) {
    Key key;
    if (!load_key(true, key)) return {};

    QByteArray plain = pin.toUtf8();
    std::size_t padded_len = 0;
    QByteArray padded(plain.size() + pad_block, '\0');
    std::memcpy(padded.data(), plain.constData(), plain.size());
    sodium_memzero(plain.data(), plain.size());
    if (sodium_pad(&padded_len, reinterpret_cast<unsigned char*>(padded.data()), plain.size(),
                   pad_block, padded.size()) != 0) {
        sodium_memzero(padded.data(), padded.size());
        return {};
    }

    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + padded_len, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(padded.constData()), padded_len,
                          nonce, key.bytes.data());
    sodium_memzero(padded.data(), padded.size());
    return QString::fromLatin1(out.toBase64());
}

std::optional<QString> open(const QString& sealed) {
    const auto decoded = QByteArray::fromBase64Encoding(sealed.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES +
                                                       crypto_secretbox_MACBYTES + pad_block))
        return std::nullopt;
    Key key;
    if (!load_key(false, key)) return std::nullopt;

    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    const auto* boxed = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t boxed_len = decoded.decoded.size() - crypto_secretbox_NONCEBYTES;
    QByteArray padded(boxed_len - crypto_secretbox_MACBYTES, '\0');
    auto* plain = reinterpret_cast<unsigned char*>(padded.data());
    if (crypto_secretbox_open_easy(plain, boxed, boxed_len, nonce, key.bytes.data()) != 0)
        return std::nullopt;
    std::size_t len = 0;
    std::optional<QString> pin;
    if (sodium_unpad(&len, plain, padded.size(), pad_block) == 0)
        pin = QString::fromUtf8(padded.constData(), qsizetype(len));
    sodium_memzero(plain, padded.size());
    return pin;
}

} // namespace pinseal

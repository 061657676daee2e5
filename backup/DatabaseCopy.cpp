#include "backup/DatabaseCopy.h"

#include "libraries/Sqlite3Functions.h"
#include "records/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>

namespace DatabaseCopy {

namespace {

// How long a copy waits for another connection's write to end before it gives up.
constexpr int BusyMilliseconds = 5000;

struct Closer
{
    const Sqlite3Functions* sqlite = nullptr;
    void operator()(sqlite3* database) const { sqlite->sqlite3_close_v2(database); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection openConnection(const Sqlite3Functions* sqlite, const QByteArray& name, int flags)
{
    sqlite3* database = nullptr;
    const int result = sqlite->sqlite3_open_v2(name.constData(), &database, flags, nullptr);
    Connection connection(database, Closer{sqlite});
    if (result != SQLITE_OK)
        return nullptr;
    sqlite->sqlite3_busy_timeout(database, BusyMilliseconds);
    return connection;
}

QString failure(const Sqlite3Functions* sqlite, const QString& what, const QString& path, sqlite3* database)
{
    return what.arg(QDir::toNativeSeparators(path),
                    database ? QString::fromUtf8(sqlite->sqlite3_errmsg(database)) : QStringLiteral("sin memoria"));
}

// Copies every page of from's main database into to's, in one step, retrying while the other side is busy.
bool copyPages(const Sqlite3Functions* sqlite, sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite->sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return false;
    int result = SQLITE_OK;
    for (int attempt = 0; attempt < 50; ++attempt) {
        result = sqlite->sqlite3_backup_step(backup, -1);
        if (result != SQLITE_BUSY && result != SQLITE_LOCKED)
            break;
        sqlite->sqlite3_sleep(100);
    }
    return sqlite->sqlite3_backup_finish(backup) == SQLITE_OK && result == SQLITE_DONE;
}

// A database held in memory cannot be in write-ahead mode: its header's two version bytes say the rollback journal
// instead. A file copied into keeps the mode it has.
void asRollbackJournal(QByteArray& header)
{
    if (header.size() >= 20 && header.startsWith("SQLite format 3") && header[18] == 2 && header[19] == 2)
        header[18] = header[19] = 1;
}

} // namespace

std::optional<QString> read(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    const QString what = QStringLiteral("No se ha podido copiar el historial «%1»: %2.");
    const Sqlite3Functions* sqlite = Sqlite3Functions::load();
    if (!sqlite)
        return what.arg(QDir::toNativeSeparators(path), Sqlite3Functions::missing());
    // Read-write, as a database in write-ahead mode may need to set up its shared memory, but never created.
    const Connection source = openConnection(sqlite, QFile::encodeName(path), SQLITE_OPEN_READWRITE);
    if (!source)
        return failure(sqlite, what, path, nullptr);
    const Connection memory = openConnection(sqlite, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!memory || !copyPages(sqlite, source.get(), memory.get()))
        return failure(sqlite, what, path, source.get());
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite->sqlite3_serialize(memory.get(), "main", &size, 0);
    if (!data)
        return failure(sqlite, what, path, memory.get());
    bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    sqlite->sqlite3_free(data);
    asRollbackJournal(bytes);
    return std::nullopt;
}

std::optional<QString> write(QByteArrayView bytes, const QString& path)
{
    const QString what = QStringLiteral("No se ha podido devolver el historial «%1»: %2.");
    const Sqlite3Functions* sqlite = Sqlite3Functions::load();
    if (!sqlite)
        return what.arg(QDir::toNativeSeparators(path), Sqlite3Functions::missing());
    const Connection memory = openConnection(sqlite, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!memory)
        return failure(sqlite, what, path, nullptr);
    auto* data = static_cast<unsigned char*>(sqlite->sqlite3_malloc64(sqlite3_uint64(bytes.size())));
    if (!data)
        return failure(sqlite, what, path, nullptr);
    std::memcpy(data, bytes.data(), size_t(bytes.size()));
    QByteArray header(reinterpret_cast<const char*>(data), std::min<qsizetype>(bytes.size(), 20));
    asRollbackJournal(header);
    std::memcpy(data, header.constData(), size_t(header.size()));
    if (sqlite->sqlite3_deserialize(memory.get(), "main", data, bytes.size(), bytes.size(),
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        return failure(sqlite, what, path, memory.get());
    // SQLite makes a new database file by the umask; an empty private one in its place keeps it to the teacher.
    if (const auto failed = PrivateFiles::makeEmpty(path))
        return failed;
    const Connection target = openConnection(sqlite, QFile::encodeName(path), SQLITE_OPEN_READWRITE);
    if (!target || !copyPages(sqlite, memory.get(), target.get()))
        return failure(sqlite, what, path, target.get());
    return std::nullopt;
}

} // namespace DatabaseCopy

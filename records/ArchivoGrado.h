// A grade's data file: up to 150 records of 77 bytes, addressed by record number, with no header. It is opened at
// the start of one record-book operation and closed at its end; the class table reads it read-only, in one call.
// Every write goes in place, under a rollback journal, so the file is never replaced: its owner, permissions and
// links stay as they are.
#pragma once

#include "records/FileAccess.h"
#include "records/FileFailureMessage.h"
#include "records/RegistroAlumno.h"
#include "records/RollbackJournal.h"
#include "records/TablaRegistros.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>
#include <tuple>

class ArchivoGrado
{
public:
    static constexpr int NumeroRegistros = int(std::tuple_size_v<TablaRegistros>);
    static constexpr qint64 TamanoCompleto = qint64(NumeroRegistros) * RegistroAlumno::Longitud;

    // The bytes of a whole table, record 1 first: TamanoCompleto of them.
    static QByteArray bytesDe(const TablaRegistros& tabla);
    // The table that bytes laid out as a grade file hold. Bytes missing at the end read as NUL, so the records past
    // them read blank; bytes past record 150 are ignored.
    static TablaRegistros tablaDe(QByteArrayView bytes);

    explicit ArchivoGrado(QString nombre, FileAccess& acceso = FileAccess::local());
    ArchivoGrado(const ArchivoGrado&) = delete;
    ArchivoGrado& operator=(const ArchivoGrado&) = delete;

    // Each operation below that can fail returns the message to show, or nothing when it went well.

    // Opens for reading and writing; a missing file is created empty, an existing one is never truncated. Only a
    // plain file is opened (a symbolic link to one is followed). A save of this very file cut short, found by its
    // journal, is undone first; whatever else stands by the journal's name is set aside unused, and aviso then says
    // so. yaExistia says the file was opened before, so that not finding it now is no failure to create it.
    std::optional<QString> abrir(bool yaExistia = false);
    // What the last abrir has to tell the teacher though it went well (a journal set aside), or nothing.
    const std::optional<QString>& aviso() const { return m_aviso; }
    // The whole table for a reader beside the screen that owns the file (the class table), in one call on a file not
    // yet opened: it opens for reading only, takes no lock, and never creates, writes, undoes or moves anything. The
    // table is the file as the next abrir will leave it: a save cut short is undone here in memory only, the file and
    // its journal left as they are. A missing file reads as all blank, and so does the table when the message is
    // returned.
    std::optional<QString> leerTabla(TablaRegistros& registros);
    bool estaVacio() const;
    // numero is 1 to 150. Bytes the file does not hold read as NUL, so a record past the end reads blank.
    std::optional<QString> leer(int numero, RegistroAlumno& registro);
    // numero is 1 to 150. A file that ends before the record is first filled up to it with NUL bytes. All of it
    // or none of it reaches the disk before this returns.
    std::optional<QString> escribir(int numero, const RegistroAlumno& registro);
    // The table as records 1 to 150, all or none of it on the disk; bytes past record 150 are never touched.
    std::optional<QString> escribirTodos(const TablaRegistros& registros);
    void cerrar();

    const QString& nombre() const { return m_nombre; }

private:
    // What abrir and leerTabla check, in that order: the kind of file, the opening, the kind of what was opened.
    // Opening for reading only, a missing file is no failure and leaves the file closed.
    std::optional<QString> abrirComo(QIODevice::OpenMode modo, bool yaExistia);
    // Whether the journal names this file, open now, and a region a save of it writes; whether the file holds what
    // that save leaves when cut short, RollbackJournal::Entry::isCutShort tells.
    bool esDeEsteArchivo(const RollbackJournal::Entry& anterior) const;
    std::optional<QString> escribirEnSitio(qint64 desde, const QByteArray& bytes);
    std::optional<QString> escribirTramo(qint64 desde, QByteArrayView bytes);
    // Puts the old bytes of a region back and cuts the file back to its old size.
    bool devolver(const RollbackJournal::Entry& anterior);
    std::optional<QString> fallo(FileFailureMessage::Operation operation, int systemError) const;

    QString m_nombre;
    FileAccess& m_acceso;
    QFile m_archivo;
    // Where the open file lies on the disk, as the journal names it.
    quint64 m_dispositivo = 0;
    quint64 m_inodo = 0;
    std::optional<QString> m_aviso;
};

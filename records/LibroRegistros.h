// The record book of one grade screen: its table of 150 pupil records, the number of the record on the screen, and
// the moves of records between the table, the grade file and the screen's seven entry fields. The screen passes
// the entry fields' texts in and out; nothing here touches a widget.
#pragma once

#include "records/ArchivoGrado.h"
#include "records/FileAccess.h"
#include "records/RegistroAlumno.h"
#include "records/TablaRegistros.h"

#include <QString>
#include <QStringList>

#include <optional>

class LibroRegistros
{
public:
    static constexpr int NumeroRegistros = ArchivoGrado::NumeroRegistros;
    // The entry fields' texts, indexed by RegistroAlumno::Campo.
    using Textos = RegistroAlumno::Textos;

    explicit LibroRegistros(QString nombreArchivo, FileAccess& acceso = FileAccess::local());

    // 1 to 150.
    int registroActual() const { return m_registroActual; }
    // Slot numero (1 to 150) of Registros.
    const RegistroAlumno& registro(int numero) const;
    const TablaRegistros& tabla() const { return m_registros; }
    // What the grade file holds, as far as this book has read or written it.
    const TablaRegistros& tablaEnArchivo() const { return m_enArchivo; }

    // Operations that touch the file return the message to show when the file system fails, or nothing.

    // Creation of the screen: back to record 1, then the grade file (created when missing) fills the table.
    std::optional<QString> cargar();
    // Update_Form: the texts for the entry fields, which are also remembered as what the screen shows untouched.
    Textos mostrarActual();
    // Obtener_Datos: the entry fields' texts into the current slot. They then count as what the screen shows, so
    // that "Salir" after "Guardar Registro" takes whatever is typed once more.
    void tomarDatos(const Textos& enPantalla);
    // "Registro Anterior" / "Registro Siguiente": at the first or last record nothing is taken and nothing moves
    // (false); otherwise the texts are taken into the current slot and the current record moves by one.
    bool registroAnterior(const Textos& enPantalla);
    bool registroSiguiente(const Textos& enPantalla);
    // A record chosen elsewhere than by a step (1 to 150) becomes the current one; nothing is taken.
    void irA(int numero);
    // "Guardar Registro" after Obtener_Datos: the current slot is written in place, all or nothing, onto the disk.
    std::optional<QString> guardarRegistro();
    // "Salir": takes the entry fields first if they differ from what mostrarActual gave, then saves the whole table.
    std::optional<QString> salir(const Textos& enPantalla);
    // All 150 slots as records 1 to 150, written in place, all or nothing, onto the disk. Bytes past record 150
    // are never read nor written, and the file is never replaced, so its owner, permissions and links stay.
    std::optional<QString> guardarTodo();

    // The table as "Salir" would write it with these texts in the entry fields. Only an edited screen is taken: an
    // untouched blank record must stay NUL bytes rather than become spaces.
    TablaRegistros tablaParaGuardar(const Textos& enPantalla) const;
    // Whether "Salir" with these texts on the screen would change what the grade file holds, as far as this book
    // has read or written it. Only what a field can show counts: a blank record a step filled with spaces is no
    // change.
    bool hayCambios(const Textos& enPantalla) const;
    // Whether two tables show the same texts in every field of every record; two records in every field.
    static bool mismosDatos(const TablaRegistros& una, const TablaRegistros& otra);
    static bool mismoRegistro(const RegistroAlumno& uno, const RegistroAlumno& otro);
    // Whether "Salir" with these texts on the screen would leave the current record empty where the grade file
    // keeps a pupil's name in it (as after "Borrar"): the teacher is asked before a pupil goes.
    bool vaciariaRegistro(const Textos& enPantalla) const;
    // The current record back to what the grade file holds; mostrarActual then gives its texts.
    void conservarRegistro();
    // Changes kept from an earlier session take the table's place; the file is untouched, so they count as changes.
    void recuperar(const TablaRegistros& tabla);
    // The table back to what the grade file holds; the current record stays.
    void descartarCambios();
    // What the openings of the grade file since the last call had to tell the teacher though they went well (a
    // journal set aside), each once.
    QStringList tomarAvisos();

private:
    // Opens the grade file for one operation, remembering once it existed.
    std::optional<QString> abrir(ArchivoGrado& archivo);

    QString m_nombreArchivo;
    FileAccess& m_acceso;
    TablaRegistros m_registros{};
    // What the grade file holds: as read by cargar, then as each save left it.
    TablaRegistros m_enArchivo{};
    int m_registroActual = 1;
    Textos m_mostrados;
    bool m_archivoVisto = false;
    QStringList m_avisos;
};

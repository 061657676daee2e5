// A backup of a class's data in one file: the six grade files, a consistent copy of the history database, the
// archived school years (Cursos/<year>/) and a manifest with the date, the program's version and each file's size and
// SHA-256, packed as a zip, and sealed with the teacher's password when one is given. Restoring checks the whole copy
// first, keeps a copy of the data it replaces, and writes the grade files through their journal.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CopiaSeguridad
{
public:
    // The grade files a copy holds, grade 1 first, with the names they have in the working folder.
    static constexpr std::array<const char*, 6> ArchivosGrado{"PRIMERO.dat", "segundo.dat", "TERCERO.dat",
                                                              "cuarto.dat",  "quinto.dat",  "SEXTO.dat"};
    // The grades as their screens name them in messages, grade 1 first.
    static constexpr std::array<const char*, 6> NombresGrado{"PRIMER GRADO", "SEGUNDO GRADO", "TERCER GRADO",
                                                             "CUARTO GRADO", "QUINTO GRADO",  "SEXTO GRADO"};
    // The grade file of grado (1 to 6) in carpeta.
    static QString rutaGrado(const QString& carpeta, int grado);
    static constexpr const char* CarpetaCursos = "Cursos";
    // Beside the grade files: the copy of the data that each restore replaced, the last ones kept.
    static constexpr const char* CarpetaCopiasAnteriores = "Copias anteriores";
    static constexpr int CopiasAnterioresGuardadas = 10;

    // What a checked copy holds, and what the teacher is shown before it is restored.
    struct Contenido
    {
        struct Grado
        {
            int grado = 0;
            // Records with a name.
            int alumnos = 0;
        };
        QDateTime fecha;
        QString version;
        QList<Grado> grados;
        bool historial = false;
        // The archived years, as their folders are named.
        QStringList cursos;

        struct Archivo
        {
            QString nombre;
            QByteArray bytes;
        };
        QList<Archivo> archivos;
    };

    // The name a copy made on that date is offered under: "KEVRA1 copia 2026-12-13.kevra1".
    static QString nombreSugerido(QDate fecha);

    // Writes the copy of the data in carpeta (the working folder) to destino, sealed when contrasena is not empty.
    // Returns the Spanish message of a failure, or nothing.
    static std::optional<QString> crear(const QString& carpeta, const QString& destino, const QString& contrasena);
    // Reads and checks the whole copy at archivo (manifest, sizes, hashes, password) into contenido. Returns the
    // Spanish message of why it cannot be restored, or nothing.
    static std::optional<QString> leer(const QString& archivo, const QString& contrasena, Contenido& contenido);
    // Puts a checked copy's data in carpeta: refused while another copy of the program holds a grade; first the data
    // there now goes into a copy in "Copias anteriores"; then the grade files, the history and the archived years the
    // copy holds. Returns the Spanish message of a refusal or failure, or nothing.
    static std::optional<QString> restaurar(const Contenido& contenido, const QString& carpeta);
    // A copy of the data in carpeta as it is now, into "Copias anteriores", named after what is about to change it
    // ("restaurar", "importar") and when; past the last ones kept the oldest go. Made before anything rewrites the
    // data, whatever rewrites it. Returns the Spanish message of a failure, or nothing; copia is the copy's path.
    static std::optional<QString> guardarAnterior(const QString& carpeta, const QString& motivo, QString& copia);

    // The latest copy in "Copias anteriores" of carpeta that holds grado's file with pupils in it, read and checked;
    // the way back for a grade file that has gone.
    struct CopiaConGrado
    {
        QString ruta;
        Contenido contenido;
        int alumnos = 0; // the grade's records with a name in the copy
    };
    static std::optional<CopiaConGrado> ultimaConGrado(const QString& carpeta, int grado);
    // Puts back grado's file (1 to 6) of a checked copy in carpeta, under the grade's lock and through its journal,
    // and nothing else: the other grades and the history stay as they are. Returns the Spanish message of a refusal
    // or failure, or nothing.
    static std::optional<QString> restaurarGrado(const Contenido& contenido, const QString& carpeta, int grado);
};

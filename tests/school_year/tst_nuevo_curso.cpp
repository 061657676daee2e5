// The new school year on real grade files and a real history in a temporary folder: six full grades moved up, the
// finished year archived as it was, pupils who repeat, refusals (a grade held by another copy of the program, a year
// already archived, a grade with no room), and the removal of old archived years.
#include "backup/CopiaSeguridad.h"
#include "records/ArchivoGrado.h"
#include "results/HistorialEvaluaciones.h"
#include "school_year/CursosArchivados.h"
#include "school_year/NuevoCurso.h"
#include "tests/support/HeldGradeLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using Campo = RegistroAlumno::Campo;

// The day the teacher starts the new year, and a day of the year that ends.
const QDate Septiembre(2026, 9, 14);
const QDateTime Marzo(QDate(2026, 3, 10), QTime(10, 0));
const QString Terminado = QStringLiteral("2025-2026");
const QString Nuevo = QStringLiteral("2026-2027");

QString nameOf(int grado, int numero)
{
    return QStringLiteral("ALUMNO %1 DE %2º").arg(numero).arg(grado);
}

RegistroAlumno pupil(const QString& nombre, const QString& edad)
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, nombre);
    registro.llenarCampo(Campo::Edad, edad);
    return registro;
}

// An evaluated pupil's record: entries typed, results shown.
RegistroAlumno evaluated(int grado, int numero)
{
    RegistroAlumno registro = pupil(nameOf(grado, numero), QString::number(5 + grado));
    registro.llenarCampo(Campo::Resistencia, QStringLiteral("5:30"));
    registro.llenarCampo(Campo::Velocidad, QStringLiteral("9.1"));
    registro.llenarCampo(Campo::Abdominales, QStringLiteral("25"));
    registro.llenarCampo(Campo::Lagartijas, QStringLiteral("20"));
    registro.llenarCampo(Campo::Sentadillas, QStringLiteral("30"));
    return registro;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

HistorialEvaluaciones::Evaluacion evaluation(const QString& archivo, int numero, const QString& nombre)
{
    return {.fecha = Marzo,
            .archivo = archivo,
            .numero = numero,
            .nombre = nombre,
            .edad = QStringLiteral("9"),
            .sexo = Sexo::Mujer,
            .entradas = {QStringLiteral("5:30"), QStringLiteral("9.1"), QStringLiteral("20"), QStringLiteral("25"),
                         QStringLiteral("30")},
            .celdas = {QStringLiteral("80"), QStringLiteral("II"), QStringLiteral("70"), QStringLiteral("75"),
                       QStringLiteral("II"), QStringLiteral("60"), QStringLiteral("III"), QStringLiteral("II")}};
}

// Six grades of the finished year in a temporary folder, each full but for the slots given, and the history beside.
class School
{
public:
    explicit School(const QList<std::pair<int, int>>& blanks = {})
    {
        m_ok = m_dir.isValid();
        for (int grado = 1; grado <= 6 && m_ok; ++grado) {
            TablaRegistros tabla{};
            for (int numero = 1; numero <= ArchivoGrado::NumeroRegistros; ++numero)
                if (!blanks.contains(std::pair(grado, numero)))
                    tabla[std::size_t(numero - 1)] = numero % 3 == 0
                                                         ? evaluated(grado, numero)
                                                         : pupil(nameOf(grado, numero), QString::number(5 + grado));
            QFile file(grade(grado));
            m_ok = file.open(QIODevice::WriteOnly) &&
                   file.write(ArchivoGrado::bytesDe(tabla)) == ArchivoGrado::TamanoCompleto;
        }
    }
    bool isValid() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString grade(int grado) const
    {
        return QDir(path()).filePath(QLatin1String(CopiaSeguridad::ArchivosGrado[std::size_t(grado - 1)]));
    }
    QString archived(int grado) const
    {
        return QDir(NuevoCurso::carpetaDelCurso(path(), Terminado))
            .filePath(QLatin1String(CopiaSeguridad::ArchivosGrado[std::size_t(grado - 1)]));
    }
    QString database() const { return QDir(path()).filePath(HistorialEvaluaciones::nombreArchivo()); }
    TablaRegistros table(int grado) const { return ArchivoGrado::tablaDe(bytesOf(grade(grado))); }
    std::array<QByteArray, 6> files() const
    {
        std::array<QByteArray, 6> bytes;
        for (int grado = 1; grado <= 6; ++grado)
            bytes[std::size_t(grado - 1)] = bytesOf(grade(grado));
        return bytes;
    }
    QStringList copies() const
    {
        return QDir(QDir(path()).filePath(QLatin1String(CopiaSeguridad::CarpetaCopiasAnteriores)))
            .entryList(QDir::Files);
    }
    bool archiveExists() const { return QFileInfo::exists(NuevoCurso::carpetaDelCurso(path(), Terminado)); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Every row of a table, in the order of its key, as text: what "no row changed" compares.
QStringList rowsOf(const QString& database, const QString& sql)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(sql);
            while (query.next()) {
                QStringList fields;
                for (int i = 0; i < query.record().count(); ++i)
                    fields << query.value(i).toString();
                rows << fields.join(u'|');
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return rows;
}

void execute(const QString& database, const QString& sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("exec"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("exec"));
}

} // namespace

class NuevoCursoTest : public QObject
{
    Q_OBJECT

private slots:
    // Six full grades but for two slots: everyone moves up a grade in the same slot, the results and entries go,
    // the age grows by one or comes from the birth date, first grade is empty; the archive holds the files as they
    // were, read-only; the history keeps every row and places each pupil in the new year.
    void sixGradesMoveUp()
    {
        // Grade 2's slot 150 leaves grade 3's 150 free for the pupil who stays there; grade 4's slot 140 is free
        // for the fifth-grade pupil who stays, whose own slot the fourth grade's pupil takes.
        School school({{2, 150}, {4, 140}});
        QVERIFY(school.isValid());
        const std::array<QByteArray, 6> before = school.files();
        {
            HistorialEvaluaciones historial(school.database());
            QCOMPARE(historial.abrir(), std::nullopt);
            // Evaluated pupils in every grade, one with a birth date known, and a sixth-grade pupil who leaves.
            for (int grado = 1; grado <= 6; ++grado)
                QCOMPARE(historial.anotar(evaluation(school.grade(grado), 3, nameOf(grado, 3))), std::nullopt);
            QCOMPARE(historial.fijarIdentidad(school.grade(2), 6, nameOf(2, 6), QStringLiteral("NIA-26"),
                                              QDate(2018, 10, 1), Marzo),
                     std::nullopt);
        }
        const QStringList evaluations =
            rowsOf(school.database(), QStringLiteral("SELECT * FROM evaluaciones ORDER BY id"));
        const QStringList pupils = rowsOf(school.database(), QStringLiteral("SELECT * FROM alumnos ORDER BY id"));
        const QStringList places = rowsOf(school.database(), QStringLiteral("SELECT * FROM plazas ORDER BY 1, 2, 3"));
        QCOMPARE(evaluations.size(), 6);

        NuevoCurso::Repetidores repiten;
        repiten[2].insert(150);
        repiten[4].insert(20);
        HistorialEvaluaciones historial(school.database());
        QCOMPARE(historial.abrir(), std::nullopt);
        const NuevoCurso::Plan plan = NuevoCurso::planear(school.path(), &historial, repiten, Septiembre);
        QCOMPARE(plan.rechazo, QString());
        QCOMPARE(plan.cursoTerminado, Terminado);
        QCOMPARE(plan.cursoNuevo, Nuevo);
        NuevoCurso::Resumen resumen;
        QCOMPARE(NuevoCurso::aplicar(school.path(), historial, repiten, resumen, Septiembre), std::nullopt);
        QCOMPARE(resumen.plan.tablas, plan.tablas);

        // The finished year, byte for byte, readable by the teacher alone and by nobody writable.
        for (int grado = 1; grado <= 6; ++grado) {
            QCOMPARE(bytesOf(school.archived(grado)), before[std::size_t(grado - 1)]);
            QCOMPARE(modeOf(school.archived(grado)), mode_t(0400));
        }
        QCOMPARE(modeOf(NuevoCurso::carpetaDelCurso(school.path(), Terminado)), mode_t(0700));
        QCOMPARE(school.copies().size(), 1);
        QVERIFY2(school.copies().first().contains(QStringLiteral("nuevo curso")), qPrintable(school.copies().first()));

        QCOMPARE(school.table(1), TablaRegistros{});
        for (int grado = 2; grado <= 6; ++grado) {
            const TablaRegistros tabla = school.table(grado);
            for (int numero : {1, 3, 99, 149}) {
                QCOMPARE(tabla[std::size_t(numero - 1)], pupil(nameOf(grado - 1, numero), QString::number(5 + grado)));
            }
        }
        QCOMPARE(school.table(3)[5], pupil(nameOf(2, 6), QStringLiteral("7"))); // from the birth date
        QCOMPARE(school.table(3)[149], pupil(nameOf(3, 150), QStringLiteral("9")));
        QCOMPARE(school.table(5)[139], pupil(nameOf(5, 20), QStringLiteral("11")));
        QCOMPARE(school.table(5)[19], pupil(nameOf(4, 20), QStringLiteral("10")));
        QCOMPARE(school.table(6)[19], RegistroAlumno());
        QVERIFY(!QFile::exists(school.grade(1) + QStringLiteral(".journal")));

        // Every row the history held is there still; the new year's places are added.
        QCOMPARE(rowsOf(school.database(), QStringLiteral("SELECT * FROM evaluaciones ORDER BY id")), evaluations);
        QCOMPARE(rowsOf(school.database(), QStringLiteral("SELECT * FROM alumnos ORDER BY id")).mid(0, pupils.size()),
                 pupils);
        const QStringList after = rowsOf(school.database(), QStringLiteral("SELECT * FROM plazas ORDER BY 1, 2, 3"));
        for (const QString& place : places)
            QVERIFY2(after.contains(place), qPrintable(place));
        QCOMPARE(historial.cursoActual(), Nuevo);

        // Each evaluated pupil sits a grade up with the same evaluations; the sixth-grade pupil who left is found
        // in the archived year.
        const QDate octubre(2026, 10, 1), enElTerminado = historial.diaDelCurso(Terminado);
        for (int grado = 1; grado <= 5; ++grado) {
            const auto antes = historial.alumnoEn(school.grade(grado), 3, enElTerminado);
            const auto ahora = historial.alumnoEn(school.grade(grado + 1), 3, octubre);
            QVERIFY(antes && ahora);
            QCOMPARE(ahora->id, antes->id);
            QCOMPARE(historial.evaluacionesDe(ahora->id).size(), 1);
        }
        const auto salio = historial.alumnoEn(school.archived(6), 3, enElTerminado);
        QVERIFY(salio);
        QCOMPARE(salio->nombre, nameOf(6, 3));
        QCOMPARE(historial.evaluacionesDe(salio->id).size(), 1);
        const auto repite = historial.alumnoEn(school.grade(5), 140, octubre);
        QVERIFY(repite);
        QCOMPARE(repite->nombre, nameOf(5, 20));

        // The summary says what moved and where both the archive and the copy are.
        const QString summary = NuevoCurso::textoResumen(resumen);
        QVERIFY2(summary.contains(QStringLiteral("Suben de grado: 746 alumnos. Repiten: 2. Terminan sexto y dejan el "
                                                 "colegio: 150.")),
                 qPrintable(summary));
        QVERIFY2(summary.contains(QDir::toNativeSeparators(resumen.archivo)), qPrintable(summary));
        QVERIFY2(summary.contains(QDir::toNativeSeparators(resumen.copia)), qPrintable(summary));

        // The year just started is not closed again.
        NuevoCurso::Resumen otra;
        const auto again = NuevoCurso::aplicar(school.path(), historial, {}, otra, Septiembre.addDays(20));
        QVERIFY(again);
        QVERIFY2(again->contains(QStringLiteral("El curso 2026-2027 acaba de empezar")), qPrintable(*again));
    }

    // The years closed and opened follow the start of the school year the teacher keeps: the archive is named for
    // the year that ends, and the day "Nuevo curso" runs is the new year's first.
    void theYearsFollowTheSchoolsStart_data()
    {
        QTest::addColumn<QString>("start"); // empty: the C locale's, 1 September
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("finished");
        QTest::addColumn<QString>("next");
        QTest::newRow("September") << "" << Septiembre << "2025-2026"
                                   << "2026-2027";
        QTest::newRow("July, before the holidays") << "" << QDate(2027, 7, 1) << "2026-2027"
                                                   << "2027-2028";
        QTest::newRow("México, 24 August") << "08-31 lunes" << QDate(2026, 8, 24) << "2025-2026"
                                           << "2026-2027";
        QTest::newRow("Argentina, March") << "03-01" << QDate(2027, 3, 2) << "2026"
                                          << "2027";
        QTest::newRow("Argentina, December") << "03-01" << QDate(2027, 12, 20) << "2027"
                                             << "2028";
    }
    void theYearsFollowTheSchoolsStart()
    {
        QFETCH(QString, start);
        QFETCH(QDate, day);
        QFETCH(QString, finished);
        QFETCH(QString, next);
        School school;
        QVERIFY(school.isValid());
        HistorialEvaluaciones historial(school.database());
        QCOMPARE(historial.abrir(), std::nullopt);
        DatosCentro datos;
        datos.inicioCurso = InicioCurso::deTexto(start);
        QCOMPARE(historial.fijarDatosCentro(datos), std::nullopt);
        NuevoCurso::Resumen resumen;
        QCOMPARE(NuevoCurso::aplicar(school.path(), historial, {}, resumen, day), std::nullopt);
        QCOMPARE(resumen.plan.cursoTerminado, finished);
        QCOMPARE(resumen.plan.cursoNuevo, next);
        QCOMPARE(resumen.archivo, NuevoCurso::carpetaDelCurso(school.path(), finished));
        QVERIFY(QFileInfo::exists(QDir(resumen.archivo).filePath(QStringLiteral("cuarto.dat"))));
        QCOMPARE(historial.cursoActual(), next);
        QCOMPARE(historial.calendario().de(day), next);
        QCOMPARE(historial.calendario().de(day.addDays(-1)), finished);
    }

    // Refusals change nothing: no file, no archive, no copy, no row.
    void refusedUnchanged_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("said");
        QTest::newRow("year already archived")
            << QStringLiteral("archived") << QStringLiteral("El curso 2025-2026 ya está guardado en");
        QTest::newRow("no room for a pupil who repeats")
            << QStringLiteral("full")
            << QStringLiteral("TERCER GRADO tendría más de 150 alumnos: 1 de los que repiten");
        QTest::newRow("grade open in another copy") << QStringLiteral("held") << QStringLiteral("TERCER GRADO");
    }
    void refusedUnchanged()
    {
        QFETCH(QString, why);
        QFETCH(QString, said);
        School school;
        QVERIFY(school.isValid());
        NuevoCurso::Repetidores repiten;
        std::optional<HeldGradeLock> holder;
        if (why == u"archived") {
            QVERIFY(QDir().mkpath(NuevoCurso::carpetaDelCurso(school.path(), Terminado)));
        } else if (why == u"full") {
            repiten[2].insert(10);
        } else {
            holder.emplace(school.grade(3));
            QVERIFY2(holder->held(), qPrintable(holder->reason()));
            said += QStringLiteral(" ya está abierto");
        }
        const std::array<QByteArray, 6> before = school.files();

        HistorialEvaluaciones historial(school.database());
        if (why != u"held")
            QVERIFY(!NuevoCurso::planear(school.path(), nullptr, repiten, Septiembre).rechazo.isEmpty());
        NuevoCurso::Resumen resumen;
        const std::optional<QString> refusal =
            NuevoCurso::aplicar(school.path(), historial, repiten, resumen, Septiembre);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(said), qPrintable(*refusal));
        QVERIFY2(refusal->contains(QStringLiteral("No se ha cambiado nada")) ||
                     refusal->contains(QStringLiteral("no se ha cambiado nada")),
                 qPrintable(*refusal));
        QCOMPARE(school.files(), before);
        QVERIFY(school.copies().isEmpty());
        QCOMPARE(school.archiveExists(), why == u"archived");
        QCOMPARE(historial.cursoActual(), QString());

        if (why == u"held") {
            QVERIFY2(refusal->contains(QString::number(holder->processId())), qPrintable(*refusal));
            QVERIFY(holder->release());
            QCOMPARE(NuevoCurso::aplicar(school.path(), historial, repiten, resumen, Septiembre), std::nullopt);
            QVERIFY(school.archiveExists());
        }
    }

    // Which year ends when none was started here: the one of the day, the one just ended from September on, unless
    // most pupils of the grades already sit in this year's places (the lists imported since September), and then
    // that year has only begun and cannot end.
    void finishedYear_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("placedThisYear");
        QTest::addColumn<QString>("terminado");
        QTest::addColumn<bool>("refused");
        QTest::newRow("September") << QDate(2026, 9, 1) << 0 << Terminado << false;
        QTest::newRow("December") << QDate(2026, 12, 14) << 0 << Terminado << false;
        QTest::newRow("September, one pupil evaluated already") << QDate(2026, 9, 20) << 1 << Terminado << false;
        QTest::newRow("December, the lists imported this year") << QDate(2026, 12, 14) << 900 << Nuevo << true;
        QTest::newRow("June, the year ending") << QDate(2026, 6, 25) << 0 << Terminado << false;
        QTest::newRow("January") << QDate(2027, 1, 8) << 0 << Nuevo << false;
    }
    void finishedYear()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, placedThisYear);
        QFETCH(QString, terminado);
        QFETCH(bool, refused);
        School school;
        QVERIFY(school.isValid());
        HistorialEvaluaciones historial(school.database());
        QCOMPARE(historial.abrir(), std::nullopt);
        QList<HistorialEvaluaciones::IdentidadEnPlaza> placed;
        for (int i = 0; i < placedThisYear; ++i) {
            const int grado = 1 + i / ArchivoGrado::NumeroRegistros;
            const int numero = 1 + i % ArchivoGrado::NumeroRegistros;
            placed.append({school.grade(grado), numero, nameOf(grado, numero), {}, {}, std::nullopt});
        }
        QCOMPARE(historial.fijarIdentidades(placed, QDateTime(hoy, QTime(9, 0))), std::nullopt);

        const NuevoCurso::Plan plan = NuevoCurso::planear(school.path(), &historial, {}, hoy);
        QCOMPARE(plan.cursoTerminado, terminado);
        // A year is closed only once it is over.
        QCOMPARE(plan.rechazo.isEmpty(), !refused);
    }

    // A year started in June: from that day on the pupils sit in the new year's slots, and the archived year still
    // reads the old ones. A database of this version from before the current year was kept takes it alike.
    void yearStartedInJune()
    {
        School school({{5, 1}});
        QVERIFY(school.isValid());
        {
            HistorialEvaluaciones historial(school.database());
            QCOMPARE(historial.abrir(), std::nullopt);
            QCOMPARE(historial.anotar(evaluation(school.grade(4), 1, nameOf(4, 1))), std::nullopt);
        }
        execute(school.database(), QStringLiteral("DROP TABLE curso_actual"));

        const QDate junio(2026, 6, 26);
        HistorialEvaluaciones historial(school.database());
        QCOMPARE(historial.abrir(), std::nullopt);
        NuevoCurso::Resumen resumen;
        QCOMPARE(NuevoCurso::aplicar(school.path(), historial, {}, resumen, junio), std::nullopt);
        QCOMPARE(resumen.plan.cursoTerminado, Terminado);
        HistorialEvaluaciones reopened(school.database());
        QCOMPARE(reopened.abrir(), std::nullopt);
        QCOMPARE(reopened.cursoActual(), Nuevo);
        const auto ahora = reopened.alumnoEn(school.grade(5), 1, junio.addDays(2));
        QVERIFY(ahora);
        QCOMPARE(ahora->nombre, nameOf(4, 1));
        QVERIFY(reopened.diaDelCurso(Terminado) < junio);
        const auto antes = reopened.alumnoEn(school.grade(4), 1, reopened.diaDelCurso(Terminado));
        QVERIFY(antes);
        QCOMPARE(antes->id, ahora->id);
    }

    // "Quitar cursos antiguos": the years older than those kept go, with their read-only files; the rest, and
    // anything that is no school year, stay.
    void oldYearsRemoved_data()
    {
        QTest::addColumn<int>("kept");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("five") << 5 << QStringList{QStringLiteral("2020-2021"), QStringLiteral("2019-2020")};
        QTest::newRow("one") << 1
                             << QStringList{QStringLiteral("2024-2025"), QStringLiteral("2023-2024"),
                                            QStringLiteral("2020-2021"), QStringLiteral("2019-2020")};
        QTest::newRow("ten") << 10 << QStringList();
    }
    void oldYearsRemoved()
    {
        QFETCH(int, kept);
        QFETCH(QStringList, removed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList years{QStringLiteral("2019-2020"), QStringLiteral("2020-2021"), QStringLiteral("2023-2024"),
                                QStringLiteral("2024-2025"), QStringLiteral("2025-2026")};
        for (const QString& name : years + QStringList{QStringLiteral("fotos"), QStringLiteral("2019-2021")}) {
            const QString folder = NuevoCurso::carpetaDelCurso(dir.path(), name);
            QVERIFY(QDir().mkpath(folder));
            const QString file = QDir(folder).filePath(QStringLiteral("cuarto.dat"));
            QFile write(file);
            QVERIFY(write.open(QIODevice::WriteOnly));
            write.close();
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        }
        QCOMPARE(CursosArchivados::lista(dir.path()),
                 (QStringList{QStringLiteral("2025-2026"), QStringLiteral("2024-2025"), QStringLiteral("2023-2024"),
                              QStringLiteral("2020-2021"), QStringLiteral("2019-2020")}));
        const QStringList old = CursosArchivados::anteriores(dir.path(), Nuevo, kept);
        QCOMPARE(old, removed);
        QStringList quitados;
        QCOMPARE(CursosArchivados::quitar(dir.path(), old, quitados), std::nullopt);
        QCOMPARE(quitados, removed);
        for (const QString& name : years + QStringList{QStringLiteral("fotos")})
            QCOMPARE(QFileInfo::exists(NuevoCurso::carpetaDelCurso(dir.path(), name)), !removed.contains(name));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> held = HeldGradeLock::holdIfAsked(argc, argv))
        return *held;
    NuevoCursoTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nuevo_curso.moc"

#include "class_lists/ListaClase.h"

#include "class_lists/FoldedText.h"
#include "class_lists/LecturaCampos.h"
#include "class_lists/SheetFile.h"
#include "records/Windows1252.h"

#include <algorithm>

namespace {

// Title rows (the school, the year, the class) stand above the header; a list whose header is further down is not
// one this program knows.
constexpr int FilasHastaEncabezado = 30;

// Identifiers from the one most worth keeping to the last resort.
constexpr SentidoColumna Identificadores[] = {
    SentidoColumna::IdentificadorEscolar,
    SentidoColumna::Identificador,
    SentidoColumna::Matricula,
    SentidoColumna::Curp,
    SentidoColumna::Run,
    SentidoColumna::DniPasaporte,
};

bool esDeNombre(SentidoColumna sentido)
{
    return sentido == SentidoColumna::NombreCompleto || sentido == SentidoColumna::Nombre ||
           sentido == SentidoColumna::PrimerApellido || sentido == SentidoColumna::Apellidos;
}

QString juntar(const QStringList& partes, const QString& separador)
{
    QStringList llenas;
    for (const QString& parte : partes) {
        if (!parte.isEmpty())
            llenas.append(parte);
    }
    return llenas.join(separador);
}

QString componerNombre(const QString& nombre, const QString& apellidos, ListaClase::OrdenNombre orden)
{
    if (orden == ListaClase::OrdenNombre::NombreApellidos)
        return juntar({nombre, apellidos}, QStringLiteral(" "));
    return juntar({apellidos, nombre}, QStringLiteral(", "));
}

QStringList plegadas(const QStringList& celdas)
{
    QStringList resultado;
    for (const QString& celda : celdas)
        resultado.append(FoldedText::fold(celda));
    while (!resultado.isEmpty() && resultado.back().isEmpty())
        resultado.removeLast();
    return resultado;
}

// Why a name that a grade file cannot hold is left out, with the characters at fault.
QString motivoNoGuardable(const QString& caracteres)
{
    bool otraEscritura = false;
    for (const char32_t c : caracteres.toUcs4()) {
        const QChar::Script escritura = QChar::script(c);
        otraEscritura = otraEscritura || (escritura != QChar::Script_Latin && escritura != QChar::Script_Common &&
                                          escritura != QChar::Script_Inherited);
    }
    QStringList lista;
    for (const char32_t c : caracteres.toUcs4())
        lista.append(QString::fromUcs4(&c, 1));
    if (otraEscritura)
        return QStringLiteral("El nombre está escrito con letras de otra escritura (%1), que un archivo de grado no "
                              "puede guardar: escríbalo con letras latinas en la lista.")
            .arg(lista.join(QLatin1Char(' ')));
    return QStringLiteral("El nombre lleva %1, que un archivo de grado no puede guardar: cámbielo en la lista.")
        .arg(QStringLiteral("«%1»").arg(lista.join(QStringLiteral("», «"))));
}

} // namespace

ListaClase ListaClase::leer(const QString& ruta)
{
    const SheetData hoja = SheetFile::read(ruta);
    ListaClase lista = desdeCeldas(hoja.rows);
    lista.m_error = hoja.error;
    return lista;
}

ListaClase ListaClase::desdeCeldas(const QList<QStringList>& celdas)
{
    ListaClase lista;
    lista.m_celdas = celdas;
    lista.buscarEncabezado();
    lista.leerFilas();
    return lista;
}

QList<ListaClase::Columna> ListaClase::columnasDesconocidas() const
{
    QList<Columna> desconocidas;
    for (const Columna& columna : m_columnas) {
        if (columna.sentido != SentidoColumna::Ninguno)
            continue;
        bool llena = !columna.encabezado.isEmpty();
        for (qsizetype i = m_filaEncabezado; i < m_celdas.size() && !llena; ++i)
            llena = !m_celdas[i].value(columna.indice).trimmed().isEmpty();
        if (llena)
            desconocidas.append(columna);
    }
    return desconocidas;
}

void ListaClase::ponerSentido(int indice, SentidoColumna sentido)
{
    for (Columna& columna : m_columnas) {
        if (columna.indice == indice)
            columna.sentido = sentido;
        else if (columna.sentido == sentido && sentido != SentidoColumna::Grupo)
            columna.sentido = SentidoColumna::Ninguno; // the teacher's pick holds it now
    }
    leerFilas();
}

void ListaClase::ponerOrdenNombre(OrdenNombre orden)
{
    m_orden = orden;
    leerFilas();
}

void ListaClase::ponerGradoParaTodas(int grado)
{
    m_gradoParaTodas = grado >= 1 && grado <= 6 ? grado : 0;
    leerFilas();
}

void ListaClase::buscarEncabezado()
{
    m_filaEncabezado = 0;
    m_columnas.clear();
    qsizetype anchura = 0;
    for (const QStringList& fila : std::as_const(m_celdas))
        anchura = std::max(anchura, fila.size());
    const qsizetype hasta = std::min<qsizetype>(m_celdas.size(), FilasHastaEncabezado);
    // The header names at least two things this program knows, the pupil's name among them where a row does, or
    // only the name in a list of names alone; a title row ("Curso 2025-2026") names none.
    int sinNombre = 0;
    for (qsizetype i = 0; i < hasta && m_filaEncabezado == 0; ++i) {
        int conocidas = 0;
        int llenas = 0;
        bool nombre = false;
        for (const QString& celda : m_celdas[i]) {
            const SentidoColumna sentido = sentidoDeEncabezado(celda);
            conocidas += sentido != SentidoColumna::Ninguno;
            llenas += !celda.trimmed().isEmpty();
            nombre = nombre || esDeNombre(sentido);
        }
        if (nombre && (conocidas >= 2 || conocidas == llenas))
            m_filaEncabezado = static_cast<int>(i) + 1;
        else if (conocidas >= 2 && sinNombre == 0)
            sinNombre = static_cast<int>(i) + 1;
    }
    if (m_filaEncabezado == 0)
        m_filaEncabezado = sinNombre;
    const QStringList encabezado = m_filaEncabezado > 0 ? m_celdas[m_filaEncabezado - 1] : QStringList();
    QList<SentidoColumna> vistos;
    for (qsizetype i = 0; i < anchura; ++i) {
        Columna columna{static_cast<int>(i), encabezado.value(i).simplified(), SentidoColumna::Ninguno};
        columna.sentido = sentidoDeEncabezado(columna.encabezado);
        // Where a meaning comes twice, the first column holds it and the other waits for the teacher; a list may
        // have several group columns ("Unidad", "Curso", "Enseñanza"), read in turn.
        if (columna.sentido != SentidoColumna::Grupo && vistos.contains(columna.sentido))
            columna.sentido = SentidoColumna::Ninguno;
        vistos.append(columna.sentido);
        m_columnas.append(columna);
    }
    const auto tiene = [this](SentidoColumna sentido) {
        return std::any_of(m_columnas.cbegin(), m_columnas.cend(),
                           [sentido](const Columna& columna) { return columna.sentido == sentido; });
    };
    // A lone "Nombre" column, with no surname beside it, holds the whole name.
    if (!tiene(SentidoColumna::PrimerApellido) && !tiene(SentidoColumna::SegundoApellido) &&
        !tiene(SentidoColumna::Apellidos) && !tiene(SentidoColumna::NombreCompleto)) {
        for (Columna& columna : m_columnas) {
            if (columna.sentido == SentidoColumna::Nombre)
                columna.sentido = SentidoColumna::NombreCompleto;
        }
    }
}

QString ListaClase::celda(const QStringList& celdas, SentidoColumna sentido) const
{
    for (const Columna& columna : m_columnas) {
        if (columna.sentido == sentido)
            return celdas.value(columna.indice).simplified();
    }
    return {};
}

void ListaClase::leerFilas()
{
    m_filas.clear();
    const QStringList encabezado = m_filaEncabezado > 0 ? plegadas(m_celdas[m_filaEncabezado - 1]) : QStringList();
    for (qsizetype i = m_filaEncabezado; i < m_celdas.size(); ++i) {
        const QStringList& celdas = m_celdas[i];
        const bool vacia =
            std::all_of(celdas.cbegin(), celdas.cend(), [](const QString& c) { return c.trimmed().isEmpty(); });
        // Blank rows, and the header repeated at the top of each printed page, are not pupils.
        if (vacia || (!encabezado.isEmpty() && plegadas(celdas) == encabezado))
            continue;
        m_filas.append(leerFila(static_cast<int>(i) + 1, celdas));
    }
}

FilaLista ListaClase::leerFila(int numero, const QStringList& celdas) const
{
    FilaLista fila;
    fila.fila = numero;

    const QString completo = celda(celdas, SentidoColumna::NombreCompleto);
    const QString nombre = celda(celdas, SentidoColumna::Nombre);
    QString apellidos = celda(celdas, SentidoColumna::Apellidos);
    if (apellidos.isEmpty()) {
        apellidos =
            juntar({celda(celdas, SentidoColumna::PrimerApellido), celda(celdas, SentidoColumna::SegundoApellido)},
                   QStringLiteral(" "));
    }
    if (!nombre.isEmpty() || !apellidos.isEmpty()) {
        fila.nombre = componerNombre(nombre, apellidos, m_orden);
    } else if (const qsizetype coma = completo.indexOf(QLatin1Char(',')); coma >= 0) {
        fila.nombre = componerNombre(completo.mid(coma + 1).trimmed(), completo.left(coma).trimmed(), m_orden);
    } else {
        // Without a comma nobody can tell where the given name ends: it is kept as the list writes it.
        fila.nombre = completo;
    }

    // A grade file holds a name in Windows-1252: the row shows and takes the nearest form it holds, never a name
    // that would come back another.
    const Windows1252::Closest guardable = Windows1252::closest(fila.nombre);
    if (guardable.unrepresentable.isEmpty()) {
        if (guardable.text != fila.nombre.normalized(QString::NormalizationForm_C))
            fila.nombreEnLista = fila.nombre;
        fila.nombre = guardable.text;
    }

    fila.sexo = LecturaCampos::sexo(celda(celdas, SentidoColumna::Sexo));
    fila.fechaNacimiento = LecturaCampos::fecha(celda(celdas, SentidoColumna::FechaNacimiento));
    for (const SentidoColumna sentido : Identificadores) {
        fila.identificador = celda(celdas, sentido);
        if (!fila.identificador.isEmpty())
            break;
    }
    if (const auto curp = LecturaCampos::curp(celda(celdas, SentidoColumna::Curp))) {
        if (!fila.sexo)
            fila.sexo = curp->sexo;
        if (!fila.fechaNacimiento.isValid())
            fila.fechaNacimiento = curp->fechaNacimiento;
    }

    // The grade: from a "Grado" column beside the group's letter, or from the first group column that names one.
    bool hayGrupo = false;
    bool otraEtapa = false;
    const QString grado = celda(celdas, SentidoColumna::Grado);
    QString grupo = celda(celdas, SentidoColumna::Grupo);
    if (!grado.isEmpty()) {
        hayGrupo = true;
        const LecturaCampos::LecturaGrado lectura = LecturaCampos::grado(grado);
        fila.grado = lectura.grado;
        otraEtapa = lectura.otraEtapa;
        fila.grupo = juntar({grado, grupo}, QStringLiteral(" "));
    } else {
        for (const Columna& columna : m_columnas) {
            const QString texto =
                columna.sentido == SentidoColumna::Grupo ? celdas.value(columna.indice).simplified() : QString();
            if (texto.isEmpty())
                continue;
            if (!hayGrupo)
                fila.grupo = texto;
            hayGrupo = true;
            const LecturaCampos::LecturaGrado lectura = LecturaCampos::grado(texto);
            if (lectura.grado > 0 || lectura.otraEtapa) {
                fila.grupo = texto;
                fila.grado = lectura.grado;
                otraEtapa = lectura.otraEtapa;
                break;
            }
        }
    }
    if (fila.grado == 0 && !otraEtapa)
        fila.grado = m_gradoParaTodas;

    if (fila.nombre.isEmpty())
        fila.motivoOmision = QStringLiteral("Falta el nombre.");
    else if (!guardable.unrepresentable.isEmpty())
        fila.motivoOmision = motivoNoGuardable(guardable.unrepresentable);
    else if (otraEtapa)
        fila.motivoOmision = QStringLiteral("No es de Educación Primaria (%1).").arg(fila.grupo);
    else if (fila.grado == 0 && hayGrupo)
        fila.motivoOmision = QStringLiteral("No se sabe a qué grado va (%1): elija el grado.").arg(fila.grupo);
    else if (fila.grado == 0)
        fila.motivoOmision = QStringLiteral("Falta el grado: elija el grado de la lista.");
    return fila;
}

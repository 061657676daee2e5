/*
 * Keeps three views of one grade: m_registros, the working table; m_enArchivo, what the file held
 * after the last successful read or write; and m_mostrados, the texts last given to or taken from
 * the screen. Each file operation opens a fresh ArchivoGrado through abrir, and m_enArchivo
 * follows the table only after that operation succeeds. A failed save therefore leaves its changes
 * still counted by hayCambios. Screen texts come in through tomarDatos, the two steps and salir,
 * and tablaParaGuardar is what both hayCambios and vaciariaRegistro compare against m_enArchivo.
 */
#include "records/LibroRegistros.h"

#include <algorithm>
#include <utility>

using Campo = RegistroAlumno::Campo;

LibroRegistros::LibroRegistros(QString nombreArchivo, FileAccess& acceso)
    : m_nombreArchivo(std::move(nombreArchivo)), m_acceso(acceso)
{}

const RegistroAlumno& LibroRegistros::registro(int numero) const
{
    // Record numbers are 1-based, so registro(150) is m_registros[149].
    Q_ASSERT(numero >= 1 && numero <= NumeroRegistros);
    return m_registros[std::size_t(numero - 1)];
}

std::optional<QString> LibroRegistros::cargar()
{
    // Everything is reset before the file is opened, so nothing from an earlier load survives. If
    // a read fails, the table may hold only the records read so far, while m_enArchivo stays
    // blank.
    m_registroActual = 1;
    m_registros.fill(RegistroAlumno());
    m_enArchivo.fill(RegistroAlumno());
    m_mostrados = Textos();

    ArchivoGrado archivo(m_nombreArchivo, m_acceso);
    if (auto error = abrir(archivo))
        return error;
    // An empty file is not read, so every record stays blank.
    if (!archivo.estaVacio()) {
        for (int numero = 1; numero <= NumeroRegistros; ++numero) {
            if (auto error = archivo.leer(numero, m_registros[std::size_t(numero - 1)]))
                return error;
        }
    }
    archivo.cerrar();
    // The file copy matches the table only once all 150 records have been read.
    m_enArchivo = m_registros;
    return std::nullopt;
}

LibroRegistros::Textos LibroRegistros::mostrarActual()
{
    const RegistroAlumno& actual = registro(m_registroActual);
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        m_mostrados[std::size_t(i)] = actual.textoVisible(Campo(i));
    return m_mostrados;
}

void LibroRegistros::tomarDatos(const Textos& enPantalla)
{
    // desdeTextos stores each text cut and space-padded to its field's width.
    m_registros[std::size_t(m_registroActual - 1)] = RegistroAlumno::desdeTextos(enPantalla);
    m_mostrados = enPantalla;
}

bool LibroRegistros::registroAnterior(const Textos& enPantalla)
{
    if (m_registroActual <= 1)
        return false;
    tomarDatos(enPantalla);
    --m_registroActual;
    return true;
}

bool LibroRegistros::registroSiguiente(const Textos& enPantalla)
{
    if (m_registroActual >= NumeroRegistros)
        return false;
    tomarDatos(enPantalla);
    ++m_registroActual;
    return true;
}

void LibroRegistros::irA(int numero)
{
    // Out-of-range numbers are pulled in: irA(0) gives 1 and irA(200) gives 150.
    m_registroActual = std::clamp(numero, 1, NumeroRegistros);
}

std::optional<QString> LibroRegistros::guardarRegistro()
{
    ArchivoGrado archivo(m_nombreArchivo, m_acceso);
    if (auto error = abrir(archivo))
        return error;
    // On failure the file copy keeps its old slot, so the record still counts as changed.
    if (auto error = archivo.escribir(m_registroActual, registro(m_registroActual)))
        return error;
    archivo.cerrar();
    m_enArchivo[std::size_t(m_registroActual - 1)] = registro(m_registroActual);
    return std::nullopt;
}

std::optional<QString> LibroRegistros::salir(const Textos& enPantalla)
{
    // Exactly what hayCambios compares with the file is saved; the screen then counts as taken, as after tomarDatos.
    m_registros = tablaParaGuardar(enPantalla);
    m_mostrados = enPantalla;
    return guardarTodo();
}

std::optional<QString> LibroRegistros::guardarTodo()
{
    ArchivoGrado archivo(m_nombreArchivo, m_acceso);
    if (auto error = abrir(archivo))
        return error;
    if (auto error = archivo.escribirTodos(m_registros))
        return error;
    archivo.cerrar();
    m_enArchivo = m_registros;
    return std::nullopt;
}

TablaRegistros LibroRegistros::tablaParaGuardar(const Textos& enPantalla) const
{
    TablaRegistros tabla = m_registros;
    if (enPantalla != m_mostrados)
        tabla[std::size_t(m_registroActual - 1)] = RegistroAlumno::desdeTextos(enPantalla);
    return tabla;
}

bool LibroRegistros::hayCambios(const Textos& enPantalla) const
{
    return !mismosDatos(tablaParaGuardar(enPantalla), m_enArchivo);
}

bool LibroRegistros::mismosDatos(const TablaRegistros& una, const TablaRegistros& otra)
{
    for (std::size_t r = 0; r < una.size(); ++r)
        if (!mismoRegistro(una[r], otra[r]))
            return false;
    return true;
}

bool LibroRegistros::mismoRegistro(const RegistroAlumno& uno, const RegistroAlumno& otro)
{
    // This is the fast path; otherwise only the visible texts are compared, so a NUL-filled blank
    // and a space-filled blank count as equal.
    if (uno == otro)
        return true;
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        if (uno.textoVisible(Campo(i)) != otro.textoVisible(Campo(i)))
            return false;
    return true;
}

bool LibroRegistros::vaciariaRegistro(const Textos& enPantalla) const
{
    const std::size_t actual = std::size_t(m_registroActual - 1);
    // With no name in the file there is no pupil to lose, so there is nothing to ask.
    if (m_enArchivo[actual].nombre().isEmpty())
        return false;
    const RegistroAlumno aGuardar = tablaParaGuardar(enPantalla)[actual];
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        if (!aGuardar.textoVisible(Campo(i)).trimmed().isEmpty())
            return false;
    return true;
}

void LibroRegistros::conservarRegistro()
{
    const std::size_t actual = std::size_t(m_registroActual - 1);
    m_registros[actual] = m_enArchivo[actual];
}

void LibroRegistros::recuperar(const TablaRegistros& tabla)
{
    m_registros = tabla;
}

void LibroRegistros::descartarCambios()
{
    m_registros = m_enArchivo;
}

QStringList LibroRegistros::tomarAvisos()
{
    // The list is handed over and left empty, so each warning is given once.
    return std::exchange(m_avisos, {});
}

std::optional<QString> LibroRegistros::abrir(ArchivoGrado& archivo)
{
    auto error = archivo.abrir(m_archivoVisto);
    // Once any opening has succeeded, this stays true, and every later opening is told so.
    m_archivoVisto = m_archivoVisto || !error;
    if (archivo.aviso())
        m_avisos += *archivo.aviso();
    return error;
}

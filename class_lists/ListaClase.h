// A class list as the school's system exports it, read into pupils' rows: which column says what (from the header
// row, found below any title rows, or as the teacher sets it by hand), and for each row the name, sex, birth date,
// identifier, group and grade, or why it is left out.
#pragma once

#include "class_lists/FilaLista.h"
#include "class_lists/SentidoColumna.h"

#include <QList>
#include <QString>
#include <QStringList>

class ListaClase
{
public:
    enum class OrdenNombre { ApellidosNombre, NombreApellidos };

    struct Columna
    {
        int indice = 0; // from 0, as the file's cells
        QString encabezado;
        SentidoColumna sentido = SentidoColumna::Ninguno;
    };

    // The file, in any of the formats the school's systems export; error() says why nothing could be read.
    static ListaClase leer(const QString& ruta);
    // The cells of a list already read, row by row.
    static ListaClase desdeCeldas(const QList<QStringList>& celdas);

    QString error() const { return m_error; }
    // The header row's number as a spreadsheet shows it; 0 when none was found (every row is then read as a pupil's,
    // and the columns wait for the teacher to say what they hold).
    int filaEncabezado() const { return m_filaEncabezado; }
    const QList<Columna>& columnas() const { return m_columnas; }
    // Columns that hold something (a header or cells) but no meaning this program knows, for the teacher to pick it.
    QList<Columna> columnasDesconocidas() const;
    const QList<FilaLista>& filas() const { return m_filas; }

    // The teacher's choices; each reads the rows again.
    void ponerSentido(int indice, SentidoColumna sentido);
    void ponerOrdenNombre(OrdenNombre orden);
    // The grade of every row whose group says none (where the list has no group column); 0 takes the choice back.
    void ponerGradoParaTodas(int grado);

private:
    void buscarEncabezado();
    void leerFilas();
    FilaLista leerFila(int numero, const QStringList& celdas) const;
    QString celda(const QStringList& celdas, SentidoColumna sentido) const;

    QList<QStringList> m_celdas;
    QString m_error;
    int m_filaEncabezado = 0;
    QList<Columna> m_columnas;
    QList<FilaLista> m_filas;
    OrdenNombre m_orden = OrdenNombre::ApellidosNombre;
    int m_gradoParaTodas = 0;
};
